#include "icon_image.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <utility>

#include "core/game_state.h"
#include "flow/picture_file.h"
#include "platform/framebuffer.h"
#include "platform/palette.h"

namespace {

constexpr double kOpaque = 255;  // alpha of a picture pixel that is shown

// A picture pixel in premultiplied RGBA, 0 to 255 each.
struct Pixel {
  double r = 0, g = 0, b = 0, a = 0;
};
using Picture = std::array<std::array<Pixel, kPictureSize>, kPictureSize>;  // [y][x]
using Colours = int[kPictureSize][kPictureSize];                            // palette indices, [y][x]
using Marks = bool[kPictureSize][kPictureSize];                             // [y][x]

// Marks the black pixels that are joined to the picture's edge through other
// black pixels (left, right, up, down).
void MarkSurround(const Colours& colour, Marks& surround) {
  std::vector<std::pair<int, int>> pending;
  for (int i = 0; i < kPictureSize; ++i) {
    pending.insert(pending.end(), {{i, 0}, {i, kPictureSize - 1}, {0, i}, {kPictureSize - 1, i}});
  }
  while (!pending.empty()) {
    const auto [x, y] = pending.back();
    pending.pop_back();
    if (x < 0 || y < 0 || x >= kPictureSize || y >= kPictureSize) continue;
    if (surround[y][x] || colour[y][x] != kBlack) continue;
    surround[y][x] = true;
    pending.insert(pending.end(), {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}});
  }
}

// game.files.picture (indexed from 1) in palette colours, the surround clear.
Picture ColouredPicture() {
  Colours colour;
  for (int y = 0; y < kPictureSize; ++y) {
    for (int x = 0; x < kPictureSize; ++x) colour[y][x] = PictureColour(game.files.picture[y + 1][x + 1]);
  }
  Marks surround = {};
  MarkSurround(colour, surround);
  Picture picture;
  for (int y = 0; y < kPictureSize; ++y) {
    for (int x = 0; x < kPictureSize; ++x) {
      if (surround[y][x]) continue;  // stays transparent
      const std::uint32_t rgb = kVgaPalette[colour[y][x]];
      picture[y][x] = {double(rgb >> 16 & 0xFF), double(rgb >> 8 & 0xFF), double(rgb & 0xFF), kOpaque};
    }
  }
  return picture;
}

// The share of icon pixel i (of size across) that picture pixel p covers.
double Overlap(int i, int size, int p) {
  const double from = double(i) * kPictureSize / size;
  const double to = double(i + 1) * kPictureSize / size;
  const double covered = std::min(to, p + 1.0) - std::max(from, double(p));
  return covered > 0 ? covered / (to - from) : 0;
}

Pixel AreaAverage(const Picture& picture, int size, int x, int y) {
  Pixel sum;
  for (int py = 0; py < kPictureSize; ++py) {
    const double wy = Overlap(y, size, py);
    if (wy == 0) continue;
    for (int px = 0; px < kPictureSize; ++px) {
      const double w = wy * Overlap(x, size, px);
      const Pixel& p = picture[py][px];
      sum.r += w * p.r, sum.g += w * p.g, sum.b += w * p.b, sum.a += w * p.a;
    }
  }
  return sum;
}

std::uint8_t Byte(double value) { return static_cast<std::uint8_t>(std::clamp(value + 0.5, 0.0, kOpaque)); }

}  // namespace

IconImage MakeIcon(int size) {
  const Picture picture = ColouredPicture();
  IconImage icon{size, std::vector<std::uint8_t>(static_cast<std::size_t>(size) * size * kIconChannels)};
  std::uint8_t* out = icon.rgba.data();
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const Pixel sum = AreaAverage(picture, size, x, y);
      // Back from premultiplied alpha, so that the transparent surround does
      // not darken the frame's edge.
      const double unmultiply = sum.a > 0 ? kOpaque / sum.a : 0;
      *out++ = Byte(sum.r * unmultiply);
      *out++ = Byte(sum.g * unmultiply);
      *out++ = Byte(sum.b * unmultiply);
      *out++ = Byte(sum.a);
    }
  }
  return icon;
}

bool WriteIconPng(const IconImage& icon, const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(icon.size);
  image.height = static_cast<png_uint_32>(icon.size);
  image.format = PNG_FORMAT_RGBA;
  const bool written = png_image_write_to_file(&image, path.c_str(), 0, icon.rgba.data(),
                                               icon.size * kIconChannels, nullptr) != 0;
  png_image_free(&image);
  return written;
}
