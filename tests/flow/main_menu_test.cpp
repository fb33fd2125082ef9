// The main menu: its texts and cursor, moving and choosing, the credits, the
// values every entry sets, a missing backdrop and the end of the program.
#include "flow/main_menu.h"

#include <string>
#include <vector>

#include "core/sprites.h"
#include "flow_test_data.h"
#include "maze/draw_maze.h"
#include "sprites/build_sprites.h"
#include "test_support.h"

namespace {

using flow_test::Outcome;
using flow_test::RunScreen;
using flow_test::Timeline;

constexpr int kCursorX = 421;  // pixels: column 15
// Grid rows are 30 pixels high and pixels count from 1. A row of 6.5 puts the cursor half a cell
// lower, at y = 30 * 5.5 + 1 = 166.
int CursorY(double row) { return static_cast<int>(30 * (row - 1) + 1); }

class MainMenuTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    BuildSprites();
    // Row 1 is all code 1 and row 2 starts with the dot code A; MazeFile pads the rest with D. The
    // backdrop test looks for that first wall cell at pixel (1, 1).
    PutFile("data002.dat", flow_test::MazeFile({"111111111111111111111", "A"}));
    game.settings.livesSetting = 3;
    game.progress.levelDigitHundreds = '0';
    game.progress.levelDigitTens = '0';
    game.progress.levelDigitOnes = '1';
    // Read last, so that At counts from the point where the test body takes over. The platform's
    // clock is in microseconds.
    startMs = platform.NowUs() / 1000;
  }
  // Machine time in ms, counted from the menu's entry.
  long long At(long long ms) const { return startMs + ms; }

  long long startMs = 0;
};

TEST_F(MainMenuTest, ShowsItsTextsOverTheBackdropWithTheCursorOnPlayTheGame) {
  bool shown = false;
  // Runs at each probe of the timeline, not at each drawing. The flag starts false, so a probe
  // that never comes fails the test too.
  backend.SetOutputHandler([&](const ScriptEvent&) {
    const Framebuffer& screen = platform.Screen();
    shown = ShowsText(screen, 6, 36, "Main Menu", 15) && ShowsText(screen, 12, 34, "Play the Game", 14) &&
            ShowsText(screen, 14, 32, "Play  one  Level", 15) && ShowsText(screen, 16, 36, "Options", 15) &&
            ShowsText(screen, 18, 35, "Highscore ", 15) && ShowsText(screen, 20, 38, "End.", 15) &&
            ShowsImage(screen, kCursorX, CursorY(6.5), game.sprites->playerLeftImage) &&
            ShowsImage(screen, 1, 1, game.sprites->wallImage[1]) && Machine().TimerRunning() &&
            game.run.screen == ScreenId::MainMenu;
  });
  Timeline timeline;
  // Equal start and end times give exactly one probe.
  timeline.ProbeEvery(At(1500), At(1500), 1);
  timeline.Stop(At(2000));
  timeline.LoadInto(backend);

  Outcome outcome = RunScreen(RunMainMenu);

  EXPECT_EQ(outcome.endStatus, 0);  // still polling at the stop
  EXPECT_TRUE(shown);
  EXPECT_EQ(platform.TextColour(), 15);
}

TEST_F(MainMenuTest, ArrowsMoveTheCursorWithWrapAndEnterChoosesTheItem) {
  struct Press {
    long long ms;
    int scanCode;  // 0: the key instead
    int key;
  };
  struct Case {
    const char* name;
    std::vector<Press> presses;
    MenuItem chosen;
    ScreenId screen;
  };
  // Fills the key field of an arrow press, which the loop below never reads when a scan code is
  // given.
  constexpr int kNone = 0;
  // Presses 200 ms or more apart count as separate moves, while presses with the same time are met
  // by a single poll. The expected item is the one under the cursor when the closing Enter
  // arrives.
  const std::vector<Case> cases = {
      {"nothing", {}, MenuItem::PlayTheGame, ScreenId::MainMenu},
      {"down", {{1000, kScanDown, kNone}}, MenuItem::PlayOneLevel, ScreenId::MainMenu},
      {"up on Play the Game goes to End", {{1000, kScanUp, kNone}}, MenuItem::End, ScreenId::MainMenu},
      {"down on End goes to Play the Game",
       {{1000, kScanUp, kNone}, {1300, kScanDown, kNone}},
       MenuItem::PlayTheGame,
       ScreenId::MainMenu},
      {"five downs come round",
       {{1000, kScanDown, kNone},
        {1200, kScanDown, kNone},
        {1400, kScanDown, kNone},
        {1600, kScanDown, kNone},
        {1800, kScanDown, kNone}},
       MenuItem::PlayTheGame,
       ScreenId::MainMenu},
      {"down, down, up",
       {{1000, kScanDown, kNone}, {1300, kScanDown, kNone}, {1600, kScanUp, kNone}},
       MenuItem::PlayOneLevel,
       ScreenId::MainMenu},
      {"left and right do nothing",
       {{1000, kScanLeft, kNone}, {1300, kScanRight, kNone}},
       MenuItem::PlayTheGame,
       ScreenId::MainMenu},
      {"several arrows between two polls are one move, the last",
       {{1000, kScanUp, kNone}, {1000, kScanDown, kNone}, {1000, kScanDown, kNone}},
       MenuItem::PlayOneLevel,
       ScreenId::MainMenu},
      {"a key read with an arrow is dropped",
       {{1000, kScanDown, kNone}, {1000, 0, kKeyEnter}},
       MenuItem::PlayOneLevel,
       ScreenId::MainMenu},
      {"upper-case R does nothing", {{1000, 0, 'R'}}, MenuItem::PlayTheGame, ScreenId::MainMenu},
      {"lower-case r opens the credits", {{1000, 0, 'r'}}, MenuItem::PlayTheGame, ScreenId::Credits},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The reset comes before the events, the sprites and the old menu choice are set up, so that
    // each case starts from the same state whatever the one before left behind.
    ResetGame(platform);
    InstallEvents(BlinkDots);
    BuildSprites();
    game.progress.menuChoice = MenuItem::Options;  // the menu starts on Play the Game whatever was chosen
    // The cases share one platform, whose clock runs on from case to case. With the start of an
    // earlier case, the presses here would be timed in the past.
    startMs = platform.NowUs() / 1000;
    Timeline timeline;
    for (const Press& press : c.presses) {
      if (press.scanCode != 0) {
        timeline.Arrow(At(press.ms), press.scanCode);
      } else {
        timeline.Key(At(press.ms), press.key);
      }
    }
    // Later than every press in the table, the last of which is at 1800. In the credits case this
    // Enter changes nothing, as only Esc leaves that screen.
    timeline.Key(At(3000), kKeyEnter);
    timeline.Stop(At(3200));  // inside the half second that shows the choice
    timeline.LoadInto(backend);

    Outcome outcome = RunScreen(RunMainMenu);

    EXPECT_EQ(outcome.endStatus, 0);
    EXPECT_EQ(game.progress.menuChoice, c.chosen);
    EXPECT_EQ(game.run.screen, c.screen);
    if (c.screen == ScreenId::MainMenu) {
      // The items' cursor places are one grid row apart and follow the enum's values: a choice of
      // value 1 stands at row 7.5, so at y = 30 * 6.5 + 1 = 196.
      const double row = 6.5 + static_cast<int>(c.chosen);
      EXPECT_TRUE(ShowsImage(platform.Screen(), kCursorX, CursorY(row), game.sprites->playerLeftStepImage));
      // A moved cursor must have wiped its starting place. With Play the Game chosen the cursor
      // stands there itself, so there is no blank to look for.
      if (c.chosen != MenuItem::PlayTheGame) {
        EXPECT_TRUE(ShowsImage(platform.Screen(), kCursorX, CursorY(6.5), game.sprites->blankImage));
      }
    }
  }
}

TEST_F(MainMenuTest, CreditsShowTheirTextsAndEscReturnsToAFreshMenu) {
  bool credits = false;
  backend.SetOutputHandler([&](const ScriptEvent&) {
    const Framebuffer& screen = platform.Screen();
    credits = game.run.screen == ScreenId::Credits && !Machine().TimerRunning() &&
              ShowsText(screen, 1, 1, "ESC", 8) && ShowsText(screen, 20, 30, "ZOKII Was Written By", 8) &&
              ShowsText(screen, 23, 31, "Special Thanks To:", 8) &&
              !ShowsText(screen, 6, 36, "Main Menu", 15);
  });
  Timeline timeline;
  timeline.Key(At(1000), 'r');
  timeline.ProbeEvery(At(1500), At(1500), 1);
  // Neither another key nor an arrow may close the credits; the time check at the end would catch
  // it.
  timeline.Key(At(1600), 'x');
  timeline.Arrow(At(1700), kScanDown);
  timeline.Key(At(2000), kKeyEsc);
  // A guard: if Esc failed, the stop would end the run with a status and leave the transfer empty.
  timeline.Stop(At(5000));
  timeline.LoadInto(backend);

  Outcome outcome = RunScreen(RunMainMenu);

  // RunScreen catches the transfer and does not follow it, so the fresh menu itself is not run
  // here.
  EXPECT_EQ(outcome.transfer, NextState::MainMenu);
  EXPECT_TRUE(credits);
  EXPECT_GE(platform.NowUs(), At(2000) * 1000);  // only Esc left the credits
  EXPECT_TRUE(Machine().TimerRunning());
  EXPECT_EQ(platform.TextColour(), 15);
}

TEST_F(MainMenuTest, EveryEntryResetsTheLivesAndBuildsOnlyANumberedFileName) {
  struct Case {
    int customLevel;
    std::string fileName;
    char tens, ones;
    std::string expected;
  };
  // Without a custom level the name is put together from the three digits, replacing any older
  // name: 0, 1, 7 give level017.zml. The hundreds digit stays at the 0 from SetUp.
  const Case cases[] = {
      {0, "", '0', '1', "level001.zml"},
      {0, "mine.zml", '1', '7', "level017.zml"},
      {1, "mine.zml", '0', '5', "mine.zml"},  // a typed name stays
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    game.progress.livesLeft = 0;  // as after a game over
    game.progress.customLevel = c.customLevel;
    game.progress.levelFileName = c.fileName;
    game.progress.levelDigitTens = c.tens;
    game.progress.levelDigitOnes = c.ones;
    // Counted from the present clock, since each pass starts where the last one stopped.
    StopAt(platform.NowUs() / 1000 + 1000);

    EXPECT_EQ(RunScreen(RunMainMenu).endStatus, 0);
    EXPECT_EQ(game.progress.livesLeft, 3);
    EXPECT_EQ(game.progress.levelFileName, c.expected);
  }
}

TEST_F(MainMenuTest, AMissingBackdropGivesABlackMenuInsteadOfALoopOfMessages) {
  for (const std::string contents : {"missing", ""}) {
    SCOPED_TRACE(contents);
    // SetUp wrote a proper maze here, so it has to go in both passes; one pass then puts a file
    // back and the other runs without any.
    std::filesystem::remove(dir / "data002.dat");
    if (contents.empty()) PutFile("data002.dat", "");
    platform.Plot(5, 5, 4);  // something left over from the screen before
    // A leftover dot in column 1, row 2, which covers pixels 1 to 30 across and 31 to 60 down. If
    // the grid were not cleared, a blink would draw it around (15, 45), the second pixel probed
    // below.
    game.level.grid[2][1] = 'A';
    // Emptied so that the search for a tone sees only this pass.
    trace.str("");
    bool menu = false;
    backend.SetOutputHandler([&](const ScriptEvent&) {
      const Framebuffer& screen = platform.Screen();
      menu = ShowsText(screen, 6, 36, "Main Menu", 15) && screen.At(5, 5) == 0 && screen.At(15, 45) == 0;
    });
    Timeline timeline;
    const long long now = platform.NowUs() / 1000;
    timeline.ProbeEvery(now + 1500, now + 1500, 1);  // after a blink of the dots
    timeline.Stop(now + 3000);
    timeline.LoadInto(backend);

    Outcome outcome = RunScreen(RunMainMenu);

    EXPECT_EQ(outcome.endStatus, 0);  // no transfer back into the menu
    EXPECT_TRUE(menu);
    EXPECT_EQ(trace.str().find("tone"), std::string::npos);  // no beeps of a missing level
    EXPECT_EQ(game.run.screen, ScreenId::MainMenu);
  }
}

TEST_F(MainMenuTest, EndPrintsTheFarewellHalfASecondAndEndsWithStatusZero) {
  bool farewell = false;
  backend.SetOutputHandler([&](const ScriptEvent&) {
    // Once seen, the farewell stays noted, because probes before or after it may find another
    // screen.
    farewell = farewell || (ShowsText(platform.Screen(), 12, 28, "Thanks For Playing ZOKII", 8) &&
                            !ShowsText(platform.Screen(), 6, 36, "Main Menu", 15));
  });
  Timeline timeline;
  // One step up from Play the Game wraps round to End.
  timeline.Arrow(At(1000), kScanUp);
  timeline.Key(At(2000), kKeyEnter);
  timeline.ProbeEvery(At(2000), At(4000), 20);
  // No stop is loaded, so the status 0 below can only come from choosing End.
  timeline.LoadInto(backend);

  Outcome outcome = RunScreen(RunMainMenu);

  EXPECT_EQ(outcome.endStatus, 0);
  EXPECT_TRUE(farewell);
  EXPECT_GE(platform.NowUs(), At(3000) * 1000);  // the choice and the farewell, half a second each
  // Enter at 2000 plus two half seconds makes 3000; the bound leaves less than another half second
  // for polling.
  EXPECT_LT(platform.NowUs(), At(3500) * 1000);
  EXPECT_NE(trace.str().find(" end 0"), std::string::npos);
}

}  // namespace
