// The ghosts: the random draw, the direction rule and its distributions, the
// step with its frames and tunnels, encounters, power mode and the return of
// eaten ghosts.
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "core/sprites.h"
#include "flow_test_data.h"
#include "gameplay_test_support.h"
#include "ghosts/choose_ghost_direction.h"
#include "ghosts/ghost_encounters.h"
#include "ghosts/move_ghost.h"
#include "maze/draw_maze.h"
#include "maze/grid.h"

namespace {

using gameplay_test::CountTones;
using gameplay_test::GameplayTest;
using gameplay_test::kShortestTicks;
using gameplay_test::MazeLines;
using gameplay_test::Tone;

// Counts of outcomes over many draws, each within five standard deviations
// of its expected share: a correct rule fails this for about one seed in a
// million, a wrong share of a few per cent fails it for all of them.
template <typename Key>
void ExpectShares(const std::map<Key, int>& counts, const std::map<Key, double>& shares, int draws) {
  int total = 0;
  for (const auto& [key, count] : counts) {
    total += count;
    EXPECT_TRUE(shares.count(key)) << "unexpected outcome " << key;
  }
  EXPECT_EQ(total, draws);
  for (const auto& [key, share] : shares) {
    const double expected = draws * share;
    const double sigma = std::sqrt(draws * share * (1 - share));
    const auto found = counts.find(key);
    const int count = found == counts.end() ? 0 : found->second;
    EXPECT_NEAR(count, expected, 5 * sigma) << "outcome " << key;
  }
}

class GhostsTest : public GameplayTest {
 protected:
  void SetUp() override {
    GameplayTest::SetUp();
    FillSpritesWithPatterns();
  }
  void PutGhost(int ghost, double column, double row, char direction) {
    game.ghosts.ghostCol[ghost] = column;
    game.ghosts.ghostRow[ghost] = row;
    game.ghosts.ghostDir[ghost] = direction;
  }
  bool ShowsAt(double column, double row, const Image& image) const {
    return ShowsImage(platform.Screen(), 30 * (static_cast<int>(column) - 1) + 1,
                      30 * (static_cast<int>(row) - 1) + 1, image);
  }
  bool ScreenIsBlack() const {
    for (int y = 0; y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) {
        if (PixelAt(x, y) != 0) return false;
      }
    }
    return true;
  }
  std::map<char, int> Choices(double column, double row, char direction, int draws) {
    std::map<char, int> counts;
    for (int draw = 0; draw < draws; ++draw) {
      ++counts[ChooseGhostDirection(LookAroundGhost(column, row, direction), DrawGhostRandom)];
    }
    return counts;
  }
};

TEST_F(GhostsTest, RandomInRangeDrawsEveryValueEquallyOften) {
  struct Case {
    int low, high, draws;
  };
  for (const Case& c : {Case{1, 100, 200000}, Case{1, 6, 60000}}) {
    SCOPED_TRACE(c.high);
    std::map<int, int> counts;
    std::map<int, double> shares;
    for (int value = c.low; value <= c.high; ++value) shares[value] = 1.0 / (c.high - c.low + 1);
    for (int draw = 0; draw < c.draws; ++draw) {
      ++counts[RandomInRange(game.ghosts.random, c.low, c.high)];
    }
    ExpectShares(counts, shares, c.draws);
  }
}

TEST_F(GhostsTest, IsBlockedForGhostKnowsEveryCodeAndTheFieldsBounds) {
  struct Case {
    char code;
    int blocked;
  };
  const Case cases[] = {{'0', 1}, {'9', 1}, {' ', 1}, {'\0', 1}, {'/', 1}, {':', 0}, {'@', 0}, {'A', 0},
                        {'B', 0}, {'C', 1}, {'D', 0}, {'E', 0},  {'F', 0}, {'G', 1}, {'H', 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.code));
    SetCellCode(4, 4, c.code);
    EXPECT_EQ(IsBlockedForGhost(4, 4), c.blocked == 1);
  }
  const double outside[][2] = {{0, 4}, {22, 4}, {4, 0}, {4, 16}, {30, 30}, {-1, -1}};
  for (const auto& cell : outside) {
    SetCellCode(cell[0], cell[1], 'D');
    EXPECT_TRUE(IsBlockedForGhost(cell[0], cell[1]));
  }
}

// Mazes around the ghost at (2, 2); occupancy marks other figures.
TEST_F(GhostsTest, TheDirectionRuleWithoutChance) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    char direction;
    int occupantColumn, occupant;  // on row 2; column 0 for none
    char choice;
  };
  const Case cases[] = {
      {"dead end turns back", {"111", "1D1", "1D1"}, kUp, 0, 0, kDown},
      {"nothing open stays", {"1G1", "CD1", "111"}, kRight, 0, 0, kStay},
      {"corridor runs on", {"111", "DDD", "111"}, kRight, 0, 0, kRight},
      {"corner turns", {"111", "DD1", "1D1"}, kRight, 0, 0, kDown},
      {"a ghost ahead turns it back", {"111", "DDD", "111"}, kRight, 3, 2, kLeft},
      {"a ghost ahead in a dead end stays", {"111", "1DD", "111"}, kRight, 3, 2, kStay},
      {"the player ahead is open ground", {"111", "DDD", "111"}, kRight, 3, 1, kRight},
      {"a tunnel end is open ground", {"111", "DDE", "111"}, kRight, 0, 0, kRight},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadMaze(c.rows);
    game.level.occupancy[2][3] = 0;
    if (c.occupantColumn != 0) game.level.occupancy[2][c.occupantColumn] = c.occupant;
    EXPECT_EQ(ChooseGhostDirection(LookAroundGhost(2, 2, c.direction), DrawGhostRandom), c.choice);
  }
}

// The draws a test hands the rule, in order, and the ranges it asked for.
std::vector<int> scriptedDraws;
std::vector<std::pair<int, int>> askedRanges;
int ScriptedDraw(int low, int high) {
  askedRanges.emplace_back(low, high);
  if (scriptedDraws.empty()) return low;
  const int value = scriptedDraws.front();
  scriptedDraws.erase(scriptedDraws.begin());
  return value;
}

// The rule decides from its view and its draws alone: the grid behind it is
// solid wall, so a look at it would find no way open.
TEST_F(GhostsTest, TheDirectionRuleDecidesFromItsViewAndItsDraws) {
  struct Case {
    const char* name;
    std::string open;  // the open ways, as direction codes
    char direction;
    std::vector<int> draws;
    char choice;
    std::vector<std::pair<int, int>> ranges;  // asked for, in order
  };
  const std::pair<int, int> percent{1, 100}, thirds{1, 6};
  const Case cases[] = {
      {"nothing open", "", kRight, {}, kStay, {}},
      {"a dead end turns back", "l", kRight, {}, kLeft, {}},
      {"the way back closes, a corridor runs on", "lr", kRight, {}, kRight, {}},
      {"a pair: below 51 the first", "lro", kLeft, {50}, kLeft, {percent}},
      {"a pair: 51 the second", "lro", kLeft, {51}, kUp, {percent}},
      {"a triple: 1 or 2 the first", "rlo", kUp, {2}, kRight, {thirds}},
      {"a triple: 3 or 4 the second", "rlo", kUp, {3}, kLeft, {thirds}},
      {"a triple: 5 or 6 the third", "rlo", kUp, {6}, kUp, {thirds}},
      {"a crossing: below 90 straight on", "lrou", kDown, {89}, kDown, {percent}},
      {"a crossing: then below 26 left", "lrou", kDown, {90, 25}, kLeft, {percent, percent}},
      {"a crossing: below 51 down", "lrou", kLeft, {95, 50}, kDown, {percent, percent}},
      {"a crossing: below 76 right", "lrou", kLeft, {100, 75}, kRight, {percent, percent}},
      {"a crossing: else up, even back", "lrou", kDown, {90, 76}, kUp, {percent, percent}},
  };
  LoadMaze(std::vector<std::string>(kFieldRows, std::string(kFieldColumns, '1')));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GhostView view;
    view.direction = c.direction;
    for (char way : c.open) view.open[DirectionIndex(way)] = true;
    scriptedDraws = c.draws;
    askedRanges.clear();
    EXPECT_EQ(ChooseGhostDirection(view, ScriptedDraw), c.choice);
    EXPECT_EQ(askedRanges, c.ranges);
  }
}

TEST_F(GhostsTest, AGhostNeverStepsBeyondTheField) {
  // Floor in columns 20 to 22 of row 1 and in row 16: only the way back is open.
  std::vector<std::string> rows(kFieldRows, "");
  rows[0] = std::string(19, '1') + "DDD";
  rows[kFieldRows - 2] = "1D1";
  rows[kFieldRows - 1] = "1D1";
  rows.push_back("1D1");
  LoadMaze(rows);
  EXPECT_EQ(ChooseGhostDirection(LookAroundGhost(21, 1, kRight), DrawGhostRandom), kLeft);
  EXPECT_EQ(ChooseGhostDirection(LookAroundGhost(2, 15, kDown), DrawGhostRandom), kUp);
}

TEST_F(GhostsTest, AForkSplitsEvenly) {
  LoadMaze({"111", "DDD", "1D1"});  // entered from below, going up
  ExpectShares(Choices(2, 2, kUp, 20000), std::map<char, double>{{kRight, 0.5}, {kLeft, 0.5}}, 20000);
}

// With the way back already closed (here by a wall, as when a ghost leaves
// the start cell) three ways stay open, one chance in three each.
TEST_F(GhostsTest, ThreeOpenWaysAreChosenInThirds) {
  LoadMaze({"1D1", "1DD", "1D1"});
  const double third = 1.0 / 3;
  ExpectShares(Choices(2, 2, kRight, 30000),
               std::map<char, double>{{kRight, third}, {kUp, third}, {kDown, third}}, 30000);
}

// 89 in 100 straight on; else a second draw among all four ways, the way
// back included.
TEST_F(GhostsTest, ACrossingIsMostlyRunStraightThrough) {
  LoadMaze({"1D1", "DDD", "1D1"});
  const double other = 0.11 * 0.25;
  ExpectShares(Choices(2, 2, kRight, 40000),
               std::map<char, double>{{kRight, 0.89 + other}, {kLeft, other}, {kUp, other}, {kDown, other}},
               40000);
}

TEST_F(GhostsTest, APlacedGhostTakesARandomFirstDirection) {
  LoadMaze({"1G1", "GCG", "1G1"});  // the start cell walled in: the ghost stays and keeps it
  std::map<char, int> counts;
  const int draws = 40000;
  for (int draw = 0; draw < draws; ++draw) {
    game.ghosts.ghostCol[1] = 0;
    MoveGhost(1, GhostMode::Hunting);
    ++counts[game.ghosts.ghostDir[1]];
  }
  ExpectShares(counts, std::map<char, double>{{kRight, 0.24}, {kUp, 0.25}, {kDown, 0.25}, {kLeft, 0.26}},
               draws);
  EXPECT_EQ(game.ghosts.ghostCol[1], 2);
  EXPECT_EQ(game.ghosts.ghostRow[1], 2);
  EXPECT_EQ(game.level.occupancy[2][2], 0);  // never drawn on the start cell
  EXPECT_TRUE(ScreenIsBlack());
}

// The scan runs column by column up to column 22: the last start cell met
// wins.
TEST_F(GhostsTest, AGhostIsPlacedOnTheLastStartCellOfTheScan) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    double column, row;
  };
  // Start cells at (4, 2), (4, 5) and (2, 9), each walled in so that the
  // ghost stays where it was put.
  std::vector<std::string> threeCells = {"111G1", "11GCG", "111G1", "111G1", "11GCG",
                                         "111G1", "",      "1G",    "GCG",   "1G"};
  std::vector<std::string> withColumn22 = threeCells;
  withColumn22[0] = std::string(20, '1') + "1C";
  const Case cases[] = {{"highest column, then lowest row", threeCells, 4, 5},
                        {"column 22 counts", withColumn22, 22, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadMaze(c.rows);
    game.ghosts.ghostCol[1] = 0;
    MoveGhost(1, GhostMode::Hunting);
    EXPECT_EQ(game.ghosts.ghostCol[1], c.column);
    EXPECT_EQ(game.ghosts.ghostRow[1], c.row);
  }
}

TEST_F(GhostsTest, APlacedGhostStepsAtOnceAndRestoresTheStartCell) {
  LoadMaze({"CDD"});
  MoveGhost(1, GhostMode::Hunting);
  EXPECT_EQ(game.ghosts.ghostCol[1], 2);
  EXPECT_EQ(game.ghosts.ghostRow[1], 1);
  EXPECT_EQ(game.ghosts.ghostDir[1], kRight);
  EXPECT_TRUE(ShowsAt(1, 1, game.sprites->ghostStartImage));
  EXPECT_TRUE(ShowsAt(2, 1, game.sprites->ghostImage));
  EXPECT_EQ(game.level.occupancy[1][1], 0);
  EXPECT_EQ(game.level.occupancy[1][2], 2);
  MoveGhost(1, GhostMode::Edible);
  EXPECT_TRUE(ShowsAt(3, 1, game.sprites->edibleGhostImage));
  EXPECT_EQ(game.level.occupancy[1][2], 0);
  EXPECT_EQ(game.level.occupancy[1][3], 2);
}

TEST_F(GhostsTest, AGhostLeavesWhatItCrossesInPlace) {
  struct Case {
    char code;
    const Image* image;
  };
  const Sprites& s = *game.sprites;
  const Case cases[] = {{kCellDot, &s.dotImage},
                        {kCellPowerPill, &s.powerPillImage},
                        {kCellBloodStain, &s.bloodStainImage},
                        {kCellFloor, nullptr},  // erased: the floor shows
                        {kCellHome, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    LoadMaze({std::string("1") + c.code + "D1"});
    PutGhost(1, 2, 1, kRight);
    MoveGhost(1, GhostMode::Hunting);
    EXPECT_EQ(game.ghosts.ghostCol[1], 3);
    if (c.image != nullptr) {
      EXPECT_TRUE(ShowsAt(2, 1, *c.image));
    }
    EXPECT_FALSE(ShowsAt(2, 1, s.ghostImage));
    EXPECT_EQ(game.level.occupancy[1][2], 0);
    EXPECT_EQ(CellCode(2, 1), c.code);  // ghosts never change the grid
  }
}

TEST_F(GhostsTest, GhostsOnOneStartCellLeaveItOneByOne) {
  game.settings.numGhosts = 3;
  LoadMaze({"CDDDDDD"});
  const double columns[][3] = {{2, 1, 1}, {3, 2, 1}, {4, 3, 2}};  // per pass, ghosts 1 to 3
  for (const auto& pass : columns) {
    for (int ghost = 1; ghost <= 3; ++ghost) MoveGhost(ghost, GhostMode::Hunting);
    for (int ghost = 1; ghost <= 3; ++ghost) EXPECT_EQ(game.ghosts.ghostCol[ghost], pass[ghost - 1]) << ghost;
  }
}

TEST_F(GhostsTest, AnEatenGhostDoesNothing) {
  LoadMaze({"CDD"});
  PutGhost(1, -1, -1, kRight);
  MoveGhost(1, GhostMode::Hunting);
  EXPECT_EQ(game.ghosts.ghostCol[1], -1);
  EXPECT_TRUE(ScreenIsBlack());
}

// The ghost vanishes on the entrance and stands, undrawn, on the exit until
// its next step erases the exit and moves on.
TEST_F(GhostsTest, ATunnelCarriesAGhostUndrawn) {
  game.progress.levelIndex = 3;
  game.progress.teleportCount = 2;
  LoadMaze({"1DE", "111", "DDE"});
  PutGhost(1, 2, 1, kRight);
  MoveGhost(1, GhostMode::Hunting);
  EXPECT_EQ(game.ghosts.ghostCol[1], 3);
  EXPECT_EQ(game.ghosts.ghostRow[1], 3);
  EXPECT_EQ(game.progress.teleportCount, 3);
  EXPECT_EQ(game.level.occupancy[1][3], 0);
  EXPECT_EQ(game.level.occupancy[3][3], 0);
  EXPECT_TRUE(ShowsAt(3, 1, game.sprites->blankImage));
  MoveGhost(1, GhostMode::Hunting);
  EXPECT_EQ(game.ghosts.ghostCol[1], 2);
  EXPECT_EQ(game.ghosts.ghostRow[1], 3);
  EXPECT_EQ(game.level.occupancy[3][2], 2);
}

TEST_F(GhostsTest, ATunnelToNowhereKeepsTheGhostOnItsEnd) {
  game.level.tunnelBCol = 0;
  game.level.tunnelBRow = 0;
  LoadMaze({"1DE"});
  PutGhost(1, 2, 1, kRight);
  MoveGhost(1, GhostMode::Hunting);
  EXPECT_EQ(game.ghosts.ghostCol[1], 3);
  EXPECT_EQ(game.ghosts.ghostRow[1], 1);
  EXPECT_EQ(game.level.occupancy[1][3], 2);
  EXPECT_TRUE(ShowsAt(3, 1, game.sprites->ghostImage));
}

// A maze without a start cell: the ghosts stay unplaced, are never drawn and
// never meet the player, even one kept at column 0.
TEST_F(GhostsTest, WithoutAStartCellGhostsStayUnplaced) {
  LoadMaze({"DDD", "DDD"});
  game.player.playerCol = 0;
  game.player.playerRow = 0;
  for (int pass = 0; pass < 5; ++pass) {
    MoveGhost(1, GhostMode::Hunting);
    ResolveGhostEncounter(1);
  }
  EXPECT_EQ(game.ghosts.ghostCol[1], 0);
  EXPECT_TRUE(ScreenIsBlack());
  EXPECT_TRUE(Tones().empty());
}

TEST_F(GhostsTest, AHuntingGhostOnThePlayersCellCatchesIt) {
  LoadMaze({"DDD"});
  PutPlayer(2, 1, kRight);
  PutGhost(1, 2, 1, kLeft);
  StopAt(600000);
  const flow_test::Outcome outcome = flow_test::RunScreen([] { ResolveGhostEncounter(1); });
  EXPECT_TRUE(outcome.transfer.has_value() || outcome.endStatus.has_value());
  const std::vector<Tone> tones = Tones();
  ASSERT_FALSE(tones.empty());
  EXPECT_EQ(tones[0].hertz, 37);
  EXPECT_EQ(tones[0].ticks, 6);
  EXPECT_EQ(game.progress.ghostsEaten, 0);
}

TEST_F(GhostsTest, AnEdibleGhostIsEatenWithAClick) {
  struct Case {
    char direction;
    double bloodOn;
    int kind;
    char code;  // the cell's code afterwards
  };
  const Case cases[] = {{kUp, 0, kKindPlayerUp, kCellTunnel},
                        {kDown, 0, kKindPlayerDown, kCellTunnel},
                        {kLeft, 1, kKindPlayerLeft, kCellBloodStain},
                        {kRight, 1, kKindPlayerRight, kCellBloodStain},
                        {kNoDirection, 0, kKindPlayerRight, kCellTunnel}};
  const Image* images[] = {nullptr, &game.sprites->playerRightImage, nullptr, &game.sprites->playerUpImage,
                           nullptr, &game.sprites->playerDownImage,  nullptr, &game.sprites->playerLeftImage};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.direction);
    trace.str("");
    game.settings.bloodOn = c.bloodOn;
    game.ghosts.ghostKind = GhostMode::Edible;
    game.progress.ghostsEaten = 3;
    LoadMaze({"DEE"});  // a ghost just out of a tunnel stands on its end
    PutPlayer(2, 1, c.direction);
    PutGhost(1, 2, 1, kLeft);
    ResolveGhostEncounter(1);
    EXPECT_EQ(game.progress.ghostsEaten, 4);
    EXPECT_EQ(game.ghosts.ghostCol[1], -1);
    EXPECT_EQ(game.ghosts.ghostRow[1], -1);
    EXPECT_EQ(game.ghosts.ghostRespawnTimer[1], 20);
    EXPECT_EQ(game.ghosts.playerRedrawKind, c.kind);
    EXPECT_EQ(CellCode(2, 1), c.code);
    EXPECT_TRUE(ShowsAt(2, 1, *images[c.kind]));
    EXPECT_EQ(game.level.occupancy[1][2], 1);
    const std::vector<Tone> tones = Tones();
    ASSERT_EQ(tones.size(), 1u);
    EXPECT_EQ(tones[0].hertz, 37);
    EXPECT_EQ(tones[0].ticks, kShortestTicks);
    ResolveGhostEncounter(1);  // the second test of the pass finds it gone
    EXPECT_EQ(game.progress.ghostsEaten, 4);
  }
}

TEST_F(GhostsTest, EatingWithSoundOffIsSilent) {
  game.settings.soundOn = 0;
  game.ghosts.ghostKind = GhostMode::Edible;
  LoadMaze({"DDD"});
  PutPlayer(2, 1, kRight);
  PutGhost(1, 2, 1, kLeft);
  ResolveGhostEncounter(1);
  EXPECT_EQ(game.progress.ghostsEaten, 1);
  EXPECT_TRUE(Tones().empty());
}

// A pill eaten in pass p: edible through pass p + 50, hunting after it.
TEST_F(GhostsTest, PowerModeEndsAtTheEndOfPassPPlus50) {
  game.ghosts.ghostKind = GhostMode::Edible;
  game.ghosts.powerTimer = 50;
  for (int pass = 0; pass <= 49; ++pass) CountDownPowerMode();  // the ends of passes p to p + 49
  EXPECT_EQ(game.ghosts.ghostKind, GhostMode::Edible);
  EXPECT_EQ(game.ghosts.powerTimer, 0);
  CountDownPowerMode();  // the end of pass p + 50
  EXPECT_EQ(game.ghosts.ghostKind, GhostMode::Hunting);
  CountDownPowerMode();
  EXPECT_EQ(game.ghosts.powerTimer, 0);
}

TEST_F(GhostsTest, PermanentPowerNeverRunsOut) {
  game.ghosts.permanentPower = 1;
  game.ghosts.ghostKind = GhostMode::Edible;
  game.ghosts.powerTimer = 3;
  for (int pass = 0; pass < 500; ++pass) CountDownPowerMode();
  EXPECT_EQ(game.ghosts.ghostKind, GhostMode::Edible);
  EXPECT_EQ(game.ghosts.powerTimer, 3);
}

// A ghost eaten in pass p is unplaced at the end of pass p + 19 and steps
// from the start cell again in pass p + 20; others are left alone.
TEST_F(GhostsTest, AnEatenGhostReturnsTwentyPassesLater) {
  game.settings.numGhosts = 2;
  game.ghosts.ghostKind = GhostMode::Edible;
  LoadMaze({"CDDDD"});
  PutPlayer(3, 1, kRight);
  PutGhost(1, 3, 1, kLeft);
  PutGhost(2, 5, 1, kLeft);
  ResolveGhostEncounter(1);  // pass p
  for (int pass = 0; pass < 19; ++pass) CountDownGhostRespawns();
  EXPECT_EQ(game.ghosts.ghostCol[1], -1);
  EXPECT_EQ(game.ghosts.ghostRespawnTimer[1], 1);
  CountDownGhostRespawns();  // the end of pass p + 19
  EXPECT_EQ(game.ghosts.ghostCol[1], 0);
  EXPECT_EQ(game.ghosts.ghostRow[1], 0);
  EXPECT_EQ(game.ghosts.ghostCol[2], 5);
  MoveGhost(1, GhostMode::Edible);  // pass p + 20
  EXPECT_EQ(game.ghosts.ghostCol[1], 2);
  EXPECT_EQ(game.ghosts.ghostRow[1], 1);
}

// Ghosts step before the player: walking towards each other from
// neighbouring cells they meet on the player's cell and never pass through.
TEST_F(GhostsTest, AGhostMeetsThePlayerHeadOn) {
  PutFile("headon.zml", MazeLines({"CAAAAH"}));
  PressArrowAt(100, kScanLeft);  // once the level runs: its start clears the arrows
  PlaySingleLevel("headon.zml", 20000);
  const std::vector<Tone> tones = Tones();
  int chirpsBeforeCatch = 0;
  bool caught = false;
  for (const Tone& tone : tones) {
    if (tone.hertz == 37 && tone.ticks == 6) {
      caught = true;
      break;
    }
    chirpsBeforeCatch += tone.hertz == 8000 ? 1 : 0;
  }
  EXPECT_TRUE(caught);
  EXPECT_EQ(chirpsBeforeCatch, 2);  // the dots of columns 5 and 4; caught on column 4
}

// The player takes the pill, meets the edible ghost and eats it, leaving a
// stain with the blood option on.
TEST_F(GhostsTest, APillLetsThePlayerEatTheGhostItMeets) {
  for (double bloodOn : {0.0, 1.0}) {
    SCOPED_TRACE(bloodOn);
    trace.str("");
    game.settings.bloodOn = bloodOn;
    game.progress.ghostsEaten = 0;
    PutFile("pill.zml", MazeLines({"CAAAABH"}));
    const long long startMs = Machine().NowUs() / 1000;
    PressArrowAt(startMs + 100, kScanLeft);  // once the level runs
    PlaySingleLevel("pill.zml", startMs + 1500);
    EXPECT_TRUE(ended);
    EXPECT_EQ(game.progress.ghostsEaten, 1);
    // Pill in pass 2, the ghost walks onto the player on column 5 in pass 4.
    EXPECT_EQ(CellCode(5, 1), bloodOn == 1 ? kCellBloodStain : kCellFloor);
    const std::vector<Tone> tones = Tones();
    EXPECT_EQ(CountTones(tones, 37), 1);
    for (const Tone& tone : tones) EXPECT_FALSE(tone.hertz == 37 && tone.ticks == 6);
  }
}

}  // namespace
