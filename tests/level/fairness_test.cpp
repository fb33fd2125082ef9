// The checker's fairness analysis: trial games of a level's start played by
// the game's own code. A trap is warned of, with the way its ghost comes; the
// figures are the same on every run; and a play the search finds is one a
// person could press, which survives when played straight through, each
// arrow at the moment a person presses it.
#include "fairness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "draw_marks.h"
#include "file_contents.h"
#include "level_check.h"
#include "maze/draw_maze.h"
#include "render_maze.h"
#include "trial_game.h"
#include "trial_maze.h"
#include "trial_players.h"

namespace {

// Solid blocks round an open hall of dots (rows 2 to 5) and a dead-end
// corridor down from it (column 11, rows 6 to 12), with the home cell at its
// foot and the ghosts' start in a niche beside it five cells up.
const char* const kTrapRows[] = {
    "GGGGGGGGGGGGGGGGGGGGG", "GAAAAAAAAAAAAAAAAAAAG", "GAAAAAAAAAAAAAAAAAAAG", "GAAAAAAAAAAAAAAAAAAAG",
    "GAAAAAAAAAAAAAAAAAAAG", "GGGGGGGGGGAGGGGGGGGGG", "GGGGGGGGGGACGGGGGGGGG", "GGGGGGGGGGAGGGGGGGGGG",
    "GGGGGGGGGGAGGGGGGGGGG", "GGGGGGGGGGAGGGGGGGGGG", "GGGGGGGGGGAGGGGGGGGGG", "GGGGGGGGGGHGGGGGGGGGG",
    "GGGGGGGGGGGGGGGGGGGGG", "GGGGGGGGGGGGGGGGGGGGG", "GGGGGGGGGGGGGGGGGGGGG",
};
constexpr Cell kTrapHome{11, 12};
constexpr Cell kTrapStart{12, 7};

std::string Level(const char* const (&rows)[kFieldRows]) {
  std::string text;
  for (const char* row : rows) text += std::string(row) + "\r\n";
  return text;
}

std::string Delivered(const std::string& name) {
  return FileContents(std::string(ZOKII_DATA_DIR) + "/" + name);
}

std::string Figures(const FairnessReport& report) {
  std::string text;
  for (const GhostFigures& f : report.counts) {
    text += std::to_string(f.ghosts) + ": " + std::to_string(f.stillMedianUs) + " " +
            std::to_string(f.stillSoonestUs) + " " + std::to_string(f.lostSeeds) + " " +
            std::to_string(f.unsettledSeeds) + " " + std::to_string(f.lostMedianUs) + " " +
            std::to_string(f.routeSeed) + " " + std::to_string(f.route.size()) + " " +
            std::to_string(f.eaterMedianUs) + " " + std::to_string(f.eaterDotsPercent) + " " +
            std::to_string(f.eaterClears) + "\n";
  }
  return text;
}

TEST(Fairness, ATrapIsWarnedOfWithTheGhostsAndTheirWay) {
  const std::vector<Finding> findings = CheckLevelFile(Level(kTrapRows), CheckRules::Level, "trap.zml");
  ASSERT_EQ(findings.size(), 1u);
  const Finding& finding = findings.front();
  const std::string text = FormatFinding("trap.zml", finding);
  EXPECT_FALSE(finding.error) << text;
  EXPECT_EQ(finding.cell, kTrapHome) << text;
  EXPECT_NE(finding.message.find("no reacting play survives the first 4 s on "), std::string::npos) << text;
  EXPECT_NE(finding.message.find(" seeds with 4 ghosts, "), std::string::npos) << text;
  EXPECT_NE(finding.message.find(" with 8: the ghosts catch a player who stands still"), std::string::npos)
      << text;
  ASSERT_GE(finding.route.size(), 2u) << text;
  EXPECT_EQ(finding.route.front(), kTrapStart) << text;
  EXPECT_EQ(finding.route.back(), kTrapHome) << text;
  for (std::size_t k = 1; k < finding.route.size(); ++k) {
    const Cell a = finding.route[k - 1], b = finding.route[k];
    EXPECT_EQ(std::abs(a.column - b.column) + std::abs(a.row - b.row), 1)
        << "a ghost steps one cell at a time";
  }
}

// One warning names every number of ghosts that loses more seeds than it
// may: 10 of 100 up to 4 ghosts, 5 more for every ghost above.
TEST(Fairness, TheWarningNamesTheGhostsThatLoseTooManySeeds) {
  struct Case {
    std::vector<std::pair<int, int>> lost;  // ghosts, lost seeds of 100
    const char* warned;                     // what the warning says of them; "" for none
  } cases[] = {
      {{{4, 10}, {8, 30}}, ""},
      {{{1, 10}, {5, 15}, {7, 25}}, ""},
      {{{4, 11}, {8, 30}}, "on 11 of 100 seeds with 4 ghosts:"},
      {{{4, 0}, {8, 31}}, "on 31 of 100 seeds with 8 ghosts:"},
      {{{6, 21}, {4, 95}, {8, 99}}, "on 21 of 100 seeds with 6 ghosts, 95 with 4, 99 with 8:"},
  };
  for (const Case& c : cases) {
    FairnessReport report;
    for (const auto& [ghosts, lost] : c.lost) {
      GhostFigures figures;
      figures.ghosts = ghosts;
      figures.seeds = 100;
      figures.lostSeeds = lost;
      figures.lostMedianUs = 600'000;
      figures.routeSeed = 7;
      report.counts.push_back(figures);
    }
    const std::optional<FairnessWarning> warning = WarningOf(report);
    if (*c.warned == '\0') {
      EXPECT_FALSE(warning) << warning->message;
      continue;
    }
    ASSERT_TRUE(warning) << c.warned;
    EXPECT_EQ(warning->message, std::string("no reacting play survives the first 4 s ") + c.warned +
                                    " the ghosts catch a player who stands still on the home cell in 0.6 s "
                                    "(median), by the route marked (seed 7)");
  }
}

// render --marks frames the cells between the ghosts' start and the home
// cell on the way of a catching ghost, small and light magenta.
TEST(Fairness, TheMarkedPictureFramesTheWayOfACatchingGhost) {
  const std::string text = Level(kTrapRows);
  const auto plain = RenderMaze(text, std::nullopt);
  const auto marked =
      RenderMaze(text, MazeMarks{FindLevelMarks(text), CheckLevelFile(text, CheckRules::Level, "trap.zml")});
  for (int row = kTrapStart.row; row < kTrapHome.row; ++row) {
    const int x = CellPixelX(kTrapHome.column) + kImageSize / 2, y = CellPixelY(row) + kRouteInset;
    EXPECT_EQ(marked->At(x, y), kGhostStartMarkColour) << "row " << row;
    EXPECT_NE(plain->At(x, y), kGhostStartMarkColour) << "row " << row << ", drawn without marks";
  }
}

TEST(Fairness, NoPlayLeavesTheTrapUnwarned) {
  const std::vector<Finding> findings =
      CheckLevelFile(Level(kTrapRows), CheckRules::Level, "trap.zml", CheckOptions{false, 0});
  EXPECT_TRUE(findings.empty());
}

TEST(Fairness, TheSettingsNumberOfGhostsIsPlayedToo) {
  EXPECT_EQ(CheckedGhostCounts(0), (std::vector<int>{4, 8}));
  EXPECT_EQ(CheckedGhostCounts(4), (std::vector<int>{4, 8}));
  EXPECT_EQ(CheckedGhostCounts(6), (std::vector<int>{6, 4, 8}));
  EXPECT_EQ(CheckedGhostCounts(9), (std::vector<int>{4, 8})) << "a number the options never give";
  const std::vector<Finding> findings =
      CheckLevelFile(Level(kTrapRows), CheckRules::Level, "trap.zml", CheckOptions{true, 2});
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_NE(findings[0].message.find(" seeds with 2 ghosts, "), std::string::npos) << findings[0].message;
}

// The same bytes give the same figures, and `game` is as it was.
TEST(Fairness, TheFiguresAreTheSameOnEveryRun) {
  FairnessOptions options;
  options.ghostCounts = {3, 8};
  options.seeds = 12;
  options.dotEater = true;
  game.progress.levelFileName = "kept.zml";
  const std::string first = Figures(AnalyseFairness(Delivered("level013.zml"), options));
  const std::string second = Figures(AnalyseFairness(Delivered("level013.zml"), options));
  EXPECT_EQ(first, second);
  EXPECT_EQ(game.progress.levelFileName, "kept.zml");
  options.ghostCounts = {8};
  const std::string alone = Figures(AnalyseFairness(Delivered("level013.zml"), options));
  EXPECT_EQ(first.substr(first.find("\n8:") + 1), alone) << "a number of ghosts plays the same beside others";
}

// Plays the search finds: arrows a person could press, which survive when
// pressed at those moments, one after the other, with no copies put back.
TEST(Fairness, AFoundPlayIsOneAPersonPressesAndItSurvivesPlayedStraight) {
  TrialGame trial(Delivered("level015.zml"));
  int searched = 0;
  for (std::uint32_t seed = 1; seed <= 30; ++seed) {
    const TrialSettings settings{8, seed, 0};
    ASSERT_TRUE(trial.Start(settings));
    const TrialMaze maze;
    const StillRun still = WatchStillPlayer(trial, kSurvivalUs);
    if (!still.caughtUs) continue;
    trial.Start(settings);
    StartSearch search(trial, maze);
    if (search.Run() != StartVerdict::Survives) continue;
    ++searched;
    const std::vector<PlayedPress> play = search.Play();
    ASSERT_FALSE(play.empty()) << "seed " << seed << ": standing still was caught";
    EXPECT_GE(play.front().atUs, trial.OpenedUs() + kFirstArrowUs) << "seed " << seed;
    for (std::size_t k = 1; k < play.size(); ++k) {
      EXPECT_GE(play[k].atUs, play[k - 1].atUs + kArrowSpacingUs) << "seed " << seed << ", press " << k;
    }
    trial.Start(settings);
    for (const PlayedPress& press : play) trial.PressArrow(press.direction, press.atUs);
    while (trial.NowUs() - trial.OpenedUs() < kSurvivalUs) {
      ASSERT_EQ(trial.Pass(), PassEnd::Played)
          << "seed " << seed << " at " << trial.NowUs() - trial.OpenedUs();
    }
  }
  EXPECT_GE(searched, 5) << "seeds on which standing still is caught and a search finds a way";
}

}  // namespace
