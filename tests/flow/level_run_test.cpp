// The level run: setting up a level, the pass and its frame delay, the end of
// a level, level 011, the won game, the warp rule and the quit key.
#include "flow/level_run.h"

#include <cmath>
#include <string>
#include <vector>

#include "flow_test_data.h"
#include "gameplay_test_support.h"
#include "maze/grid.h"

namespace {

using gameplay_test::GameplayTest;
using gameplay_test::MazeLines;

// A dot the player cannot reach (row 16, outside the field) keeps a level
// from being cleared; a maze without a start cell keeps its ghosts unplaced.
const std::vector<std::string> kStandingMaze = {"HD", "", "", "", "", "", "", "",
                                                "",   "", "", "", "", "", "", "A"};
const std::vector<std::string> kClearedMaze = {"HD"};  // no dots: cleared in the first pass

class LevelRunTest : public GameplayTest {
 protected:
  void SetUp() override {
    GameplayTest::SetUp();
    PutFile("data004.dat", MazeLines({"", "", "", "", "", "", "", "DDDDDDDDDDDDDDDDDDDDD"}));
  }
  void SetLevelNumber(char tens, char ones, int index) {
    game.progress.levelDigitTens = tens;
    game.progress.levelDigitOnes = ones;
    game.progress.levelIndex = index;
  }
  std::string LevelNumber() const {
    const Progress& p = game.progress;
    return {p.levelDigitHundreds, p.levelDigitTens, p.levelDigitOnes};
  }
  // A full game on its current level, from SetUpLevel.
  std::optional<NextState> PlayFullGame(long long stopMs) {
    game.progress.menuChoice = MenuItem::PlayTheGame;
    return PlayUntil(stopMs, [] { SetUpLevel(); });
  }
  bool Shows(int row, int column, const std::string& text) const {
    return ShowsText(platform.Screen(), row, column, text, 15);
  }
};

// A standing player's pass waits 0.16 - 0.01 x ghosts seconds in whole ticks;
// turbo waits not at all.
TEST_F(LevelRunTest, TheFrameDelayInTicksFollowsTheNumberOfGhosts) {
  struct Case {
    double ghosts, fastMode;
    std::int64_t ticks;
  };
  const Case cases[] = {{1, 0, 3}, {2, 0, 3}, {3, 0, 2}, {4, 0, 2}, {5, 0, 2},
                        {6, 0, 2}, {7, 0, 2}, {8, 0, 1}, {4, 1, 0}};
  PutFile("stand.zml", MazeLines(kStandingMaze));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ghosts);
    game.settings.numGhosts = c.ghosts;
    game.settings.fastMode = c.fastMode;
    std::int64_t firstTick = -1, firstPass = 0, lastTick = 0, lastPass = 0;
    backend.SetOutputHandler([&](const ScriptEvent&) {
      if (firstTick < 0) {
        firstTick = Machine().Ticks();
        firstPass = game.run.passes;
      } else {
        lastTick = Machine().Ticks();
        lastPass = game.run.passes;
      }
    });
    const long long startMs = Machine().NowUs() / 1000;
    // Two looks at the clock and the pass count, both while passes run; each
    // may fall anywhere in a pass, so the quotient is rounded.
    backend.Append({(startMs + 500) * 1000, ScriptEvent::Kind::Screenshot, 0, {}, 0});
    backend.Append({(startMs + 3000) * 1000, ScriptEvent::Kind::Screenshot, 0, {}, 0});
    EXPECT_FALSE(PlaySingleLevel("stand.zml", startMs + 3001).has_value());
    ASSERT_GT(lastPass, firstPass + 10);
    const std::int64_t ticks = lastTick - firstTick;
    const std::int64_t passes = lastPass - firstPass;
    if (c.ticks == 0) {
      EXPECT_LT(ticks * 20, passes);
    } else {
      EXPECT_EQ(std::llround(static_cast<double>(ticks) / static_cast<double>(passes)), c.ticks)
          << ticks << " ticks in " << passes << " passes";
    }
  }
}

// The last "D" or "A" of a column-by-column scan, here a dot, which the
// player eats without a sound.
TEST_F(LevelRunTest, WithoutAHomeCellThePlayerStartsOnTheLastFloorOfTheScan) {
  PutFile("scan.zml", MazeLines({"DDA", "AD", "1D1", "", "", "", "", "", "", "", "", "", "", "", "", "A"}));
  EXPECT_FALSE(PlaySingleLevel("scan.zml", 1000).has_value());
  EXPECT_EQ(game.player.playerCol, 3);
  EXPECT_EQ(game.player.playerRow, 1);
  EXPECT_EQ(game.progress.dotsEaten, 1);
  EXPECT_EQ(game.level.dotsLeft, 2);
  EXPECT_EQ(CellCode(3, 1), kCellFloor);
  EXPECT_TRUE(Tones().empty());
  EXPECT_EQ(game.level.occupancy[1][3], 1);
}

// No home, floor or dot cell in the field: the player keeps its old place,
// here outside the maze, and the level runs without touching anything there.
TEST_F(LevelRunTest, WithoutAnyFloorThePlayerKeepsItsPosition) {
  std::vector<std::string> rows(kFieldRows, "111");
  rows.push_back("A");
  PutFile("nofloor.zml", MazeLines(rows));
  game.player.playerCol = 0;
  game.player.playerRow = 0;
  long long ms = 100;
  for (int scanCode : {kScanLeft, kScanUp, kScanRight, kScanDown}) PressArrowAt(ms += 100, scanCode);
  EXPECT_FALSE(PlaySingleLevel("nofloor.zml", 6000).has_value());
  EXPECT_EQ(game.player.playerCol, 0);
  EXPECT_EQ(game.player.playerRow, 0);
  EXPECT_EQ(game.player.currentDirection, kLeft);
}

TEST_F(LevelRunTest, ResumingUnplacesTheGhostsAndClearsTheDirections) {
  PutFile("stand.zml", MazeLines(kStandingMaze));
  game.settings.numGhosts = 2;
  game.ghosts.ghostCol[2] = 5;
  game.ghosts.ghostRow[2] = 7;
  game.ghosts.ghostCol[3] = 4;  // beyond numGhosts: left alone
  game.player.requestedDirection = kUp;
  game.player.nextDirection = kLeft;
  // The state at the first step of the first pass (a look every 0.1 ms).
  struct Seen {
    bool taken = false;
    double ghost2Col = -9, ghost2Row = -9, ghost3Col = -9;
    char requested = '?', next = '?';
    ScreenId screen = ScreenId::Startup;
  } seen;
  backend.SetOutputHandler([&](const ScriptEvent&) {
    if (seen.taken || game.run.passes != 1) return;
    seen = {true,
            game.ghosts.ghostCol[2],
            game.ghosts.ghostRow[2],
            game.ghosts.ghostCol[3],
            game.player.requestedDirection,
            game.player.nextDirection,
            game.run.screen};
  });
  for (MachineUs us = 0; us <= 300'000; us += 100)
    backend.Append({us, ScriptEvent::Kind::Screenshot, 0, {}, 0});
  PlaySingleLevel("stand.zml", 400);
  ASSERT_TRUE(seen.taken);
  EXPECT_EQ(seen.ghost2Col, 0);
  EXPECT_EQ(seen.ghost2Row, 7);
  EXPECT_EQ(seen.ghost3Col, 4);
  EXPECT_EQ(seen.requested, kNoDirection);
  EXPECT_EQ(seen.next, kNoDirection);
  EXPECT_EQ(seen.screen, ScreenId::Game);
}

TEST_F(LevelRunTest, ASingleLevelClearedShowsEndeAndReturnsToTheMenu) {
  PutFile("done.zml", MazeLines(kClearedMaze));
  SetLevelNumber('0', '7', 7);
  const long long startMs = Machine().NowUs() / 1000;
  EXPECT_EQ(PlaySingleLevel("done.zml", startMs + 60000), NextState::MainMenu);
  EXPECT_TRUE(Shows(15, 32, "ENDE (des Levels)"));
  EXPECT_EQ(LevelNumber(), "007");
  EXPECT_GE(Machine().Ticks(), 18);
}

// A full game goes on with the next level after the transition: the tens
// digit carries, and level 011 is announced and counts its ghosts from here.
TEST_F(LevelRunTest, AClearedLevelOfAFullGameLeadsToTheNext) {
  struct Case {
    char tens, ones;
    int index;
    const char* next;
    bool announced;
  };
  const Case cases[] = {
      {'0', '1', 1, "002", false}, {'0', '9', 9, "010", false}, {'1', '0', 10, "011", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.next);
    SetLevelNumber(c.tens, c.ones, c.index);
    PutFile(std::string("level0") + c.tens + c.ones + ".zml", MazeLines({"DA"}));  // the dot under the player
    trace.str("");
    game.progress.ghostsEaten = 7;
    game.progress.levelElevenKillBase = 0;
    const long long startMs = Machine().NowUs() / 1000;
    EXPECT_EQ(PlayFullGame(startMs + 60000), NextState::SetUpLevel);
    EXPECT_EQ(LevelNumber(), c.next);
    EXPECT_EQ(game.progress.levelIndex, c.index + 1);
    EXPECT_TRUE(gameplay_test::TonesOf(trace.str()).empty());  // the dot went silently
    EXPECT_EQ(game.progress.levelElevenKillBase, c.announced ? 7 : 0);
    EXPECT_EQ(Shows(14, 19, "In this Level, you must kill 20 ghosts!!!!"), c.announced);
    EXPECT_EQ(game.run.screen, ScreenId::Transition);
  }
}

TEST_F(LevelRunTest, TheTransitionRunsThePlayerAlongRowEight) {
  const std::int64_t before = Machine().Ticks();
  PlayLevelTransition();
  const std::int64_t ticks = Machine().Ticks() - before;
  EXPECT_GE(ticks, 21);
  EXPECT_LE(ticks, 22);
  for (int column = 1; column <= kFieldColumns; ++column) EXPECT_EQ(game.level.occupancy[8][column], 0);
  EXPECT_EQ(CellCode(1, 8), kCellFloor);  // the grid holds the backdrop now
}

TEST_F(LevelRunTest, LevelElevenIsNotEndedByItsDots) {
  struct Case {
    MenuItem mode;
    char ones;
    bool ends;
  };
  const Case cases[] = {{MenuItem::PlayOneLevel, '1', false},
                        {MenuItem::PlayTheGame, '1', false},
                        {MenuItem::PlayOneLevel, '2', true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ones);
    SetLevelNumber('1', c.ones, c.ones - '0' + 10);
    PutFile(std::string("level01") + c.ones + ".zml", MazeLines(kClearedMaze));
    game.progress.menuChoice = c.mode;
    game.progress.levelFileName = std::string("level01") + c.ones + ".zml";
    game.progress.ghostsEaten = 0;
    game.progress.levelElevenKillBase = 0;
    const long long startMs = Machine().NowUs() / 1000;
    const std::optional<NextState> next = PlayUntil(startMs + 2000, [] { SetUpLevel(); });
    EXPECT_EQ(next.has_value(), c.ends);
    EXPECT_EQ(game.level.dotsLeft, 0);
  }
}

// Twenty ghosts: in a single level since the game began, in a full game
// since level 011 began.
TEST_F(LevelRunTest, LevelElevenEndsAfterTwentyGhosts) {
  struct Case {
    const char* name;
    MenuItem mode;
    int eaten, base;
    std::optional<NextState> next;
  };
  const Case cases[] = {{"single, 19", MenuItem::PlayOneLevel, 19, 0, std::nullopt},
                        {"single, 20", MenuItem::PlayOneLevel, 20, 0, NextState::MainMenu},
                        {"full, 19 since it began", MenuItem::PlayTheGame, 24, 5, std::nullopt},
                        {"full, 20 since it began", MenuItem::PlayTheGame, 25, 5, NextState::SetUpLevel}};
  PutFile("level011.zml", MazeLines(kStandingMaze));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetLevelNumber('1', '1', 11);
    game.progress.menuChoice = c.mode;
    game.progress.levelFileName = "level011.zml";
    game.progress.ghostsEaten = c.eaten;
    game.progress.levelElevenKillBase = c.base;
    const long long startMs = Machine().NowUs() / 1000;
    EXPECT_EQ(PlayUntil(startMs + 8000, [] { SetUpLevel(); }), c.next);
    if (c.next == NextState::MainMenu) {
      EXPECT_TRUE(Shows(15, 32, "ENDE (des Levels)"));
    }
    if (c.next == NextState::SetUpLevel) {
      EXPECT_EQ(LevelNumber(), "012");
      EXPECT_EQ(game.progress.levelIndex, 12);
    }
    if (!c.next) {
      EXPECT_EQ(LevelNumber(), "011");
    }
  }
}

TEST_F(LevelRunTest, WinningLevelTwentyWithFewGhostsOffersFour) {
  SetLevelNumber('2', '0', 20);
  PutFile("level020.zml", MazeLines(kClearedMaze));
  game.settings.numGhosts = 2;
  EXPECT_EQ(PlayFullGame(60000), NextState::MainMenu);
  EXPECT_TRUE(Shows(15, 30, "Try it with 4 ghosts!"));
  EXPECT_EQ(game.settings.numGhosts, 4);
  EXPECT_EQ(LevelNumber(), "021");
}

TEST_F(LevelRunTest, WinningLevelTwentyWithThreeGhostsRunsTheEnding) {
  SetLevelNumber('2', '0', 20);
  PutFile("level020.zml", MazeLines(kClearedMaze));
  for (const char* backdrop : {"data001.dat", "data005.dat"}) PutFile(backdrop, MazeLines({"DDD"}));
  PutFile("datae05.dat", flow_test::PictureFile([](int, int) { return "1"; }));
  game.settings.numGhosts = 3;
  EXPECT_FALSE(PlayFullGame(600000).has_value());
  EXPECT_TRUE(ended);
  EXPECT_EQ(game.run.screen, ScreenId::Ending);
  EXPECT_EQ(game.settings.numGhosts, 3);
}

// After more than 15 tunnel passages the third level of a full game opens the
// warp room at the start of a pass; a single level never does.
TEST_F(LevelRunTest, TheWarpRuleOpensOnlyInAFullGameAfterSixteenPassages) {
  struct Case {
    MenuItem mode;
    int passages;
    bool opens;
  };
  const Case cases[] = {{MenuItem::PlayTheGame, 16, true},
                        {MenuItem::PlayTheGame, 15, false},
                        {MenuItem::PlayOneLevel, 16, false}};
  PutFile("level003.zml", MazeLines(kStandingMaze));
  PutFile("data006.dat", MazeLines({"", "", "", "", "", "", "", "DDDDD"}));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.passages);
    SetLevelNumber('0', '3', 3);
    game.progress.menuChoice = c.mode;
    game.progress.levelFileName = "level003.zml";
    game.progress.teleportCount = c.passages;
    bool warpRoomSeen = false;
    backend.SetOutputHandler(
        [&](const ScriptEvent&) { warpRoomSeen = warpRoomSeen || game.run.screen == ScreenId::WarpRoom; });
    const long long startMs = Machine().NowUs() / 1000;
    for (long long ms = startMs; ms < startMs + 3000; ms += 100) {
      backend.Append({ms * 1000, ScriptEvent::Kind::Screenshot, 0, {}, 0});
    }
    PlayUntil(startMs + 3000, [] { SetUpLevel(); });
    EXPECT_EQ(warpRoomSeen, c.opens);
  }
}

TEST_F(LevelRunTest, StartingAGameResetsTheCountsButNotTheTunnelPassages) {
  game.progress.dotsEaten = 40;
  game.progress.ghostsEaten = 3;
  game.progress.teleportCount = 12;
  SetLevelNumber('1', '4', 14);
  game.progress.menuChoice = MenuItem::PlayTheGame;
  EXPECT_EQ(RunUntilTransfer([] { StartGame(); }), NextState::SetUpLevel);
  EXPECT_EQ(game.progress.dotsEaten, 0);
  EXPECT_EQ(game.progress.ghostsEaten, 0);
  EXPECT_EQ(game.progress.teleportCount, 12);
  EXPECT_EQ(LevelNumber(), "001");
  EXPECT_EQ(game.progress.levelIndex, 1);

  SetLevelNumber('1', '4', 14);  // a single level keeps what the selection set
  game.progress.menuChoice = MenuItem::PlayOneLevel;
  EXPECT_EQ(RunUntilTransfer([] { StartGame(); }), NextState::SetUpLevel);
  EXPECT_EQ(LevelNumber(), "014");
}

TEST_F(LevelRunTest, EscOpensTheQuitQuestion) {
  struct Case {
    int answer;
    std::optional<NextState> next;
  };
  PutFile("stand.zml", MazeLines(kStandingMaze));
  for (const Case& c : {Case{'n', std::nullopt}, Case{'y', NextState::MainMenu}}) {
    SCOPED_TRACE(c.answer);
    const long long startMs = Machine().NowUs() / 1000;
    TypeKeyAt(startMs + 200, 'x');  // dropped
    TypeKeyAt(startMs + 400, kKeyEsc);
    TypeKeyAt(startMs + 800, c.answer);
    EXPECT_EQ(PlaySingleLevel("stand.zml", startMs + 2000), c.next);
    if (!c.next) {
      EXPECT_EQ(game.run.screen, ScreenId::Game);
    }
  }
}

}  // namespace
