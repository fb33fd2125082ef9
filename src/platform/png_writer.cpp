/*
 * Expands the framebuffer's palette indices to packed RGB bytes, encodes them in memory with
 * libpng's simplified API, and goes on to ReplaceFile only when the encoding gave bytes.
 */
#include "platform/png_writer.h"

#include <png.h>

#include <cstdint>
#include <vector>

#include "platform/files.h"

namespace {
constexpr int kBytesPerPixel = 3;  // R, G, B
}  // namespace

std::string EncodePng(const Framebuffer& screen) {
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(kScreenWidth) * kScreenHeight * kBytesPerPixel);
  std::uint8_t* out = rgb.data();
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      // A palette entry is 0xRRGGBB, so 0xAA5500 goes out as AA, 55, 00, the byte order
      // PNG_FORMAT_RGB expects.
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
  // The first call measures, the second encodes into memory of that size.
  const int stride = kScreenWidth * kBytesPerPixel;
  png_alloc_size_t size = 0;
  std::string png;
  if (png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), stride, nullptr) != 0) {
    png.resize(size);
    const bool encoded = png_image_write_to_memory(&image, png.data(), &size, 0, rgb.data(), stride, nullptr);
    // On success size holds the number of bytes encoded. A failure empties the string, which is
    // what WritePng tests before it touches the file.
    png.resize(encoded ? size : 0);
  }
  png_image_free(&image);
  return png;
}

bool WritePng(const Framebuffer& screen, const std::string& path) {
  const std::string png = EncodePng(screen);
  return !png.empty() && ReplaceFile(path, png);
}
