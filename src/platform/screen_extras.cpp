#include "platform/screen_extras.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

namespace {
constexpr int kCursorHeight = 2;  // pixel rows: an underline at the foot of the character cell
constexpr int kStatusIndent = 2;  // text column where the status line starts
}  // namespace

ScreenExtras ExtrasNow(const Platform& platform, bool statusLineOn, MachineUs realUs) {
  ScreenExtras extras;
  if (statusLineOn) extras.status = platform.Status();
  const LineCursor& cursor = platform.Cursor();
  const bool lit = (realUs / kCursorBlinkUs) % 2 == 0;
  if (cursor.shown && lit && cursor.row >= 1 && cursor.row <= kTextRows && cursor.column >= 1 &&
      cursor.column <= kTextColumns)
    extras.cursor = cursor;
  return extras;
}

MachineUs NextBlinkChangeUs(const Platform& platform, MachineUs realUs) {
  if (!platform.Cursor().shown) return std::numeric_limits<MachineUs>::max();
  return (realUs / kCursorBlinkUs + 1) * kCursorBlinkUs;
}

std::string StatusText(const StatusLine& status) {
  std::string text = "Level " + status.level + "   Lives " + std::to_string(status.livesLeft) + "   Dots " +
                     std::to_string(status.dotsEaten) + "   Ghosts " + std::to_string(status.ghostsEaten);
  const std::size_t room = kTextColumns - kStatusIndent + 1;
  if (text.size() > room) text.resize(room);
  return text;
}

const Framebuffer& PictureWithExtras(const Framebuffer& screen, const ScreenExtras& extras,
                                     Framebuffer& picture) {
  if (!extras.Any()) return screen;
  std::memcpy(picture.pixels, screen.pixels, sizeof screen.pixels);
  if (extras.status.shown) {
    for (int column = 1; column <= kTextColumns; ++column) picture.DrawChar(kStatusTextRow, column, ' ', 0);
    const std::string text = StatusText(extras.status);
    for (std::size_t i = 0; i < text.size(); ++i) {
      picture.DrawChar(kStatusTextRow, kStatusIndent + static_cast<int>(i),
                       static_cast<unsigned char>(text[i]), kStatusColour);
    }
  }
  if (extras.cursor.shown) {
    const int left = (extras.cursor.column - 1) * kCharWidth;
    const int bottom = extras.cursor.row * kCharHeight;
    for (int y = bottom - kCursorHeight; y < bottom; ++y) {
      std::fill_n(picture.pixels[y] + left, kCharWidth, static_cast<std::uint8_t>(extras.cursor.colour & 15));
    }
  }
  return picture;
}
