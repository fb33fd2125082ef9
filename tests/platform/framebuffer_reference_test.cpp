// The fast image copy and flood fill against the straightforward ones they
// replaced, kept here as the reference: the same pixels, byte for byte, and
// the same count of touched pixels, on every sprite and on random images and
// scenes. Also: the band of changed rows holds every row a primitive changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/sprites.h"
#include "platform/framebuffer.h"
#include "sprites/build_sprites.h"
#include "test_support.h"

namespace {

using Pixels = std::uint8_t[kScreenHeight][kScreenWidth];
using Coord = std::int64_t;

bool OnScreen(Coord x, Coord y) { return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight; }

// The reference image copy: every pixel bounds-checked, masked and copied on
// its own.
void ReferencePutImage(Pixels& pixels, int left, int top, const Image& image, CopyMode mode) {
  for (int row = 0; row < kImageSize; ++row) {
    for (int col = 0; col < kImageSize; ++col) {
      const Coord x = Coord{left} + col, y = Coord{top} + row;
      if (!OnScreen(x, y)) continue;
      const std::uint8_t colour = image.px[row][col] & 0x0F;
      pixels[y][x] =
          mode == CopyMode::ExclusiveOr ? static_cast<std::uint8_t>(pixels[y][x] ^ colour) : colour;
    }
  }
}

// The reference flood fill: a visited map of the whole screen.
int ReferenceFloodFill(Pixels& pixels, int x, int y, int fillColour, int borderColour) {
  const std::uint8_t fill = fillColour & 0x0F;
  const std::uint8_t border = borderColour & 0x0F;
  if (!OnScreen(x, y) || pixels[y][x] == border) return 0;
  std::vector<std::uint8_t> visited(static_cast<std::size_t>(kScreenWidth) * kScreenHeight, 0);
  auto open = [&](int px, int py) { return pixels[py][px] != border && !visited[py * kScreenWidth + px]; };
  struct Seed {
    int x, y;
  };
  std::vector<Seed> seeds{{x, y}};
  int touched = 0;
  while (!seeds.empty()) {
    const Seed seed = seeds.back();
    seeds.pop_back();
    if (!open(seed.x, seed.y)) continue;
    int left = seed.x, right = seed.x;
    while (left > 0 && open(left - 1, seed.y)) --left;
    while (right < kScreenWidth - 1 && open(right + 1, seed.y)) ++right;
    for (int px = left; px <= right; ++px) {
      pixels[seed.y][px] = fill;
      visited[seed.y * kScreenWidth + px] = 1;
    }
    touched += right - left + 1;
    for (int py : {seed.y - 1, seed.y + 1}) {
      if (py < 0 || py >= kScreenHeight) continue;
      for (int px = left; px <= right; ++px) {
        if (open(px, py) && (px == left || !open(px - 1, py))) seeds.push_back({px, py});
      }
    }
  }
  return touched;
}

class FramebufferReferenceTest : public GameTest {
 protected:
  // Random colours on both screens alike.
  void Scatter(int colours) {
    std::uniform_int_distribution<int> colour(0, colours - 1);
    for (auto& row : fb->pixels) {
      for (auto& pixel : row) pixel = static_cast<std::uint8_t>(colour(random));
    }
    std::memcpy(*reference, fb->pixels, sizeof fb->pixels);
  }
  // The first pixel of rows first to last (exclusive, held to the screen)
  // where the two screens differ, or "" when none does.
  std::string FirstDifference(Coord first = 0, Coord last = kScreenHeight) const {
    first = std::max<Coord>(first, 0), last = std::min<Coord>(last, kScreenHeight);
    for (Coord y = first; y < last; ++y) {
      if (std::memcmp(fb->pixels[y], (*reference)[y], kScreenWidth) == 0) continue;
      for (int x = 0; x < kScreenWidth; ++x) {
        if (fb->pixels[y][x] != (*reference)[y][x]) {
          return "at (" + std::to_string(x) + ", " + std::to_string(y) +
                 "): " + std::to_string(fb->pixels[y][x]) + ", reference " +
                 std::to_string((*reference)[y][x]);
        }
      }
    }
    return "";
  }
  // One copy on both screens, compared on its rows and the rows next to them
  // (the callers compare the whole screens now and then).
  void ExpectSameImageCopy(int left, int top, const Image& image, CopyMode mode) {
    fb->PutImage(left, top, image, mode);
    ReferencePutImage(*reference, left, top, image, mode);
    ASSERT_EQ(FirstDifference(Coord{top} - 1, Coord{top} + kImageSize + 1), "")
        << "image at " << left << ", " << top;
  }

  std::unique_ptr<Framebuffer> fb = std::make_unique<Framebuffer>();
  std::unique_ptr<Framebuffer> referenceScreen = std::make_unique<Framebuffer>();
  Pixels* reference = &referenceScreen->pixels;
  std::mt19937 random{17};
};

// Places where an image lies wholly, partly or not at all on the screen.
constexpr int kPlaces[] = {INT_MIN, -31, -30, -29, -17, -1,  0,   1,   8,   305,
                           449,     450, 451, 609, 610, 611, 633, 639, 640, INT_MAX};

TEST_F(FramebufferReferenceTest, EverySpriteCopiesAsTheReferenceCopiesIt) {
  BuildSprites();
  const Sprites& s = *game.sprites;
  std::vector<const Image*> sprites;
  for (const Image& wall : s.wallImage) sprites.push_back(&wall);
  for (const Image* image :
       {&s.playerRightImage, &s.playerRightStepImage, &s.playerUpImage, &s.playerUpStepImage,
        &s.playerDownImage, &s.playerDownStepImage, &s.playerLeftImage, &s.playerLeftStepImage, &s.dotImage,
        &s.dotBlinkImage, &s.ghostImage, &s.ghostStartImage, &s.bloodStainImage, &s.powerPillImage,
        &s.edibleGhostImage, &s.bloodSplatImage, &s.blockImage, &s.blankImage})
    sprites.push_back(image);
  ASSERT_EQ(sprites.size(), 28u);
  Scatter(16);
  for (const Image* sprite : sprites) {
    for (CopyMode mode : {CopyMode::Replace, CopyMode::ExclusiveOr}) {
      for (int left : kPlaces) {
        for (int top : kPlaces) ASSERT_NO_FATAL_FAILURE(ExpectSameImageCopy(left, top, *sprite, mode));
      }
      ASSERT_EQ(FirstDifference(), "");
    }
  }
}

TEST_F(FramebufferReferenceTest, RandomImagesOfAnyBytesCopyAsTheReferenceCopiesThem) {
  Scatter(16);
  std::uniform_int_distribution<int> byte(0, 255), place(-40, 680), pick(0, 19), mode(0, 1);
  for (int i = 0; i < 3000; ++i) {
    Image image;
    for (auto& row : image.px) {
      for (auto& pixel : row) pixel = static_cast<std::uint8_t>(byte(random));
    }
    // Mostly anywhere near the screen, now and then at one of the edge places.
    const int left = i % 4 == 0 ? kPlaces[pick(random)] : place(random);
    const int top = i % 4 == 1 ? kPlaces[pick(random)] : place(random) * 3 / 4;
    ASSERT_NO_FATAL_FAILURE(
        ExpectSameImageCopy(left, top, image, mode(random) ? CopyMode::ExclusiveOr : CopyMode::Replace));
    if (i % 100 == 0) {
      ASSERT_EQ(FirstDifference(), "");
    }
  }
  EXPECT_EQ(FirstDifference(), "");
}

TEST_F(FramebufferReferenceTest, FloodFillsFillAndCountAsTheReferenceDoes) {
  std::uniform_int_distribution<int> x(-5, kScreenWidth + 4), y(-5, kScreenHeight + 4), radius(1, 200),
      colour(0, 15), shapes(0, 40);
  for (int scene = 0; scene < 24; ++scene) {
    // Noise of a few colours (some pixels already in the fill colour), then
    // outlines in one colour that the fills stop at, or leak through.
    Scatter(scene % 3 == 0 ? 16 : 3);
    const int border = colour(random);
    for (int shape = shapes(random); shape > 0; --shape) {
      if (shape % 2) {
        fb->Circle(x(random), y(random), radius(random), border);
      } else {
        fb->Line(x(random), y(random), x(random), y(random), border);
      }
    }
    std::memcpy(*reference, fb->pixels, sizeof fb->pixels);
    for (int fill = 0; fill < 3; ++fill) {
      const int seedX = x(random), seedY = y(random), fillColour = colour(random);
      const int borderColour = fill == 2 ? colour(random) : border;
      SCOPED_TRACE(::testing::Message() << "scene " << scene << ", fill from " << seedX << ", " << seedY);
      ASSERT_EQ(fb->FloodFill(seedX, seedY, fillColour, borderColour),
                ReferenceFloodFill(*reference, seedX, seedY, fillColour, borderColour));
      ASSERT_EQ(FirstDifference(), "");
    }
  }
}

TEST_F(FramebufferReferenceTest, TheChangedBandHoldsEveryRowAPrimitiveChanged) {
  const RowBand first = fb->ChangedRows();  // a new screen is shown whole
  EXPECT_EQ(first.first, 0);
  EXPECT_EQ(first.last, kScreenHeight);
  Scatter(16);
  fb->TakeChangedRows();
  EXPECT_TRUE(fb->ChangedRows().Empty());
  std::uniform_int_distribution<int> x(-50, kScreenWidth + 50), y(-50, kScreenHeight + 50), colour(0, 15),
      kind(0, 7), radius(0, 60), angle(0, 360);
  Image image;
  for (auto& row : image.px) {
    for (auto& pixel : row) pixel = static_cast<std::uint8_t>(colour(random));
  }
  for (int i = 0; i < 800; ++i) {
    std::memcpy(*reference, fb->pixels, sizeof fb->pixels);
    const int what = kind(random);
    switch (what) {
      case 0: fb->Plot(x(random), y(random), colour(random)); break;
      case 1: fb->Line(x(random), y(random), x(random), y(random), colour(random)); break;
      case 2: fb->Circle(x(random), y(random), radius(random), colour(random)); break;
      case 3:
        fb->Arc(x(random), y(random), radius(random), angle(random), angle(random), colour(random));
        break;
      case 4: fb->FloodFill(x(random), y(random), colour(random), colour(random)); break;
      case 5: fb->PutImage(x(random), y(random), image, CopyMode::ExclusiveOr); break;
      case 6: fb->DrawChar(y(random) / 16, x(random) / 8, 'A' + i % 26, colour(random)); break;
      default: fb->PutImage(x(random), y(random), image, CopyMode::Replace); break;
    }
    const RowBand band = fb->TakeChangedRows();
    for (int row = 0; row < kScreenHeight; ++row) {
      if (std::memcmp(fb->pixels[row], (*reference)[row], kScreenWidth) == 0) continue;
      ASSERT_TRUE(row >= band.first && row < band.last) << "primitive " << what << " changed row " << row
                                                        << " outside " << band.first << " to " << band.last;
    }
  }
  fb->Clear();
  const RowBand all = fb->TakeChangedRows();
  EXPECT_EQ(all.first, 0);
  EXPECT_EQ(all.last, kScreenHeight);
}

}  // namespace
