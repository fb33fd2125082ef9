// The desktop icon made from the title picture: a transparent surround,
// palette colours, and an even scaling to sizes that are no multiple of 50.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "core/game_state.h"
#include "flow/picture_file.h"
#include "icon_image.h"
#include "platform/framebuffer.h"

namespace {

constexpr int kFrameColour = 1;  // blue
constexpr int kDotColour = 14;   // yellow
constexpr int kFrameFirst = 2;   // picture pixels: the frame's outer edge, 2 to 47
constexpr int kFrameLast = 47;
constexpr int kFrameWidth = 3;  // picture pixels
constexpr int kDot = 25;        // picture pixel of the one dot inside

using Rgba = std::array<int, 4>;

// A 50 x 50 picture, 0-based (x, y): black, a frame 3 pixels wide, a dot inside.
int FixtureColour(int x, int y) {
  if (x == kDot && y == kDot) return kDotColour;
  auto inside = [](int v, int margin) { return v >= kFrameFirst + margin && v <= kFrameLast - margin; };
  const bool onFrame = inside(x, 0) && inside(y, 0) && !(inside(x, kFrameWidth) && inside(y, kFrameWidth));
  return onFrame ? kFrameColour : 0;
}

// The picture file's text: column after column, each from the top.
void ReadFixturePicture() {
  std::string text;
  for (int k = 0; k < kPictureSize * kPictureSize; ++k) {
    text += std::to_string(FixtureColour(k / kPictureSize, k % kPictureSize)) + ",";
  }
  ASSERT_TRUE(ParsePicture(text));
}

Rgba At(const IconImage& icon, int x, int y) {
  const std::uint8_t* p = &icon.rgba[(static_cast<std::size_t>(y) * icon.size + x) * kIconChannels];
  return {p[0], p[1], p[2], p[3]};
}

Rgba Opaque(int colour) {
  const std::uint32_t rgb = kVgaPalette[colour];
  return {int(rgb >> 16 & 0xFF), int(rgb >> 8 & 0xFF), int(rgb & 0xFF), 255};
}

constexpr Rgba kClear = {0, 0, 0, 0};

TEST(IconTest, SurroundIsTransparentAndBlackInsideTheFrameStays) {
  ReadFixturePicture();
  const IconImage icon = MakeIcon(kPictureSize);
  ASSERT_EQ(icon.size, kPictureSize);
  EXPECT_EQ(At(icon, 0, 0), kClear);
  EXPECT_EQ(At(icon, 1, 30), kClear);
  EXPECT_EQ(At(icon, 49, 49), kClear);
  EXPECT_EQ(At(icon, kFrameFirst, 30), Opaque(kFrameColour));
  EXPECT_EQ(At(icon, 30, kFrameLast), Opaque(kFrameColour));
  EXPECT_EQ(At(icon, 10, 10), Opaque(0));
  EXPECT_EQ(At(icon, kDot, kDot), Opaque(kDotColour));
}

TEST(IconTest, WholeMultipleRepeatsEveryPicturePixel) {
  ReadFixturePicture();
  const IconImage icon = MakeIcon(2 * kPictureSize);
  for (int dx : {0, 1}) {
    for (int dy : {0, 1}) {
      EXPECT_EQ(At(icon, 2 * kDot + dx, 2 * kDot + dy), Opaque(kDotColour));
      EXPECT_EQ(At(icon, 2 * kFrameFirst + dx, 60 + dy), Opaque(kFrameColour));
      EXPECT_EQ(At(icon, 2 + dx, 60 + dy), kClear);
    }
  }
}

// At 32, 64 and 128 pixels the icon covers as much as the picture does, and
// the frame's outer edge, partly transparent, keeps the frame's own colour
// rather than being darkened by the clear surround.
TEST(IconTest, OtherSizesKeepCoverageAndEdgeColour) {
  ReadFixturePicture();
  const double shown =
      double((kFrameLast - kFrameFirst + 1) * (kFrameLast - kFrameFirst + 1)) / (kPictureSize * kPictureSize);
  for (int size : {32, 64, 128}) {
    SCOPED_TRACE(size);
    const IconImage icon = MakeIcon(size);
    double alpha = 0;
    int edgePixels = 0;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const Rgba p = At(icon, x, y);
        alpha += p[3] / 255.0;
        if (p[3] > 0 && p[3] < 255 && x > size / 4 && x < size * 3 / 4) {
          ++edgePixels;
          const Rgba frame = Opaque(kFrameColour);
          EXPECT_EQ((Rgba{p[0], p[1], p[2], 255}), frame) << "at " << x << "," << y;
        }
      }
    }
    EXPECT_NEAR(alpha / (size * size), shown, 0.005);
    EXPECT_GT(edgePixels, 0);
  }
}

}  // namespace
