// The grid's cell lookup, and cells and mazes on the screen. The sprite
// images are filled here with patterns of their own, so that every block on
// the screen tells which image was copied there.
#include <cmath>
#include <limits>
#include <string>

#include "core/game_state.h"
#include "core/sprites.h"
#include "core/timing.h"
#include "maze/draw_maze.h"
#include "maze/grid.h"
#include "test_support.h"

namespace {

// NaN makes every ordered comparison false, so a range check that only looks for "too small" or
// "too large" would let it through. The tests below pass it wherever a coordinate or kind is
// taken.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

class MazeDrawTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    FillSpritesWithPatterns();
  }

  // True when the 30 x 30 block at (left, top) shows the image.
  bool Shows(int left, int top, const Image& image) const {
    for (int y = 0; y < kImageSize; ++y) {
      for (int x = 0; x < kImageSize; ++x) {
        if (PixelAt(left + x, top + y) != image.px[y][x]) return false;
      }
    }
    return true;
  }
  // Cells count from 1 and their pixels start at 1, so column 5, row 3 has its block at (121, 61).
  bool ShowsAtCell(int column, int row, const Image& image) const {
    return Shows(30 * (column - 1) + 1, 30 * (row - 1) + 1, image);
  }
  // True when no pixel of the rectangle is lit.
  bool IsBlack(int left, int top, int width, int height) const {
    for (int y = top; y < top + height; ++y) {
      for (int x = left; x < left + width; ++x) {
        if (PixelAt(x, y) != 0) return false;
      }
    }
    return true;
  }
  bool ScreenIsBlack() const { return IsBlack(0, 0, kScreenWidth, kScreenHeight); }
};

// The position in the table is the kind number, so its order has to follow the kinds 0 to 14. The
// index is not checked; callers must stay in that range.
const Image& KindImage(int kind) {
  Sprites& s = *game.sprites;
  const Image* images[] = {&s.blankImage,          &s.playerRightImage,  &s.playerRightStepImage,
                           &s.playerUpImage,       &s.playerUpStepImage, &s.playerDownImage,
                           &s.playerDownStepImage, &s.playerLeftImage,   &s.playerLeftStepImage,
                           &s.ghostImage,          &s.edibleGhostImage,  &s.dotImage,
                           &s.bloodStainImage,     &s.powerPillImage,    &s.bloodSplatImage};
  return *images[kind];
}

TEST_F(MazeDrawTest, CellCodesAreLookedUpAtTheRoundedCellAndOnlyInsideTheGrid) {
  game.level.grid[2][4] = 'A';
  game.level.grid[30][30] = 'G';
  EXPECT_EQ(CellCode(4, 2), 'A');
  EXPECT_EQ(CellCode(4.5, 2), 'A');  // halves to the even neighbour
  // 3.5 goes up to column 4 and 1.5 up to row 2, while 4.5 above goes down to 4: all of them reach
  // the same cell.
  EXPECT_EQ(CellCode(3.5, 1.5), 'A');
  EXPECT_EQ(CellCode(30.4, 30), 'G');
  // 30.6 rounds to 31, one past the last index, whereas 30.4 above still belongs to 30. The huge
  // and non-finite values have no int equivalent and must be refused before any conversion.
  for (double outside : {-1.0, 30.6, 31.0, 1e300, -1e300, kNaN, kInfinity, -kInfinity}) {
    EXPECT_EQ(CellCode(outside, 2), '\0') << outside;
    EXPECT_EQ(CellCode(4, outside), '\0') << outside;
    SetCellCode(outside, 2, 'F');
    SetCellCode(4, outside, 'F');
  }
  SetCellCode(4.5, 2.5, 'D');
  EXPECT_EQ(game.level.grid[2][4], 'D');
  // No test cell held 'F' before the loop, so a single one anywhere in the grid would mean that a
  // refused write had landed in some other cell.
  int written = 0;
  for (auto& row : game.level.grid) {
    for (char code : row) written += code == 'F';
  }
  EXPECT_EQ(written, 0);
}

// Halves inside the limits belong to the field, but those past an edge (0.5, 21.5 and 15.5) do
// not. A figure halfway out of the field therefore counts as outside.
TEST_F(MazeDrawTest, TheFieldIsColumnsOneToTwentyOneAndRowsOneToFifteen) {
  EXPECT_TRUE(IsInField(1, 1));
  EXPECT_TRUE(IsInField(21, 15));
  EXPECT_TRUE(IsInField(10.5, 7.5));
  for (auto [column, row] : {std::pair{0.0, 1.0},
                             {22.0, 1.0},
                             {1.0, 0.0},
                             {1.0, 16.0},
                             {21.5, 1.0},
                             {0.5, 1.0},
                             {1.0, 15.5},
                             {kNaN, 1.0},
                             {1.0, kInfinity}}) {
    EXPECT_FALSE(IsInField(column, row)) << column << "," << row;
  }
}

TEST_F(MazeDrawTest, CellPixelsFollowThirtyPixelCells) {
  EXPECT_EQ(CellPixelX(1), 1);
  EXPECT_EQ(CellPixelY(1), 1);
  EXPECT_EQ(CellPixelX(21), 601);
  EXPECT_EQ(CellPixelY(15), 421);
  // A cell starts at 30 * (position - 1) + 1, so 4.5 gives 30 * 3.5 + 1 = 106, halfway between
  // columns 4 and 5.
  EXPECT_EQ(CellPixelX(4.5), 106);
  EXPECT_EQ(CellPixelY(6.5), 166);
  EXPECT_EQ(CellPixelX(0), -29);
}

// The table index and the pixel of every half a figure can stand on, and of
// its neighbours: the rounding to the nearest, halves to even, as written out.
TEST_F(MazeDrawTest, CellIndicesAndPixelsRoundHalvesToEven) {
  // Works from floor, so negative values follow the same rule: -0.5 has whole -1, which is odd,
  // and goes up to 0; -1.5 has whole -2, which is even, and stays there. Likewise 2.5 gives 2 and
  // 3.5 gives 4.
  auto nearestEven = [](double value) {
    const double whole = std::floor(value);
    const double fraction = value - whole;
    return static_cast<int>(fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0) ? whole + 1
                                                                                                : whole);
  };
  // Counting in halves covers -100 to 100 exactly. Each half is tried with the closest double on
  // either side, where the result has to switch from a tie to plain rounding.
  for (int twice = -200; twice <= 200; ++twice) {
    for (double position :
         {std::nextafter(twice / 2.0, -kInfinity), twice / 2.0, std::nextafter(twice / 2.0, kInfinity)}) {
      // Both limits are included because -0.5 rounds to 0 and 30.5 to 30, the first and last
      // index. The next double beyond either limit already gives -1.
      const int index = position >= -0.5 && position <= 30.5 ? nearestEven(position) : -1;
      ASSERT_EQ(GridIndex(position), index) << position;
      ASSERT_EQ(CellPixelX(position), nearestEven(30 * (position - 1) + 1)) << position;
    }
  }
  for (double notFinite : {kNaN, kInfinity, -kInfinity}) {
    EXPECT_EQ(GridIndex(notFinite), -1);
    // At minus one image size, an image ends at pixel -1 and so lies wholly off the screen.
    EXPECT_EQ(CellPixelY(notFinite), -kImageSize);
  }
}

TEST_F(MazeDrawTest, DrawCellDrawsEachKindAndMarksItsOccupant) {
  // Indexed by kind: 1 marks the eight player images, 2 the two ghost images, and 0 everything
  // that is not a figure, such as dots, pills and stains.
  const int occupant[15] = {0, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 0, 0, 0, 0};
  for (int kind = 0; kind <= 14; ++kind) {
    // 7 is no mark that drawing leaves, so a draw that failed to write the cell would be noticed
    // even for kinds that mark 0.
    game.level.occupancy[3][5] = 7;
    DrawCell(5, 3, kind);
    EXPECT_TRUE(ShowsAtCell(5, 3, KindImage(kind))) << "kind " << kind;
    EXPECT_EQ(game.level.occupancy[3][5], occupant[kind]) << "kind " << kind;
  }
}

TEST_F(MazeDrawTest, HalfPositionsDrawBetweenCellsAndMarkTheEvenNeighbour) {
  DrawCell(4.5, 2, kKindPlayerRightStep);
  EXPECT_TRUE(Shows(106, 31, game.sprites->playerRightStepImage));
  EXPECT_EQ(game.level.occupancy[2][4], 1);
  EXPECT_EQ(game.level.occupancy[2][5], 0);
  DrawCell(4.5, 2, kKindBlank);  // the erasing draw clears the same cell
  EXPECT_EQ(game.level.occupancy[2][4], 0);

  // Here the even neighbour is the right one: 3.5 marks column 4, while 4.5 above marked the left
  // one, also column 4. The image itself starts at 30 * 2.5 + 1 = 76.
  DrawCell(3.5, 2, kKindGhost);
  EXPECT_TRUE(Shows(76, 31, game.sprites->ghostImage));
  EXPECT_EQ(game.level.occupancy[2][4], 2);
  EXPECT_EQ(game.level.occupancy[2][3], 0);

  DrawCell(15, 6.5, kKindPlayerLeft);  // the main menu's cursor
  EXPECT_TRUE(Shows(421, 166, game.sprites->playerLeftImage));
  EXPECT_EQ(game.level.occupancy[6][15], 1);
}

TEST_F(MazeDrawTest, KindsThatAreNoImageDrawNothingAndMarkNoFigure) {
  // Kinds are passed as doubles and are not rounded: 2.5 draws neither kind 2 nor kind 3, and 15
  // is one past the last image.
  for (double kind : {15.0, 2.5, -1.0, 14.5, 100.0, kNaN, kInfinity}) {
    // Starting from a player's mark shows that the cell is cleared even though nothing is drawn.
    game.level.occupancy[4][4] = 1;
    DrawCell(4, 4, kind);
    EXPECT_TRUE(ScreenIsBlack()) << "kind " << kind;
    EXPECT_EQ(game.level.occupancy[4][4], 0) << "kind " << kind;
  }
}

TEST_F(MazeDrawTest, PositionsOffTheGridOrNotFiniteDrawNothingAndTouchNoTable) {
  for (auto [column, row] : {std::pair{kNaN, 3.0},
                             {3.0, kNaN},
                             {kInfinity, 3.0},
                             {3.0, -kInfinity},
                             {1e12, 3.0},
                             {-40.0, 3.0},
                             {3.0, 40.0}}) {
    DrawCell(column, row, kKindGhost);
    DrawCellByCode(column, row, 'G');
    EXPECT_TRUE(ScreenIsBlack()) << column << "," << row;
  }
  // The sum over the whole table catches a ghost mark put in a wrong cell, not just in the one
  // asked for.
  int marked = 0;
  for (auto& row : game.level.occupancy) {
    for (int figure : row) marked += figure;
  }
  EXPECT_EQ(marked, 0);
  // Cell (0, 0), where a lone tunnel end leads, shows its last pixel column
  // and row at the screen's corner and marks the table's corner cell.
  DrawCell(0, 0, kKindGhost);
  // Cell 0 starts at pixel 30 * (0 - 1) + 1 = -29, so pixel 29 of the image falls on 0 and the
  // rest is clipped.
  EXPECT_EQ(PixelAt(0, 0), game.sprites->ghostImage.px[29][29]);
  EXPECT_EQ(game.level.occupancy[0][0], 2);
}

TEST_F(MazeDrawTest, DrawMazeDrawsOnlyFieldCellsWithAnImage) {
  const std::string codes = "0123456789:;<=>?@ABCDEFGH ";
  const std::string drawn = "0123456789ABCFG";
  for (int row = 0; row < kGridSize; ++row) {
    for (int column = 0; column < kGridSize; ++column) {
      // Each row starts three codes further along the 26, so the first three field rows already
      // contain all of them. Cells outside the field are filled too, so that drawing one would
      // light pixels in the margins checked at the end.
      game.level.grid[row][column] = codes[(row * 3 + column) % codes.size()];
    }
  }
  game.level.grid[1][1] = '\0';  // never written
  DrawMaze();
  Sprites& s = *game.sprites;
  for (int row = 1; row <= kFieldRows; ++row) {
    for (int column = 1; column <= kFieldColumns; ++column) {
      const char code = game.level.grid[row][column];
      const int left = 30 * (column - 1) + 1, top = 30 * (row - 1) + 1;
      if (drawn.find(code) == std::string::npos || code == '\0') {
        EXPECT_TRUE(IsBlack(left, top, kImageSize, kImageSize)) << "code '" << code << "'";
        continue;
      }
      // Only codes from the drawn list get here, so everything up to '9' is a digit that picks its
      // wall image, and the last branch can only be 'G'.
      const Image* expected = code <= '9'   ? &s.wallImage[code - '0']
                              : code == 'A' ? &s.dotImage
                              : code == 'B' ? &s.powerPillImage
                              : code == 'C' ? &s.ghostStartImage
                              : code == 'F' ? &s.bloodStainImage
                                            : &s.blockImage;
      EXPECT_TRUE(Shows(left, top, *expected)) << "code '" << code << "'";
    }
  }
  // Row 0, column 0, row 16 and column 22 stay undrawn.
  EXPECT_TRUE(IsBlack(0, 0, kScreenWidth, 1));
  EXPECT_TRUE(IsBlack(0, 0, 1, kScreenHeight));
  // Row 15 starts at pixel 421 and ends at 450, and column 21 starts at 601 and ends at 630, so
  // 451 and 631 are the first pixels beyond the field.
  EXPECT_TRUE(IsBlack(0, 451, kScreenWidth, kScreenHeight - 451));
  EXPECT_TRUE(IsBlack(631, 0, kScreenWidth - 631, kScreenHeight));
  // The maze is drawn from the grid alone and leaves it unchanged.
  EXPECT_EQ(game.level.grid[1][1], '\0');
}

TEST_F(MazeDrawTest, DrawCellByCodeUsesTheMazeTable) {
  DrawCellByCode(3, 1, '7');
  EXPECT_TRUE(ShowsAtCell(3, 1, game.sprites->wallImage[7]));
  DrawCellByCode(4, 1, 'F');
  EXPECT_TRUE(ShowsAtCell(4, 1, game.sprites->bloodStainImage));
  // The codes are drawn over one another in the same cell, so one check afterwards shows that none
  // of them has an image. Column 6 starts at pixel 151.
  for (char code : {'D', 'E', 'H', ' ', ':', '@', '\0', 'I', 'a'}) DrawCellByCode(6, 1, code);
  EXPECT_TRUE(IsBlack(151, 1, kImageSize, kImageSize));
}

TEST_F(MazeDrawTest, BlinkDotsAlternatesTheDotImagesOnFieldDotsOnly) {
  // The two dots sit in opposite corners of the field, so a loop that stops one row or column
  // short would miss one of them.
  game.level.grid[1][1] = 'A';
  game.level.grid[15][21] = 'A';
  game.level.grid[16][1] = 'A';  // outside the field
  game.level.grid[1][22] = 'A';
  game.level.grid[2][2] = 'B';
  Sprites& s = *game.sprites;
  BlinkDots();
  EXPECT_EQ(game.level.dotBlinkPhase, 1);
  EXPECT_TRUE(ShowsAtCell(1, 1, s.dotBlinkImage));
  EXPECT_TRUE(ShowsAtCell(21, 15, s.dotBlinkImage));
  // Cell (2, 2) holds a power pill, which does not blink and so stays undrawn.
  EXPECT_TRUE(IsBlack(31, 31, kImageSize, kImageSize));
  EXPECT_TRUE(IsBlack(0, 451, kScreenWidth, kScreenHeight - 451));
  EXPECT_TRUE(IsBlack(631, 0, kScreenWidth - 631, kScreenHeight));
  BlinkDots();
  EXPECT_EQ(game.level.dotBlinkPhase, 0);
  EXPECT_TRUE(ShowsAtCell(1, 1, s.dotImage));
  EXPECT_TRUE(ShowsAtCell(21, 15, s.dotImage));
}

TEST_F(MazeDrawTest, BlinkDotsWithoutDotsOnlyFlipsThePhase) {
  const MachineUs before = platform.NowUs();
  BlinkDots();
  EXPECT_EQ(game.level.dotBlinkPhase, 1);
  BlinkDots();
  EXPECT_EQ(game.level.dotBlinkPhase, 0);
  EXPECT_TRUE(ScreenIsBlack());
  EXPECT_EQ(platform.NowUs(), before);  // no image was copied
}

TEST_F(MazeDrawTest, TheBlinkTimerBlinksTheDotsDuringWaitsUntilStopped) {
  game.level.grid[5][5] = 'A';
  StartBlinkTimer();
  // Nothing here calls BlinkDots: the running timer has to do so from within the wait. The phase
  // starts at 0, and 19 ticks are enough for it to become 1.
  WaitTicks(19);
  EXPECT_EQ(game.level.dotBlinkPhase, 1);
  EXPECT_TRUE(ShowsAtCell(5, 5, game.sprites->dotBlinkImage));
  StopBlinkTimer();
  WaitTicks(40);
  EXPECT_EQ(game.level.dotBlinkPhase, 1);
}

}  // namespace
