#include "platform/png_writer.h"

#include <png.h>

#include <cstdint>
#include <vector>

namespace {
constexpr int kBytesPerPixel = 3;  // R, G, B
constexpr int kPaletteMask = 15;   // the 16 palette entries
}  // namespace

bool WritePng(const Framebuffer& screen, const std::string& path) {
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(kScreenWidth) * kScreenHeight * kBytesPerPixel);
  std::uint8_t* out = rgb.data();
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const std::uint32_t colour = kVgaPalette[screen.pixels[y][x] & kPaletteMask];
      *out++ = static_cast<std::uint8_t>(colour >> 16);
      *out++ = static_cast<std::uint8_t>(colour >> 8);
      *out++ = static_cast<std::uint8_t>(colour);
    }
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = kScreenWidth;
  image.height = kScreenHeight;
  image.format = PNG_FORMAT_RGB;
  const bool written = png_image_write_to_file(&image, path.c_str(), 0, rgb.data(),
                                               kScreenWidth * kBytesPerPixel, nullptr) != 0;
  png_image_free(&image);
  return written;
}
