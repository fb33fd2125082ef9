// The drawing primitives: exact shapes where the game relies on them, and
// clipping at the screen edges for any coordinates.
#include "platform/framebuffer.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>
#include <set>
#include <utility>

#include "platform/font.h"

namespace {

using Pixels = std::set<std::pair<int, int>>;

class FramebufferTest : public ::testing::Test {
 protected:
  // Every pixel that is not black.
  Pixels Lit() const {
    Pixels lit;
    for (int y = 0; y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) {
        if (fb->pixels[y][x] != 0) lit.insert({x, y});
      }
    }
    return lit;
  }
  int CountColour(int colour) const {
    int count = 0;
    for (auto& row : fb->pixels) {
      for (auto pixel : row) count += pixel == colour;
    }
    return count;
  }
  void Box(int x1, int y1, int x2, int y2, int colour) {
    fb->Line(x1, y1, x2, y1, colour);
    fb->Line(x1, y2, x2, y2, colour);
    fb->Line(x1, y1, x1, y2, colour);
    fb->Line(x2, y1, x2, y2, colour);
  }

  std::unique_ptr<Framebuffer> fb = std::make_unique<Framebuffer>();
};

bool Touching(std::pair<int, int> a, std::pair<int, int> b) {
  return std::abs(a.first - b.first) <= 1 && std::abs(a.second - b.second) <= 1;
}

TEST_F(FramebufferTest, LinesIncludeBothEndsFollowTheTrueLineAndIgnoreDirection) {
  struct Case {
    int x1, y1, x2, y2;
  };
  const Case cases[] = {{10, 10, 20, 14}, {10, 10, 14, 30}, {50, 40, 20, 35}, {5, 60, 9, 20},
                        {7, 7, 10, 10},   {11, 10, 14, 7},  {3, 3, 3, 3},     {0, 100, 639, 101}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2);
    fb->Clear();
    const int touched = fb->Line(c.x1, c.y1, c.x2, c.y2, 9);
    const Pixels forward = Lit();
    EXPECT_EQ(touched, static_cast<int>(forward.size()));
    EXPECT_TRUE(forward.count({c.x1, c.y1}));
    EXPECT_TRUE(forward.count({c.x2, c.y2}));
    // One pixel per step along the longer axis, each within half a pixel of
    // the true line, and no gaps.
    const int steps = std::max(std::abs(c.x2 - c.x1), std::abs(c.y2 - c.y1));
    EXPECT_EQ(static_cast<int>(forward.size()), steps + 1);
    const double length = std::hypot(c.x2 - c.x1, c.y2 - c.y1);
    for (auto [x, y] : forward) {
      if (length == 0) continue;
      const double along = std::abs(std::abs(c.x2 - c.x1) >= std::abs(c.y2 - c.y1)
                                        ? (y - c.y1) - double(c.y2 - c.y1) * (x - c.x1) / (c.x2 - c.x1)
                                        : (x - c.x1) - double(c.x2 - c.x1) * (y - c.y1) / (c.y2 - c.y1));
      EXPECT_LE(along, 0.5) << x << "," << y;
    }
    for (auto pixel : forward) {
      int neighbours = 0;
      for (auto other : forward) neighbours += other != pixel && Touching(pixel, other);
      EXPECT_TRUE(steps == 0 || neighbours >= 1);
    }
    fb->Clear();
    fb->Line(c.x2, c.y2, c.x1, c.y1, 9);
    EXPECT_EQ(Lit(), forward);
  }
}

TEST_F(FramebufferTest, PrimitivesClipAtTheScreenEdgesForAnyCoordinates) {
  EXPECT_EQ(fb->Plot(-1, 0, 4), 0);
  EXPECT_EQ(fb->Plot(kScreenWidth, 0, 4), 0);
  EXPECT_EQ(fb->Plot(0, kScreenHeight, 4), 0);
  EXPECT_EQ(fb->Plot(INT_MIN, INT_MAX, 4), 0);
  EXPECT_EQ(fb->Plot(639, 479, 4), 1);
  EXPECT_EQ(fb->At(639, 479), 4);
  EXPECT_EQ(fb->At(-1, -1), 0);
  EXPECT_EQ(fb->At(INT_MAX, 0), 0);
  fb->Clear();

  // A line across the whole int range draws exactly the visible row.
  EXPECT_EQ(fb->Line(INT_MIN, 5, INT_MAX, 5, 2), kScreenWidth);
  EXPECT_EQ(CountColour(2), kScreenWidth);
  for (int x = 0; x < kScreenWidth; ++x) EXPECT_EQ(fb->At(x, 5), 2);
  fb->Clear();
  const int steep = fb->Line(INT_MAX, INT_MIN, INT_MIN, INT_MAX, 2);
  EXPECT_EQ(steep, static_cast<int>(Lit().size()));
  fb->Clear();
  // A diagonal entering at the top-left corner keeps its pixels.
  EXPECT_EQ(fb->Line(-100, -100, 100, 100, 3), 101);
  for (int i = 0; i <= 100; ++i) EXPECT_EQ(fb->At(i, i), 3);
  fb->Clear();
  EXPECT_EQ(fb->Line(-50, -5, 700, -5, 3), 0);
  EXPECT_EQ(fb->Line(700, 10, 900, 400, 3), 0);

  // Circles and arcs around a corner keep the visible quarter.
  int touched = fb->Circle(0, 0, 10, 5);
  EXPECT_EQ(touched, static_cast<int>(Lit().size()));
  EXPECT_EQ(fb->At(10, 0), 5);
  EXPECT_EQ(fb->At(0, 10), 5);
  fb->Clear();
  touched = fb->Circle(639, 479, 10, 5);
  EXPECT_EQ(touched, static_cast<int>(Lit().size()));
  EXPECT_EQ(fb->At(629, 479), 5);
  fb->Clear();
  touched = fb->Arc(639, 0, 20, 90, 270, 6);
  EXPECT_EQ(touched, static_cast<int>(Lit().size()));
  EXPECT_EQ(fb->At(619, 0), 6);
  fb->Clear();
  EXPECT_EQ(fb->Circle(-1000, 200, 30, 5), 0);
  EXPECT_EQ(fb->Arc(INT_MAX, INT_MAX, 5, 0, 90, 5), 0);
  EXPECT_EQ(fb->Arc(INT_MAX - 2, 100, 5, 0, 90, 5), 0);  // its radii must not wrap round onto the screen
  EXPECT_EQ(fb->Circle(INT_MIN, 0, 100, 5), 0);
  EXPECT_TRUE(Lit().empty());

  // A fill of the empty screen stops only at its edges.
  EXPECT_EQ(fb->FloodFill(320, 240, 1, 15), kScreenWidth * kScreenHeight);
  EXPECT_EQ(fb->FloodFill(-1, 240, 2, 15), 0);
  EXPECT_EQ(fb->FloodFill(320, kScreenHeight, 2, 15), 0);
  EXPECT_EQ(CountColour(1), kScreenWidth * kScreenHeight);
}

TEST_F(FramebufferTest, MidpointCircleIsRoundSymmetricAndClosed) {
  const int touched = fb->Circle(15, 15, 14, 14);
  const Pixels circle = Lit();
  EXPECT_EQ(touched, static_cast<int>(circle.size()));
  int minX = 99, maxX = 0, minY = 99, maxY = 0;
  for (auto [x, y] : circle) {
    minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
    EXPECT_LE(std::abs(std::hypot(x - 15, y - 15) - 14), 0.5) << x << "," << y;
    for (auto [mx, my] : {std::pair{30 - x, y}, {x, 30 - y}, {y, x}}) EXPECT_TRUE(circle.count({mx, my}));
  }
  EXPECT_EQ(minX, 1);
  EXPECT_EQ(maxX, 29);
  EXPECT_EQ(minY, 1);
  EXPECT_EQ(maxY, 29);
  // A 4-connected fill inside does not get out.
  fb->FloodFill(15, 15, 14, 14);
  EXPECT_EQ(fb->At(0, 0), 0);
  EXPECT_EQ(fb->At(30, 15), 0);
  EXPECT_EQ(fb->At(1, 1), 0);
  EXPECT_EQ(fb->At(5, 15), 14);
  EXPECT_EQ(fb->Circle(100, 100, 0, 3), 1);
  EXPECT_EQ(fb->At(100, 100), 3);
  EXPECT_EQ(fb->Circle(200, 200, -4, 3), 0);
}

TEST_F(FramebufferTest, ArcRunsCounterclockwiseWithRadiiToItsEnds) {
  // Upper right quarter: angles 0 to 90 with y up the screen.
  const int touched = fb->Arc(100, 100, 10, 0, 90, 12);
  const Pixels quarter = Lit();
  EXPECT_EQ(touched, static_cast<int>(quarter.size()));
  for (int i = 0; i <= 10; ++i) {
    EXPECT_TRUE(quarter.count({100 + i, 100})) << "radius along +x, " << i;
    EXPECT_TRUE(quarter.count({100, 100 - i})) << "radius up, " << i;
  }
  for (auto [x, y] : quarter) {
    EXPECT_GE(x, 100);
    EXPECT_LE(y, 100);
  }
  EXPECT_TRUE(quarter.count({107, 93}));  // the arc's middle at 45 degrees

  // Wrapping through 0 degrees: the sector to the right of the centre.
  fb->Clear();
  fb->Arc(300, 200, 20, 330, 30, 12);
  for (auto [x, y] : Lit()) EXPECT_GE(x, 300);
  EXPECT_EQ(fb->At(320, 200), 12);
  EXPECT_EQ(fb->At(280, 200), 0);
  // The sector is closed: a fill inside stays in it.
  fb->FloodFill(310, 200, 12, 12);
  EXPECT_EQ(fb->At(315, 200), 12);
  EXPECT_EQ(fb->At(300, 215), 0);
  EXPECT_EQ(fb->At(290, 200), 0);

  // The larger part of the circle, the mouth left out on the right.
  fb->Clear();
  fb->Arc(300, 200, 14, 30, 330, 14);
  fb->FloodFill(295, 195, 14, 14);
  EXPECT_EQ(fb->At(310, 200), 0);
  EXPECT_EQ(fb->At(290, 200), 14);
  EXPECT_EQ(fb->At(330, 200), 0);
  EXPECT_EQ(fb->At(260, 200), 0);

  // Equal angles draw the whole circle; a bad angle draws nothing.
  fb->Clear();
  fb->Arc(100, 300, 10, 45, 45, 7);
  fb->FloodFill(100, 305, 7, 7);
  EXPECT_EQ(fb->At(100, 289), 0);
  EXPECT_EQ(fb->At(95, 295), 7);
  EXPECT_EQ(fb->Arc(100, 300, 10, NAN, 45, 7), 0);
}

TEST_F(FramebufferTest, FloodFillStaysInsideItsBorder) {
  Box(10, 10, 20, 18, 8);
  // A line of the fill colour inside does not stop the fill.
  fb->Line(11, 14, 19, 14, 7);
  EXPECT_EQ(fb->FloodFill(12, 12, 7, 8), 9 * 7);
  for (int y = 11; y <= 17; ++y) {
    for (int x = 11; x <= 19; ++x) EXPECT_EQ(fb->At(x, y), 7);
  }
  EXPECT_EQ(fb->At(9, 12), 0);
  EXPECT_EQ(fb->At(21, 12), 0);
  EXPECT_EQ(CountColour(7), 9 * 7);

  // A seed on the border does nothing.
  EXPECT_EQ(fb->FloodFill(10, 10, 3, 8), 0);
  EXPECT_EQ(fb->At(10, 10), 8);

  // A diagonal border, touching only at corners, still holds a 4-connected fill.
  fb->Clear();
  fb->Line(0, 10, 10, 0, 8);
  EXPECT_EQ(fb->FloodFill(0, 0, 2, 8), 55);
  EXPECT_EQ(fb->At(10, 10), 0);
  EXPECT_EQ(fb->At(5, 4), 2);

  // An irregular region: a U shape is filled all round its bend.
  fb->Clear();
  Box(100, 100, 130, 130, 8);
  fb->Line(110, 100, 110, 120, 8);
  fb->Line(120, 100, 120, 120, 8);
  fb->Line(110, 120, 120, 120, 8);
  fb->FloodFill(105, 105, 4, 8);
  EXPECT_EQ(fb->At(125, 105), 4);
  EXPECT_EQ(fb->At(115, 125), 4);
  EXPECT_EQ(fb->At(115, 110), 0);
}

TEST_F(FramebufferTest, ImagesCopyWholeBlocksAndExclusiveOrErases) {
  for (int i = 0; i < 30; ++i) fb->Line(40, 40 + i, 69, 40 + i, i % 16);
  fb->Plot(39, 40, 5);
  fb->Plot(70, 69, 5);
  const Image image = fb->Capture(40, 40);
  for (int y = 0; y < kImageSize; ++y) EXPECT_EQ(image.px[y][0], y % 16);

  fb->PutImage(40, 40, image, CopyMode::ExclusiveOr);
  for (int y = 40; y < 70; ++y) {
    for (int x = 40; x < 70; ++x) EXPECT_EQ(fb->At(x, y), 0);
  }
  EXPECT_EQ(fb->At(39, 40), 5);
  EXPECT_EQ(fb->At(70, 69), 5);

  // Replace writes black pixels too: nothing of what was there shows.
  fb->Line(200, 215, 229, 215, 11);
  fb->PutImage(200, 200, image, CopyMode::Replace);
  EXPECT_EQ(fb->Capture(200, 200).px[15][0], image.px[15][0]);
  for (int y = 0; y < kImageSize; ++y) {
    for (int x = 0; x < kImageSize; ++x) EXPECT_EQ(fb->At(200 + x, 200 + y), image.px[y][x]);
  }

  // Off-screen parts are clipped on copy and read as black on capture.
  fb->Clear();
  fb->PutImage(kScreenWidth - 10, kScreenHeight - 10, image, CopyMode::Replace);
  EXPECT_EQ(fb->At(kScreenWidth - 1, kScreenHeight - 1), image.px[9][9]);
  const Image corner = fb->Capture(kScreenWidth - 10, kScreenHeight - 10);
  EXPECT_EQ(corner.px[9][9], image.px[9][9]);
  EXPECT_EQ(corner.px[10][0], 0);
  EXPECT_EQ(corner.px[0][10], 0);
  fb->PutImage(-20, -25, image, CopyMode::ExclusiveOr);
  EXPECT_EQ(fb->At(0, 0), image.px[25][20]);
  fb->PutImage(INT_MAX, INT_MIN, image, CopyMode::Replace);
  const Image nowhere = fb->Capture(INT_MIN, INT_MAX);
  for (auto& row : nowhere.px) {
    for (auto pixel : row) EXPECT_EQ(pixel, 0);
  }
}

TEST_F(FramebufferTest, CharactersPaintTheirWholeCellOnBlack) {
  for (int y = 0; y < kScreenHeight; ++y) fb->Line(0, y, kScreenWidth - 1, y, 4);
  fb->DrawChar(2, 3, 'A', 14);  // cell at x 16 to 23, y 16 to 31
  for (int y = 0; y < kCharHeight; ++y) {
    for (int x = 0; x < kCharWidth; ++x) {
      const bool ink = (kFont8x16['A'][y] >> (7 - x)) & 1;
      EXPECT_EQ(fb->At(16 + x, 16 + y), ink ? 14 : 0) << x << "," << y;
    }
  }
  EXPECT_EQ(fb->At(15, 16), 4);
  EXPECT_EQ(fb->At(24, 16), 4);
  EXPECT_EQ(fb->At(16, 15), 4);
  EXPECT_EQ(fb->At(16, 32), 4);

  // The last cell of the 80 x 30 grid is the screen's corner; cells beyond
  // the grid are not drawn at all.
  fb->DrawChar(kTextRows, kTextColumns, ' ', 15);
  for (int y = 464; y < kScreenHeight; ++y) {
    for (int x = 632; x < kScreenWidth; ++x) EXPECT_EQ(fb->At(x, y), 0);
  }
  const int before = CountColour(4);
  fb->DrawChar(kTextRows + 1, 1, ' ', 15);
  fb->DrawChar(1, kTextColumns + 1, ' ', 15);
  fb->DrawChar(0, 0, ' ', 15);
  fb->DrawChar(INT_MIN, INT_MAX, ' ', 15);
  EXPECT_EQ(CountColour(4), before);
}

}  // namespace
