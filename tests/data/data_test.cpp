// The data files delivered in data/: every maze passes the level checker,
// fair starts included, the levels get harder, they are real and distinct, the third level's tunnel opens the
// warp room, level 011 can be won by eating 20 ghosts, and the pictures, titles, settings and high scores are
// what the game's own readers expect.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "core/transfer.h"
#include "fairness.h"
#include "flow/picture_file.h"
#include "flow/startup.h"
#include "ghosts/ghost_encounters.h"
#include "ghosts/move_ghost.h"
#include "level_check.h"
#include "maze/cell_codes.h"
#include "maze/directions.h"
#include "maze/grid.h"
#include "maze/level_loader.h"
#include "platform/item_reader.h"
#include "player/move_player.h"
#include "scores/high_scores.h"
#include "scores/settings.h"
#include "test_support.h"
#include "trial_game.h"

namespace {

constexpr int kPictureNumbers = 2500;  // 50 x 50 colour numbers
constexpr int kLastColour = 15;
constexpr int kTitleRoom = 61;  // characters: row 12 from text column 10 to 70
constexpr int kGhostFeastLevel = 11;
constexpr int kGhostsToEat = 20;

std::string DataFile(const std::string& name) {
  return FileContents(std::filesystem::path(ZOKII_DATA_DIR) / name);
}

std::string LevelName(int number) {
  char name[24];  // room for any number
  std::snprintf(name, sizeof name, "level%03d.zml", number);
  return name;
}

std::vector<std::string> MazeFiles() {
  std::vector<std::string> names;
  for (int n = 1; n <= kLevelCount; ++n) names.push_back(LevelName(n));
  for (int n = 1; n <= 6; ++n) names.push_back("data00" + std::to_string(n) + ".dat");
  return names;
}

int CountCodes(const std::string& text, char code) {
  int count = 0;
  for (char c : text) count += c == code ? 1 : 0;
  return count;
}

// A delivered level passes whole, the trial games of its start included: a
// player who reacts like a person survives its first 4 s on at least 90 of
// 100 seeds with 4 ghosts and 70 with 8. One test a file, for they play.
class DeliveredMaze : public ::testing::TestWithParam<std::string> {};

TEST_P(DeliveredMaze, PassesTheLevelChecker) {
  const std::string& name = GetParam();
  std::string text = DataFile(name);
  ASSERT_FALSE(text.empty()) << name << " is missing";
  std::vector<Finding> findings = CheckLevelFile(text, RulesForFileName(name), name);
  std::string report;
  for (const Finding& finding : findings) report += FormatFinding(name, finding) + "\n";
  EXPECT_TRUE(findings.empty()) << report;
}

INSTANTIATE_TEST_SUITE_P(Data, DeliveredMaze, ::testing::ValuesIn(MazeFiles()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           return info.param.substr(0, info.param.find('.'));
                         });

// The levels get harder, five by five: the dot eater of check --stats, with 4
// ghosts, eats a smaller share of the dots before its first catch on each
// five levels than on the five before (the mean of their medians over 25
// seeds). Within five levels the share may rise and fall.
TEST(DataTest, TheLevelsGetHarderFiveByFive) {
  constexpr int kGroup = 5;
  FairnessOptions options;
  options.ghostCounts = {4};
  options.seeds = 25;
  options.dotEater = true;
  std::vector<double> means;
  std::string shares;
  for (int first = 1; first <= kLevelCount; first += kGroup) {
    double sum = 0;
    for (int n = first; n < first + kGroup; ++n) {
      const int share = AnalyseFairness(DataFile(LevelName(n)), options).counts.front().eaterDotsPercent;
      sum += share;
      shares += " " + std::to_string(share);
    }
    means.push_back(sum / kGroup);
  }
  for (std::size_t k = 1; k < means.size(); ++k) {
    EXPECT_LT(means[k], means[k - 1]) << "levels " << k * kGroup + 1 << " to " << (k + 1) * kGroup
                                      << " against the five before; shares of the dots:" << shares;
  }
}

TEST(DataTest, LevelsAreDistinctAndThinOutTheirPills) {
  std::set<std::string> seen;
  int previousPills = 1000;
  for (int n = 1; n <= kLevelCount; ++n) {
    std::string text = DataFile(LevelName(n));
    EXPECT_TRUE(seen.insert(text).second) << LevelName(n) << " repeats an earlier level";
    int pills = CountCodes(text, kCellPowerPill);
    EXPECT_GE(pills, 1) << LevelName(n);
    EXPECT_GT(CountCodes(text, kCellDot), 100) << LevelName(n);
    if (n == kGhostFeastLevel) continue;  // won by eating ghosts: pills galore
    EXPECT_LE(pills, previousPills) << LevelName(n) << " has more pills than the level before";
    previousPills = pills;
  }
}

TEST(DataTest, SeveralLevelsHaveTunnels) {
  int withTunnels = 0;
  for (int n = 1; n <= kLevelCount; ++n) withTunnels += CountCodes(DataFile(LevelName(n)), kCellTunnel) == 2;
  EXPECT_GE(withTunnels, 5);
  EXPECT_EQ(CountCodes(DataFile(LevelName(3)), kCellTunnel), 2) << "the third level opens the warp room";
}

bool Blocked(int column, int row) { return CheckCellBlocked(column, row); }

class ShippedLevelTest : public GameTest {
 protected:
  void Load(int number) {
    LoadLevelFromBytes(DataFile(LevelName(number)));
    game.progress.levelIndex = number;
    game.player.playerCol = game.level.homeCol;
    game.player.playerRow = game.level.homeRow;
    game.settings = Settings{3, 4, 0, 0, 1};  // three lives, four ghosts, silent, no blood, turbo
    game.progress.livesLeft = 3;
  }
  // One step of the player in a direction, as the level run makes it.
  void Walk(char direction) {
    game.player.currentDirection = game.player.nextDirection = direction;
    game.player.playerMoved = MovePlayer(game.player) ? 1 : 0;
  }
};

TEST_F(ShippedLevelTest, TheThirdLevelsTunnelCanBeWalkedToAndFro) {
  Load(3);
  int column = static_cast<int>(game.level.tunnelACol);
  int row = static_cast<int>(game.level.tunnelARow);
  const Direction* into = nullptr;  // the way from the cell beside tunnel end A into it
  for (const Direction& step : kDirections) {
    if (!Blocked(column - step.dc, row - step.dr)) into = &step;
  }
  ASSERT_NE(into, nullptr) << "tunnel end A has no open neighbour";
  game.player.playerCol = column - into->dc;
  game.player.playerRow = row - into->dr;
  game.progress.teleportCount = 0;
  for (int walk = 0; walk < 20; ++walk) {  // in through A, out of B, and back the same way
    char direction = walk % 2 == 0 ? into->code : into->reverse;
    for (int pass = 0; pass < 2; ++pass) {
      Walk(direction);
      ASSERT_EQ(game.player.playerMoved, 1) << "stuck after " << game.progress.teleportCount << " passages";
    }
  }
  EXPECT_GT(game.progress.teleportCount, 15) << "more than 15 passages open the warp room";
}

// A simple player for the ghost feast: while the ghosts hunt it fetches the
// nearest pill, keeping a cell away from every ghost; while they are edible it
// chases the nearest one, or waits where the ghosts come out of their start.
class GhostFeastPlayer {
 public:
  GhostFeastPlayer() { FindGhostExit(); }

  // The direction of this pass, or none to stand.
  char Choose() const {
    bool edible = game.ghosts.ghostKind == GhostMode::Edible && game.ghosts.powerTimer > kPowerMargin;
    if (edible) {
      char chase = FirstStepTo([](int c, int r) { return GhostAt(c, r); }, false);
      if (chase != kNoDirection) return chase;
      return FirstStepTo([this](int c, int r) { return c == exitCol_ && r == exitRow_; }, false);
    }
    return FirstStepTo([](int c, int r) { return game.level.grid[r][c] == kCellPowerPill; }, true);
  }

 private:
  static constexpr int kPowerMargin = 6;  // passes: leave for the next pill in time

  static bool GhostAt(int column, int row) {
    for (int g = 1; g <= game.settings.numGhosts; ++g) {
      if (game.ghosts.ghostCol[g] == column && game.ghosts.ghostRow[g] == row) return true;
    }
    return false;
  }
  static bool NearGhost(int column, int row) {
    if (GhostAt(column, row)) return true;
    for (const Direction& step : kDirections) {
      if (GhostAt(column + step.dc, row + step.dr)) return true;
    }
    return false;
  }

  void FindGhostExit() {
    for (int column = 1; column <= kFieldColumns; ++column) {
      for (int row = 1; row <= kFieldRows; ++row) {
        if (game.level.grid[row][column] != kCellGhostStart) continue;
        for (const Direction& step : kDirections) {
          if (!Blocked(column + step.dc, row + step.dr))
            exitCol_ = column + step.dc, exitRow_ = row + step.dr;
        }
      }
    }
  }

  // The first step of a shortest way to a cell that passes the test; none
  // when the player stands on one already or none can be reached.
  template <typename Test>
  char FirstStepTo(Test isTarget, bool keepAway) const {
    int startCol = static_cast<int>(game.player.playerCol),
        startRow = static_cast<int>(game.player.playerRow);
    if (isTarget(startCol, startRow)) return kNoDirection;
    char first[kGridSize][kGridSize] = {};
    std::deque<std::array<int, 2>> open{{startCol, startRow}};
    first[startRow][startCol] = '*';
    while (!open.empty()) {
      auto [column, row] = open.front();
      open.pop_front();
      for (const Direction& step : kDirections) {
        int c = column + step.dc, r = row + step.dr;
        if (Blocked(c, r) || first[r][c] != 0 || (keepAway && NearGhost(c, r))) continue;
        first[r][c] = first[row][column] == '*' ? step.code : first[row][column];
        if (isTarget(c, r)) return first[r][c];
        open.push_back({c, r});
      }
    }
    return kNoDirection;
  }

  int exitCol_ = 0, exitRow_ = 0;  // the cell the ghosts step out to
};

TEST_F(ShippedLevelTest, TwentyGhostsCanBeEatenOnTheGhostFeast) {
  constexpr int kTries = 8;
  constexpr int kPassLimit = 2000;
  int won = 0;
  std::string tries;
  for (int seed = 1; seed <= kTries; ++seed) {
    Load(kGhostFeastLevel);
    game.ghosts.random.seed(seed);
    game.ghosts.ghostKind = GhostMode::Hunting;
    GhostFeastPlayer player;
    bool caught = false;
    for (int pass = 0; pass < kPassLimit && game.progress.ghostsEaten < kGhostsToEat && !caught; ++pass) {
      caught = RunUntilTransfer([&] {
                 for (int g = 1; g <= game.settings.numGhosts; ++g) {
                   MoveGhost(g, game.ghosts.ghostKind);
                   ResolveGhostEncounter(g);
                 }
                 char direction = player.Choose();
                 if (direction != kNoDirection) Walk(direction);
                 for (int g = 1; g <= game.settings.numGhosts; ++g) ResolveGhostEncounter(g);
                 CountDownPowerMode();
                 CountDownGhostRespawns();
               }).has_value();
    }
    won += game.progress.ghostsEaten >= kGhostsToEat ? 1 : 0;
    tries += " " + std::to_string(game.progress.ghostsEaten) + (caught ? " (caught)" : "");
  }
  EXPECT_GE(won, kTries / 2) << "a plain strategy wins the ghost feast in " << won << " of " << kTries
                             << " tries";
}

// The data generator writes only the codes the loader stores, and names each
// as the game's table of cell codes does.
TEST(DataTest, TheGeneratorsCellCodesAreTheGames) {
  const std::string command =
      "python3 '" + std::string(ZOKII_SOURCE_DIR) + "/tools/data/make_data.py' --cell-codes";
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string printed;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) printed += buffer;
  ASSERT_EQ(::pclose(pipe), 0) << printed;
  std::map<char, std::string> generator;
  for (std::size_t start = 0; start < printed.size();) {
    const std::size_t end = printed.find('\n', start);
    const std::string line = printed.substr(start, end - start);
    ASSERT_GE(line.size(), 3u) << line;
    EXPECT_EQ(line[1], '\t') << line;
    generator[line[0]] = line.substr(2);
    start = end == std::string::npos ? printed.size() : end + 1;
  }
  std::map<char, std::string> gameCodes;
  for (char code = kFirstCellCode; code <= kLastCellCode; ++code)
    gameCodes[code] = WithCode(CellCodeOf(code).name, code);
  EXPECT_EQ(generator, gameCodes);
}

TEST(DataTest, PicturesHoldTwoThousandFiveHundredColours) {
  for (const char* name : {"datae04.dat", "datae05.dat"}) {
    std::string text = DataFile(name);
    ItemReader reader(text);
    std::set<int> colours;
    int count = 0;
    double value = 0;
    while (reader.NextNumber(value)) {
      ++count;
      EXPECT_EQ(value, static_cast<int>(value)) << name << " number " << count;
      EXPECT_TRUE(value >= 0 && value <= kLastColour) << name << " number " << count << " is " << value;
      colours.insert(static_cast<int>(value));
    }
    EXPECT_TRUE(reader.AtEnd()) << name << " holds something that is not a number";
    EXPECT_EQ(count, kPictureNumbers) << name;
    EXPECT_GE(colours.size(), 6u) << name << " is hardly a picture";
    EXPECT_TRUE(ParsePicture(text)) << name;
  }
}

TEST(DataTest, TwentyLevelTitlesFitTheirRow) {
  std::string text = DataFile("datae02.dat");
  ItemReader reader(text);
  std::vector<std::string> titles;
  std::string title;
  while (reader.NextText(title)) titles.push_back(title);
  ASSERT_EQ(titles.size(), static_cast<std::size_t>(kLevelCount));
  ASSERT_TRUE(ParseLevelTitles(text));
  for (int n = 1; n <= kLevelCount; ++n) {
    const std::string& shown = game.files.levelTitles[n];
    EXPECT_EQ(shown, titles[n - 1]);
    EXPECT_FALSE(shown.empty()) << "title " << n;
    EXPECT_LE(shown.size(), static_cast<std::size_t>(kTitleRoom)) << "title " << n;
  }
}

TEST(DataTest, SettingsStartWithSoundOnThreeLivesAndFourGhosts) {
  std::string text = DataFile("datae01.dat");
  EXPECT_EQ(text, "0,1,3,4,0\r\n");
  ASSERT_TRUE(ParseSettings(text));
  EXPECT_EQ(FormatSettings(), text) << "the file is as the game writes it";
  game.settings = kDeliveredSettings;
  EXPECT_EQ(FormatSettings(), text) << "the checker's trial games play with the delivered settings";
}

TEST(DataTest, HighScoresAreTenModestRecordsAsTheGameWritesThem) {
  std::string text = DataFile("hs.dat");
  ASSERT_EQ(ParseHighScores(text), "");
  EXPECT_EQ(FormatHighScores(), text) << "the file is as the game writes it";
  int firstLevelDots = CountCodes(DataFile(LevelName(1)), kCellDot);
  for (int i = 1; i <= kHighScoreCount; ++i) {
    const HighScore& entry = game.files.highScores[i];
    EXPECT_GE(entry.name.size(), 1u) << "entry " << i;
    EXPECT_LE(entry.name.size(), 19u) << "entry " << i;
    if (i > 1) {
      EXPECT_LE(entry.score, game.files.highScores[i - 1].score) << "entry " << i;
    }
  }
  EXPECT_LT(game.files.highScores[kHighScoreCount].score, firstLevelDots)
      << "clearing the first level enters the table";
}

}  // namespace
