#include "scores/quit_dialog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>

#include "maze/draw_maze.h"
#include "scores_test_support.h"

namespace {

class QuitDialogTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    PrepareLevel();
  }

  // A fresh game on a field of blocks, row 1 starting with a wall, a dot, a
  // stain and a pill, and two floor cells.
  void PrepareLevel() {
    ResetGame(platform);
    FillSpritesWithPatterns();
    for (int row = 1; row <= kFieldRows; ++row) {
      for (int column = 1; column <= kFieldColumns; ++column) game.level.grid[row][column] = 'G';
    }
    const char* firstRow = "1AFB";
    for (int column = 1; column <= 4; ++column) game.level.grid[1][column] = firstRow[column - 1];
    game.level.grid[5][5] = 'D';
    game.level.grid[6][7] = 'D';
    game.level.grid[7][7] = 'A';
    game.ghosts.ghostKind = GhostMode::Hunting;
    game.progress.livesLeft = 3;
  }

  // Types the keys one every 50 ms from now.
  void TypeKeys(std::string_view keys) {
    long long at = platform.NowUs() / 1000;
    for (char k : keys) TypeKeyAt(at += 50, static_cast<unsigned char>(k));
  }

  int Beeps() const {
    const std::string text = trace.str();
    int count = 0;
    for (std::size_t at = text.find(" tone 800 "); at != std::string::npos;
         at = text.find(" tone 800 ", at + 1))
      ++count;
    return count;
  }
};

}  // namespace

TEST_F(QuitDialogTest, AnswersAndCodes) {
  struct Case {
    const char* keys;
    std::optional<NextState> transfer;  // none: the dialog returned to the game
    double livesLeft;
    int permanentPower;
    GhostMode ghostKind;
    int beeps;
  };
  constexpr GhostMode kHunting = GhostMode::Hunting;
  constexpr GhostMode kEdible = GhostMode::Edible;
  const Case cases[] = {
      {"n", std::nullopt, 3, 0, kHunting, 0},
      {"y", NextState::MainMenu, 3, 0, kHunting, 0},
      {"YNn", std::nullopt, 3, 0, kHunting, 0},  // upper case is no answer
      {"NYy", NextState::MainMenu, 3, 0, kHunting, 0},
      {"quarztoffeln", std::nullopt, 100002, 0, kHunting, 1},  // extra lives
      {"quarztoffelquarztoffeln", std::nullopt, 200001, 0, kHunting, 2},
      {"quarztbunkyn", std::nullopt, 3, 1, kEdible, 1},              // power on
      {"quarztbunkyquarztbunkyn", std::nullopt, 3, 0, kHunting, 2},  // and off again
      {"quarztounkyn", std::nullopt, 3, 1, kEdible, 1},  // letters of both codes: the last decides
      {"quarztbunkln", std::nullopt, 100002, 0, kHunting, 1},
      {"quarzyn", std::nullopt, 3, 0, kHunting, 0},                  // the "y" broke the code and was dropped
      {"quarztoffexy", NextState::MainMenu, 3, 0, kHunting, 0},      // broken at the last letter
      {"zebranquarztoffeln", std::nullopt, 100002, 0, kHunting, 1},  // "n" broke the blood code
      {"zebrafischtanzboxn", std::nullopt, 3, 0, kHunting, 1},
  };
  for (const Case& c : cases) {
    PrepareLevel();
    trace.str("");
    TypeKeys(c.keys);
    EXPECT_EQ(RunUntilTransfer(RunQuitDialog), c.transfer) << c.keys;
    EXPECT_EQ(game.progress.livesLeft, c.livesLeft) << c.keys;
    EXPECT_EQ(game.ghosts.permanentPower, c.permanentPower) << c.keys;
    EXPECT_EQ(game.ghosts.ghostKind, c.ghostKind) << c.keys;
    EXPECT_EQ(Beeps(), c.beeps) << c.keys;
    EXPECT_FALSE(platform.KeyQueued()) << c.keys;
    if (!c.transfer) {
      EXPECT_EQ(game.run.screen, ScreenId::Game) << c.keys;
    }
  }
}

TEST_F(QuitDialogTest, QuestionShownThenRowOneRepaired) {
  DrawCell(2, 1, kKindGhost);  // figures over the cells under the question
  DrawCell(4, 1, kKindPlayerRight);
  StopAt(20);
  EXPECT_EQ(EndStatusOf(RunQuitDialog), 0);
  TypeKeys("n");
  EXPECT_EQ(game.run.screen, ScreenId::QuitDialog);
  EXPECT_TRUE(ShowsText(platform.Screen(), 1, 1, "Sure? (y/n)"));

  EXPECT_EQ(RunUntilTransfer(RunQuitDialog), std::nullopt);
  const Framebuffer& screen = platform.Screen();
  EXPECT_EQ(SpriteAtCell(screen, 1, 1), "wallImage1");
  EXPECT_EQ(SpriteAtCell(screen, 2, 1), "dotImage");
  EXPECT_EQ(SpriteAtCell(screen, 3, 1), "bloodStainImage");
  EXPECT_EQ(SpriteAtCell(screen, 4, 1), "powerPillImage");
  for (int x = 0; x < 88; ++x) EXPECT_EQ(PixelAt(x, 0), 0) << x;  // the question's top line is gone
}

TEST_F(QuitDialogTest, BloodCodeStainsFloorCellsButDrawsNoneUnderAFigure) {
  DrawCell(7, 6, kKindPlayerRight);  // the player stands on the floor cell (7, 6)
  TypeKeys("zebrafischtanzboxn");
  EXPECT_EQ(RunUntilTransfer(RunQuitDialog), std::nullopt);
  EXPECT_EQ(game.level.grid[5][5], 'F');
  EXPECT_EQ(game.level.grid[6][7], 'F');
  EXPECT_EQ(game.level.grid[7][7], 'A');
  EXPECT_EQ(SpriteAtCell(platform.Screen(), 5, 5), "bloodStainImage");
  EXPECT_EQ(SpriteAtCell(platform.Screen(), 7, 6), "playerRightImage");
}

TEST_F(QuitDialogTest, BloodCodeWithoutFloorCellsOnlyBeeps) {
  game.level.grid[5][5] = 'G';
  game.level.grid[6][7] = 'G';
  char before[kGridSize][kGridSize];
  std::memcpy(before, game.level.grid, sizeof before);
  TypeKeys("zebrafischtanzboxn");
  EXPECT_EQ(RunUntilTransfer(RunQuitDialog), std::nullopt);
  EXPECT_EQ(std::memcmp(before, game.level.grid, sizeof before), 0);
  EXPECT_EQ(Beeps(), 1);
}
