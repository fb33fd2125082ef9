// The sprite images: the shapes that the maze, the figures and the screens
// rely on, pixel for pixel where they are pinned down.
#include "core/sprites.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <set>

#include "sprites/build_sprites.h"
#include "test_support.h"

namespace {

// Image pixel (x, y), both counted from 1 as the images are drawn.
int Px(const Image& image, int x, int y) { return image.px[y - 1][x - 1]; }

Image Transformed(const Image& image, const std::function<std::pair<int, int>(int, int)>& source) {
  Image out;
  for (int y = 1; y <= kImageSize; ++y) {
    for (int x = 1; x <= kImageSize; ++x) {
      auto [sx, sy] = source(x, y);
      out.px[y - 1][x - 1] = static_cast<std::uint8_t>(Px(image, sx, sy));
    }
  }
  return out;
}
Image MirrorX(const Image& i) {
  return Transformed(i, [](int x, int y) { return std::pair{31 - x, y}; });
}
Image MirrorY(const Image& i) {
  return Transformed(i, [](int x, int y) { return std::pair{x, 31 - y}; });
}
Image Transpose(const Image& i) {
  return Transformed(i, [](int x, int y) { return std::pair{y, x}; });
}

// Compares an image with the expected colour of every pixel, reporting the
// first few differences by position.
void ExpectImage(const Image& image, const std::function<int(int, int)>& expected, const char* name) {
  int faults = 0;
  for (int y = 1; y <= kImageSize && faults < 8; ++y) {
    for (int x = 1; x <= kImageSize && faults < 8; ++x) {
      if (Px(image, x, y) != expected(x, y)) {
        ++faults;
        ADD_FAILURE() << name << " at (" << x << ", " << y << "): " << Px(image, x, y) << ", expected "
                      << expected(x, y);
      }
    }
  }
}

void ExpectSame(const Image& a, const Image& b, const char* name) {
  ExpectImage(
      a, [&](int x, int y) { return Px(b, x, y); }, name);
}

// Colour across the wall band at position 1 to 30.
int Across(int p) {
  if (p == 6 || p == 25) return 8;
  if ((p >= 7 && p <= 10) || (p >= 21 && p <= 24)) return 7;
  if (p >= 11 && p <= 20) return 8;
  return 0;
}

struct Extent {
  int minX = 99, maxX = 0, minY = 99, maxY = 0;
};
Extent ExtentOf(const Image& image) {
  Extent e;
  for (int y = 1; y <= kImageSize; ++y) {
    for (int x = 1; x <= kImageSize; ++x) {
      if (Px(image, x, y) == 0) continue;
      e.minX = std::min(e.minX, x), e.maxX = std::max(e.maxX, x);
      e.minY = std::min(e.minY, y), e.maxY = std::max(e.maxY, y);
    }
  }
  return e;
}
std::set<int> ColoursOf(const Image& image) {
  std::set<int> colours;
  for (auto& row : image.px) {
    for (auto pixel : row) colours.insert(pixel);
  }
  return colours;
}

class SpritesTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    BuildSprites();
  }
  const Sprites& s = *game.sprites;
};

TEST_F(SpritesTest, StraightWallsCarryTheBandCrossSection) {
  ExpectImage(
      s.wallImage[5], [](int x, int) { return Across(x); }, "wall 5");
  ExpectImage(
      s.wallImage[6], [](int, int y) { return Across(y); }, "wall 6");
}

TEST_F(SpritesTest, WallEndIsClosedWithRimAndMitresAlongItsEdge) {
  auto end = [](int x, int y) {
    if (x <= 10) return Across(y);
    if (x == 15) return y >= 6 && y <= 25 ? 8 : 0;
    if (x > 15 || y < 6 || y > 25) return 0;
    // x 11 to 14: the rim turns along the closing edge, cut by the mitres.
    if (y == 6 || y == 25) return 8;
    if (x + y == 21 || y - x == 10) return 8;
    return 7;
  };
  ExpectImage(s.wallImage[7], end, "wall 7");
  EXPECT_EQ(Px(s.wallImage[7], 10, 15), 8);  // the core ends at x = 10
  EXPECT_EQ(Px(s.wallImage[7], 11, 15), 7);
  for (auto [x, y] : {std::pair{11, 10}, {14, 7}, {11, 21}, {14, 24}}) EXPECT_EQ(Px(s.wallImage[7], x, y), 8);
  ExpectSame(s.wallImage[8], MirrorX(s.wallImage[7]), "wall 8");
  ExpectSame(s.wallImage[9], Transpose(s.wallImage[7]), "wall 9");
  ExpectSame(s.wallImage[0], MirrorY(Transpose(s.wallImage[7])), "wall 0");
  EXPECT_EQ(Px(s.wallImage[8], 16, 15), 8);
  EXPECT_EQ(Px(s.wallImage[9], 15, 15), 8);
  EXPECT_EQ(Px(s.wallImage[0], 15, 16), 8);
}

TEST_F(SpritesTest, CornerTurnsWithOutlinesRimsAndMitres) {
  auto corner = [](int x, int y) {
    if (x < 6 || y < 6 || (x > 25 && y > 25)) return 0;
    const bool outline = (y == 6 || x == 6) || (y == 25 && x >= 25) || (x == 25 && y >= 25);
    const bool mitre = x == y && ((x >= 7 && x <= 10) || (x >= 21 && x <= 24));
    const bool core = (y >= 11 && y <= 20 && x >= 11) || (x >= 11 && x <= 20 && y >= 11);
    return outline || mitre || core ? 8 : 7;
  };
  ExpectImage(s.wallImage[1], corner, "wall 1");
  ExpectSame(s.wallImage[2], MirrorX(s.wallImage[1]), "wall 2");
  ExpectSame(s.wallImage[3], MirrorY(s.wallImage[1]), "wall 3");
  ExpectSame(s.wallImage[4], MirrorY(MirrorX(s.wallImage[1])), "wall 4");
  // The joined sides of each corner meet a straight wall seamlessly.
  for (int p = 1; p <= 30; ++p) {
    EXPECT_EQ(Px(s.wallImage[1], 30, p), Across(p));  // right
    EXPECT_EQ(Px(s.wallImage[1], p, 30), Across(p));  // down
    EXPECT_EQ(Px(s.wallImage[2], 1, p), Across(p));   // left
    EXPECT_EQ(Px(s.wallImage[3], p, 1), Across(p));   // up
    EXPECT_EQ(Px(s.wallImage[4], 1, p), Across(p));
    EXPECT_EQ(Px(s.wallImage[4], p, 1), Across(p));
  }
}

TEST_F(SpritesTest, DotIsADiamondOfTheGivenRowWidthsAndBlinksBySwappingSides) {
  const int upperWidths[] = {2, 2, 4, 4, 6, 6, 8, 8, 10, 10, 12, 12, 14, 16};
  auto width = [&](int y) {
    if (y >= 2 && y <= 15) return upperWidths[y - 2];
    if (y >= 16 && y <= 29) return upperWidths[29 - y];
    return 0;
  };
  auto dot = [&](bool blink) {
    return [&, blink](int x, int y) {
      const int half = width(y) / 2;
      if (x < 16 - half || x > 15 + half) return 0;
      const bool left = (x <= 15) != blink;
      if (y <= 15) return left ? 1 : 3;
      return left ? 9 : 11;
    };
  };
  ExpectImage(s.dotImage, dot(false), "dot");
  ExpectImage(s.dotBlinkImage, dot(true), "dot blink");
  const Extent e = ExtentOf(s.dotImage);
  EXPECT_EQ(e.maxY - e.minY + 1, 28);
  EXPECT_EQ(e.maxX - e.minX + 1, 16);
}

struct Pose {
  const char* name;
  Image Sprites::*open;
  Image Sprites::*shut;
  double mouthFrom, mouthTo;  // the sector left out, counterclockwise
  int eyeX, eyeY;
  int slitX1, slitY1, slitX2, slitY2;  // the two-pixel slit's rectangle
};

const Pose kPoses[] = {
    {"right", &Sprites::playerRightImage, &Sprites::playerRightStepImage, 332.37, 29.66, 17, 7, 15, 14, 29,
     15},
    {"up", &Sprites::playerUpImage, &Sprites::playerUpStepImage, 54.46, 134.67, 6, 10, 14, 1, 15, 15},
    {"down", &Sprites::playerDownImage, &Sprites::playerDownStepImage, 236.84, 299.87, 6, 15, 14, 15, 15, 30},
    {"left", &Sprites::playerLeftImage, &Sprites::playerLeftStepImage, 144.20, 224.42, 11, 6, 1, 14, 15, 15},
};

// Degrees counterclockwise from +x, y up the screen, and the distance from
// the disc's centre (15, 15).
double AngleAt(int x, int y) {
  const double a = std::atan2(15.0 - y, x - 15.0) * 180.0 / std::numbers::pi;
  return a < 0 ? a + 360 : a;
}
double DistanceAt(int x, int y) { return std::hypot(x - 15.0, y - 15.0); }
double SweepFrom(double from, double angle) { return std::fmod(angle - from + 720.0, 360.0); }

TEST_F(SpritesTest, PlayerDiscsOpenTheirMouthsTowardsTheirFacing) {
  for (const Pose& pose : kPoses) {
    SCOPED_TRACE(pose.name);
    const Image& open = s.*pose.open;
    EXPECT_EQ(ColoursOf(open), (std::set<int>{0, 14, 15}));
    const double mouth = SweepFrom(pose.mouthFrom, pose.mouthTo);
    for (int y = 1; y <= 30; ++y) {
      for (int x = 1; x <= 30; ++x) {
        const double d = DistanceAt(x, y);
        const int colour = Px(open, x, y);
        if (d > 14.5) {
          EXPECT_EQ(colour, 0) << x << "," << y;
          continue;
        }
        if (d < 2.5 || d > 13.2) continue;  // the centre and the rasterised rim
        const double into = SweepFrom(pose.mouthFrom, AngleAt(x, y));
        const double margin = 6.0;  // degrees off the mouth's edges
        if (into > margin && into < mouth - margin) {
          EXPECT_EQ(colour, 0) << "mouth " << x << "," << y;
        } else if (into > mouth + margin && into < 360 - margin) {
          EXPECT_NE(colour, 0) << "body " << x << "," << y;
        }
      }
    }
    // The eye: exactly its 3 x 3 white pixels.
    int white = 0;
    for (int y = 1; y <= 30; ++y) {
      for (int x = 1; x <= 30; ++x) white += Px(open, x, y) == 15;
    }
    EXPECT_EQ(white, 9);
    for (int dy = 0; dy < 3; ++dy) {
      for (int dx = 0; dx < 3; ++dx) {
        EXPECT_EQ(Px(open, pose.eyeX + dx, pose.eyeY + dy), 15);
        EXPECT_EQ(Px(s.*pose.shut, pose.eyeX + dx, pose.eyeY + dy), 15);
      }
    }
  }
  // The stated directions, pixel by pixel at the facing edge.
  EXPECT_EQ(Px(s.playerRightImage, 27, 15), 0);
  EXPECT_EQ(Px(s.playerRightImage, 3, 15), 14);
  EXPECT_EQ(Px(s.playerUpImage, 15, 3), 0);
  EXPECT_EQ(Px(s.playerUpImage, 15, 27), 14);
  EXPECT_EQ(Px(s.playerDownImage, 15, 27), 0);
  EXPECT_EQ(Px(s.playerLeftImage, 3, 15), 0);
}

TEST_F(SpritesTest, ShutMouthIsAFullDiscWithATwoPixelSlit) {
  for (const Pose& pose : kPoses) {
    SCOPED_TRACE(pose.name);
    const Image& shut = s.*pose.shut;
    const Extent e = ExtentOf(shut);
    EXPECT_EQ(e.minX, 1);
    EXPECT_EQ(e.maxX, 29);
    EXPECT_EQ(e.minY, 1);
    EXPECT_EQ(e.maxY, 29);
    for (int y = 1; y <= 30; ++y) {
      for (int x = 1; x <= 30; ++x) {
        const bool slit = x >= pose.slitX1 && x <= pose.slitX2 && y >= pose.slitY1 && y <= pose.slitY2;
        const double d = DistanceAt(x, y);
        if (slit) {
          EXPECT_EQ(Px(shut, x, y), 0) << "slit " << x << "," << y;
        } else if (d <= 13.2) {
          EXPECT_NE(Px(shut, x, y), 0) << "disc " << x << "," << y;
        } else if (d > 14.5) {
          EXPECT_EQ(Px(shut, x, y), 0) << "outside " << x << "," << y;
        }
      }
    }
  }
}

TEST_F(SpritesTest, GhostStartIsThreeRingsAroundABlackCentre) {
  ExpectImage(
      s.ghostStartImage,
      [](int x, int y) {
        const int inset = std::min({x - 1, y - 1, 30 - x, 30 - y});
        const int rings[] = {15, 15, 7, 7, 8, 8};
        return inset < 6 ? rings[inset] : 0;
      },
      "ghost start");
  for (int p = 7; p <= 24; ++p) {
    EXPECT_EQ(Px(s.ghostStartImage, p, p), 0);
    EXPECT_EQ(Px(s.ghostStartImage, 31 - p, p), 0);
  }
}

TEST_F(SpritesTest, PixelPicturesKeepToTheirExtentsAndColours) {
  struct Case {
    const char* name;
    Image Sprites::*image;
    Extent extent;
    std::set<int> colours;  // black included
  };
  const Case cases[] = {
      {"ghost", &Sprites::ghostImage, {6, 24, 2, 27}, {0, 5, 13, 7}},
      {"edible ghost", &Sprites::edibleGhostImage, {2, 29, 4, 25}, {0, 5, 13}},
      {"blood stain", &Sprites::bloodStainImage, {1, 29, 2, 28}, {0, 4, 12}},
      {"blood splat", &Sprites::bloodSplatImage, {1, 30, 1, 30}, {0, 4, 12, 14}},
      {"power pill", &Sprites::powerPillImage, {1, 30, 4, 25}, {0, 4, 14}},
      {"block", &Sprites::blockImage, {1, 30, 1, 30}, {0, 4, 6, 12, 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Image& image = s.*c.image;
    const Extent e = ExtentOf(image);
    EXPECT_EQ(e.minX, c.extent.minX);
    EXPECT_EQ(e.maxX, c.extent.maxX);
    EXPECT_EQ(e.minY, c.extent.minY);
    EXPECT_EQ(e.maxY, c.extent.maxY);
    EXPECT_EQ(ColoursOf(image), c.colours);
  }
  // The ghost's eyes: magenta rings of light grey around black centres in
  // rows 6 to 10, side by side.
  for (int x : {11, 19}) {
    EXPECT_EQ(Px(s.ghostImage, x, 8), 0);
    EXPECT_EQ(Px(s.ghostImage, x - 1, 8), 7);
    EXPECT_EQ(Px(s.ghostImage, x, 6), 5);
  }
  // The edible ghost's rim is two pixels of light magenta around a magenta face.
  EXPECT_EQ(Px(s.edibleGhostImage, 2, 15), 13);
  EXPECT_EQ(Px(s.edibleGhostImage, 3, 15), 13);
  EXPECT_EQ(Px(s.edibleGhostImage, 5, 15), 5);
  // The block's body is brown inside its red rim.
  EXPECT_EQ(Px(s.blockImage, 1, 15), 4);
  EXPECT_EQ(Px(s.blockImage, 15, 1), 4);
  EXPECT_EQ(Px(s.blockImage, 1, 1), 0);
}

TEST_F(SpritesTest, PowerPillShieldIsBroadAtTheTopAndNarrowsToAPoint) {
  // Pixels of the shield (red or yellow) in image row y.
  auto width = [&](int y) {
    int count = 0;
    for (int x = 1; x <= kImageSize; ++x) count += Px(s.powerPillImage, x, y) != 0;
    return count;
  };
  int broadest = 0;
  for (int y = 4; y <= 13; ++y) broadest = std::max(broadest, width(y));
  EXPECT_EQ(broadest, kImageSize);
  // The broad part ends with row 13: from row 14 every row is narrower than
  // the one above it, down to the point in row 25.
  for (int y = 14; y <= 25; ++y) EXPECT_LT(width(y), width(y - 1)) << "row " << y;
  EXPECT_LE(width(25), 2);
  EXPECT_GT(width(25), 0);
}

TEST_F(SpritesTest, BlankIsBlackAndTheScreenIsClearAfterwards) {
  ExpectImage(
      s.blankImage, [](int, int) { return 0; }, "blank");
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) ASSERT_EQ(PixelAt(x, y), 0) << x << "," << y;
  }
  EXPECT_GT(platform.NowUs(), 0);  // drawn on the machine, which costs time
}

TEST_F(SpritesTest, CopiedImagesReplaceWhateverTheCellShowed) {
  // A figure over a dot hides it entirely; the blank image erases a wall.
  platform.PutImage(31, 31, s.dotImage);
  platform.PutImage(31, 31, s.playerRightImage);
  platform.PutImage(61, 31, s.wallImage[1]);
  platform.PutImage(61, 31, s.blankImage);
  for (int y = 1; y <= 30; ++y) {
    for (int x = 1; x <= 30; ++x) {
      EXPECT_EQ(PixelAt(30 + x, 30 + y), Px(s.playerRightImage, x, y));
      EXPECT_EQ(PixelAt(60 + x, 30 + y), 0);
    }
  }
}

}  // namespace
