// The indexed 640 x 480, 16-colour screen and its drawing primitives.
// Pixel coordinates start at 0; pixels outside the screen are ignored by
// every primitive. The palette is the standard VGA one and never changes.
#pragma once

#include <array>
#include <cstdint>

#include "platform/palette.h"

inline constexpr int kScreenWidth = 640;   // pixels
inline constexpr int kScreenHeight = 480;  // pixels
inline constexpr int kImageSize = 30;      // pixels, the side of every sprite image
inline constexpr int kTextColumns = 80;    // character cells across
inline constexpr int kTextRows = 30;       // character cells down
inline constexpr int kCharWidth = 8;       // pixels
inline constexpr int kCharHeight = 16;     // pixels

// A captured 30 x 30 block of colour indices, px[y][x].
struct Image {
  std::uint8_t px[kImageSize][kImageSize] = {};
};

enum class CopyMode { Replace, ExclusiveOr };

// Screen rows first to last (exclusive); empty when first >= last.
struct RowBand {
  int first = 0;
  int last = 0;
  bool Empty() const { return first >= last; }
};

// Each primitive returns the number of pixels it touched, which the platform
// turns into machine time. The framebuffer also keeps the band of rows that
// its primitives have drawn on, so that a window shows only what changed.
class Framebuffer {
 public:
  std::uint8_t At(int x, int y) const;  // 0 outside the screen
  void Clear();
  int Plot(int x, int y, int colour);
  int Line(int x1, int y1, int x2, int y2, int colour);
  int Circle(int cx, int cy, int radius, int colour);
  // The arc from startDegrees counterclockwise to endDegrees (0 degrees points
  // towards increasing x, 90 up the screen), with the radii to both ends.
  int Arc(int cx, int cy, int radius, double startDegrees, double endDegrees, int colour);
  // Fills from the seed outwards up to pixels of the border colour.
  int FloodFill(int x, int y, int fillColour, int borderColour);
  Image Capture(int left, int top) const;
  void PutImage(int left, int top, const Image& image, CopyMode mode);
  // A character cell of the 80 x 30 text grid (row and column from 1): the
  // glyph in the colour on black.
  void DrawChar(int row, int column, unsigned char character, int colour);

  // The rows drawn on since the last TakeChangedRows (at first: all of them).
  // Rows in the band may have been drawn back to what they were.
  RowBand ChangedRows() const { return changed_; }
  // Returns the band and starts a new, empty one.
  RowBand TakeChangedRows();

  std::uint8_t pixels[kScreenHeight][kScreenWidth] = {};  // colour indices 0 to 15, pixels[y][x]

 private:
  // Adds rows first to last (exclusive) to the band, as far as they are on
  // the screen.
  void MarkRows(std::int64_t first, std::int64_t last);

  RowBand changed_{0, kScreenHeight};
};
