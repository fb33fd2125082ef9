// The player's pass: turns, the two-phase step, eating dots and pills, and
// tunnels, on small mazes loaded straight into the grid.
#include <string>
#include <vector>

#include "core/sprites.h"
#include "flow_test_data.h"
#include "gameplay_test_support.h"
#include "maze/grid.h"
#include "player/move_player.h"

namespace {

using gameplay_test::GameplayTest;
using gameplay_test::kShortestTicks;
using gameplay_test::MazeLines;
using gameplay_test::Tone;

class PlayerTest : public GameplayTest {
 protected:
  void SetUp() override {
    GameplayTest::SetUp();
    FillSpritesWithPatterns();
  }
  // One step as the level run takes it, which keeps the result in playerMoved.
  void Move() { game.player.playerMoved = MovePlayer(game.player) ? 1 : 0; }
  bool ShowsAt(double column, double row, const Image& image) const {
    return ShowsImage(platform.Screen(), 30 * (static_cast<int>(column) - 1) + 1,
                      30 * (static_cast<int>(row) - 1) + 1, image);
  }
  void ExpectAt(double column, double row) const {
    EXPECT_EQ(game.player.playerCol, column);
    EXPECT_EQ(game.player.playerRow, row);
  }
};

TEST_F(PlayerTest, EatingADotChirpsWhenSoundIsOnAndCountsEitherWay) {
  for (double soundOn : {1.0, 0.0}) {
    SCOPED_TRACE(soundOn);
    trace.str("");
    game.settings.soundOn = soundOn;
    game.progress.dotsEaten = 4;
    LoadMaze({"DAD"});
    PutPlayer(1, 1, kRight);
    Move();
    ExpectAt(2, 1);
    EXPECT_EQ(game.player.playerMoved, 1);
    EXPECT_EQ(game.level.dotsLeft, 0);
    EXPECT_EQ(game.progress.dotsEaten, 5);
    EXPECT_EQ(CellCode(2, 1), kCellFloor);
    EXPECT_TRUE(ShowsAt(2, 1, game.sprites->playerRightImage));
    const std::vector<Tone> tones = Tones();
    if (soundOn == 1) {
      ASSERT_EQ(tones.size(), 2u);
      EXPECT_EQ(tones[0].hertz, 8000);
      EXPECT_EQ(tones[1].hertz, 7800);
      EXPECT_EQ(tones[0].ticks, kShortestTicks);
      EXPECT_EQ(tones[1].ticks, kShortestTicks);
    } else {
      EXPECT_TRUE(tones.empty());
    }
  }
}

// The half-way frame stands 15 pixels on, for the 2 ticks of the wait; in
// turbo the step has no frame and no wait, so nothing can see one.
TEST_F(PlayerTest, StepShowsItsHalfWayFrameForTwoTicksExceptInTurbo) {
  struct Case {
    double fastMode;
    std::int64_t ticks;
    bool halfWaySeen;
  };
  for (const Case& c : {Case{0, 2, true}, Case{1, 0, false}}) {
    SCOPED_TRACE(c.fastMode);
    game.settings.fastMode = c.fastMode;
    LoadMaze({"DDDD"});
    PutPlayer(1, 1, kRight);
    bool halfWaySeen = false;
    backend.SetOutputHandler([&](const ScriptEvent&) {
      halfWaySeen = ShowsImage(platform.Screen(), 16, 1, game.sprites->playerRightStepImage);
    });
    // Looks at the screen at the first step after the blank and the half-step
    // image have been drawn: inside the half-step wait, if there is one.
    backend.Append({Machine().NowUs() + 2 * kImageCopyUs + 1, ScriptEvent::Kind::Screenshot, 0, {}, 0});
    const std::int64_t before = Machine().Ticks();
    Move();
    EXPECT_EQ(Machine().Ticks() - before, c.ticks);
    EXPECT_EQ(halfWaySeen, c.halfWaySeen);
    ExpectAt(2, 1);
    EXPECT_TRUE(ShowsAt(2, 1, game.sprites->playerRightImage));
    EXPECT_EQ(game.level.occupancy[1][2], 1);
    EXPECT_EQ(game.level.occupancy[1][1], 0);
    platform.Spend(kImageCopyUs);  // the turbo case's probe, so that it does not wait into the next case
  }
}

TEST_F(PlayerTest, EachWayDrawsItsOwnImages) {
  struct Case {
    char direction;
    double column, row;
    const Image* image;
  };
  const Sprites& s = *game.sprites;
  const Case cases[] = {{kLeft, 1, 2, &s.playerLeftImage},
                        {kRight, 3, 2, &s.playerRightImage},
                        {kUp, 2, 1, &s.playerUpImage},
                        {kDown, 2, 3, &s.playerDownImage}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.direction);
    LoadMaze({"DDD", "DDD", "DDD"});
    PutPlayer(2, 2, c.direction);
    Move();
    ExpectAt(c.column, c.row);
    EXPECT_TRUE(ShowsAt(c.column, c.row, *c.image));
  }
}

TEST_F(PlayerTest, FacingAWallStandsStillAndKeepsItsWay) {
  LoadMaze({"D1", "C", "G"});
  for (char direction : {kRight, kDown, kLeft, kUp}) {
    SCOPED_TRACE(direction);
    PutPlayer(1, 1, direction);  // a wall, the start cell below, the field's edges
    Move();
    ExpectAt(1, 1);
    EXPECT_EQ(game.player.currentDirection, direction);
    EXPECT_EQ(game.player.playerMoved, 0);
  }
}

TEST_F(PlayerTest, ATurnAskedForIsTakenAtTheFirstFreeCell) {
  LoadMaze({"1111D", "DDDDDDD"});
  PutPlayer(1, 2, kRight);
  game.player.nextDirection = kUp;
  const double expected[][2] = {{2, 2}, {3, 2}, {4, 2}, {5, 2}, {5, 1}, {5, 1}};
  for (const auto& cell : expected) {
    Move();
    ExpectAt(cell[0], cell[1]);
  }
  EXPECT_EQ(game.player.currentDirection, kUp);
}

TEST_F(PlayerTest, ReversingIsTakenAtOnce) {
  LoadMaze({"DDD"});
  PutPlayer(2, 1, kRight);
  game.player.nextDirection = kLeft;
  Move();
  ExpectAt(1, 1);
  EXPECT_EQ(game.player.currentDirection, kLeft);
  EXPECT_TRUE(ShowsAt(1, 1, game.sprites->playerLeftImage));
}

// A dot just beyond the field's edge is eaten from the edge; the player
// cannot follow it there.
TEST_F(PlayerTest, ADotBeyondTheFieldsEdgeIsEatenFromTheEdge) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    double column, row;
    char direction;
    double dotColumn, dotRow;
  };
  std::vector<std::string> rowSixteen(kFieldRows, "1");
  rowSixteen[kFieldRows - 1] = "D";
  rowSixteen.push_back("A");
  const Case cases[] = {
      {"column 22", {std::string(kFieldColumns, 'D') + "A"}, 21, 1, kRight, 22, 1},
      {"row 16", rowSixteen, 1, 15, kDown, 1, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    trace.str("");
    game.progress.dotsEaten = 0;
    LoadMaze(c.rows);
    ASSERT_EQ(game.level.dotsLeft, 1);
    PutPlayer(c.column, c.row, c.direction);
    Move();
    ExpectAt(c.column, c.row);
    EXPECT_EQ(game.player.playerMoved, 0);
    EXPECT_EQ(game.level.dotsLeft, 0);
    EXPECT_EQ(game.progress.dotsEaten, 1);
    EXPECT_EQ(CellCode(c.dotColumn, c.dotRow), kCellFloor);
    EXPECT_EQ(gameplay_test::CountTones(Tones(), 8000), 1);
  }
}

TEST_F(PlayerTest, WalkingOffABloodStainLeavesItDrawn) {
  for (double fastMode : {0.0, 1.0}) {
    SCOPED_TRACE(fastMode);
    game.settings.fastMode = fastMode;
    LoadMaze({"FDD"});
    PutPlayer(1, 1, kRight);
    Move();
    EXPECT_TRUE(ShowsAt(1, 1, game.sprites->bloodStainImage));
  }
}

TEST_F(PlayerTest, APowerPillStartsOrRestartsPowerModeSilently) {
  struct Case {
    GhostMode kind;
    int timer;
  };
  for (const Case& c : {Case{GhostMode::Hunting, 0}, Case{GhostMode::Edible, 7}}) {
    SCOPED_TRACE(c.timer);
    trace.str("");
    game.ghosts.ghostKind = c.kind;
    game.ghosts.powerTimer = c.timer;
    LoadMaze({"DBD"});
    PutPlayer(1, 1, kRight);
    Move();
    EXPECT_EQ(game.ghosts.ghostKind, GhostMode::Edible);
    EXPECT_EQ(game.ghosts.powerTimer, 50);
    EXPECT_EQ(CellCode(2, 1), kCellFloor);
    EXPECT_TRUE(ShowsAt(2, 1, game.sprites->playerRightImage));
    EXPECT_TRUE(Tones().empty());
  }
}

// The passage counts on the third level and resets the count anywhere else.
TEST_F(PlayerTest, ATunnelCarriesThePlayerToTheOtherEnd) {
  struct Case {
    int levelIndex, countBefore, countAfter;
  };
  for (const Case& c : {Case{3, 7, 8}, Case{4, 7, 0}, Case{1, 20, 0}}) {
    SCOPED_TRACE(c.levelIndex);
    game.progress.levelIndex = c.levelIndex;
    game.progress.teleportCount = c.countBefore;
    LoadMaze({"EDDDE"});
    PutPlayer(2, 1, kLeft);
    Move();
    ExpectAt(5, 1);
    EXPECT_EQ(game.player.playerMoved, 1);
    EXPECT_EQ(game.progress.teleportCount, c.countAfter);
    EXPECT_EQ(game.level.occupancy[1][1], 0);
    EXPECT_EQ(game.level.occupancy[1][5], 1);
    EXPECT_TRUE(ShowsAt(5, 1, game.sprites->playerLeftImage));
    EXPECT_TRUE(ShowsAt(1, 1, game.sprites->blankImage));
    Move();  // on from the far end
    ExpectAt(4, 1);
  }
}

TEST_F(PlayerTest, StandingOnATunnelEndBlockedAheadJumpsEveryPass) {
  game.progress.levelIndex = 3;
  LoadMaze({"1E1E1"});
  PutPlayer(2, 1, kRight);
  for (double column : {4, 2, 4}) {
    Move();
    ExpectAt(column, 1);
    EXPECT_EQ(game.player.playerMoved, 1);
  }
  EXPECT_EQ(game.progress.teleportCount, 3);
}

// A tunnel end whose partner is missing or beyond the field carries nothing.
TEST_F(PlayerTest, ATunnelToNowhereCarriesNothing) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    double column, row;
  };
  const Case cases[] = {
      {"single end, partner never loaded", {"DE"}, 1, 1},
      {"partner in column 22", {"DE" + std::string(19, 'D') + "E"}, 1, 1},
      {"first end in column 22", {std::string(kFieldColumns, 'D') + "E", "DE"}, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game.level.tunnelBCol = 0;  // as at program start
    game.level.tunnelBRow = 0;
    game.progress.levelIndex = 3;
    game.progress.teleportCount = 5;
    LoadMaze(c.rows);
    PutPlayer(c.column, c.row, kRight);
    Move();
    ExpectAt(c.column + 1, c.row);
    EXPECT_EQ(game.progress.teleportCount, 5);
    EXPECT_TRUE(ShowsAt(c.column + 1, c.row, game.sprites->playerRightImage));
    Move();  // blocked ahead: still no jump
    EXPECT_TRUE(IsInField(game.player.playerCol, game.player.playerRow));
  }
}

// A player kept outside the field (a level without any floor) stays where it
// is and touches nothing outside the tables.
TEST_F(PlayerTest, APlayerOutsideTheFieldStaysWithinTheTables) {
  LoadMaze({"DD"});
  const double positions[][2] = {{0, 0}, {30, 30}, {-3, 40}, {1e9, -1e9}, {31, 15}};
  for (const auto& position : positions) {
    for (char direction : {kLeft, kRight, kUp, kDown}) {
      PutPlayer(position[0], position[1], direction);
      Move();
      ExpectAt(position[0], position[1]);
    }
  }
  EXPECT_EQ(game.level.dotsLeft, 0);
}

TEST_F(PlayerTest, AHomeCellInColumn22LetsThePlayerWalkIntoTheField) {
  LoadMaze({"", "", "", "", std::string(kFieldColumns, 'D') + "H"});
  PutPlayer(game.level.homeCol, game.level.homeRow, kLeft);
  Move();
  ExpectAt(21, 5);
}

TEST_F(PlayerTest, CheckCellBlockedKnowsEveryCode) {
  struct Case {
    char code;
    int blocked;
  };
  const Case cases[] = {{'0', 1}, {'5', 1}, {'9', 1}, {' ', 1}, {'\0', 1}, {':', 0}, {'@', 0}, {'A', 0},
                        {'B', 0}, {'C', 1}, {'D', 0}, {'E', 0}, {'F', 0},  {'G', 1}, {'H', 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.code));
    SetCellCode(3, 3, c.code);
    EXPECT_EQ(CheckCellBlocked(3, 3), c.blocked == 1);
  }
  SetCellCode(22, 3, 'D');
  SetCellCode(3, 16, 'D');
  const double outside[][2] = {{0, 3}, {22, 3}, {3, 0}, {3, 16}};
  for (const auto& cell : outside) {
    EXPECT_TRUE(CheckCellBlocked(cell[0], cell[1]));
  }
}

// The level run feeds the last arrow pressed to the player in every pass, so
// an early press turns the player where the way opens, without a second one.
TEST_F(PlayerTest, AnEarlyArrowTurnsThePlayerTwoCellsLater) {
  PutFile("turn.zml", MazeLines({"111111D", "HDDDDDDDDA"}));
  double columnAtPress = -1;
  backend.SetOutputHandler([&](const ScriptEvent&) { columnAtPress = game.player.playerCol; });
  PressArrowAt(100, kScanRight);
  PressArrowAt(400, kScanUp);
  backend.Append({400 * 1000, ScriptEvent::Kind::Screenshot, 0, {}, 0});
  EXPECT_FALSE(PlaySingleLevel("turn.zml", 4000).has_value());
  EXPECT_LE(columnAtPress, 4);
  ExpectAt(7, 1);
  EXPECT_EQ(game.player.currentDirection, kUp);
}

}  // namespace
