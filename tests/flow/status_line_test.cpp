// The status line the windows show under the field: what it holds on which
// screen, read off the game state at no machine time.
#include "flow/status_line.h"

#include "core/game_state.h"
#include "test_support.h"

namespace {

using StatusLineTest = GameTest;

TEST_F(StatusLineTest, ShownWhileAGameRunsWithTheLevelLivesDotsAndGhosts) {
  // Installed once, before any value is set. Each later Status call must therefore read the game
  // state afresh.
  InstallStatusLine();
  Progress& progress = game.progress;
  progress.levelDigitHundreds = '0';
  progress.levelDigitTens = '1';
  progress.levelDigitOnes = '2';
  progress.livesLeft = 2;
  progress.dotsEaten = 140;
  progress.ghostsEaten = 7;
  const struct {
    ScreenId screen;
    bool shown;
  } cases[] = {{ScreenId::Game, true},        {ScreenId::QuitDialog, true}, {ScreenId::Caught, true},
               {ScreenId::MainMenu, false},   {ScreenId::GameOver, false},  {ScreenId::NameEntry, false},
               {ScreenId::Transition, false}, {ScreenId::Startup, false}};
  for (const auto& c : cases) {
    game.run.screen = c.screen;
    // Off the shown screens the whole line must equal a default one, so no level, lives or counts
    // may leak through.
    const StatusLine expected = c.shown ? StatusLine{true, "012", 2, 140, 7} : StatusLine{};
    EXPECT_EQ(platform.Status(), expected) << ScreenName(c.screen);
  }
  game.run.screen = ScreenId::Game;
  // A custom level shows its file name without the extension in place of the digits, and the
  // lives, held as a fractional number, come out whole: 100002.5 gives 100002.
  progress.customLevel = 1;
  progress.levelFileName = "Mine.zml";
  progress.livesLeft = 100002.5;
  EXPECT_EQ(platform.Status(), (StatusLine{true, "Mine", 100002, 140, 7}));
  EXPECT_EQ(platform.NowUs(), 0) << "no machine time";
}

}  // namespace
