// The drawing primitives of the indexed screen. Every primitive works in
// 64-bit coordinates internally and clips to the screen (shapes pixel by
// pixel, images once per image), so any int input is safe: nothing is ever
// written outside the 640 x 480 array, and the loops of lines are bounded by
// the screen, not by the line's length.
#include "platform/framebuffer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/font.h"

namespace {

constexpr int kColourMask = 0x0F;                                 // 16 colours: four bit planes
constexpr std::uint64_t kColourMaskWord = 0x0F0F0F0F0F0F0F0FULL;  // kColourMask in each byte of a word
constexpr std::uint8_t kFilledMark = 0x80;  // marks a pixel a flood fill has reached, while it runs
constexpr double kFullTurn = 360.0;         // degrees
constexpr double kPi = 3.14159265358979323846;
constexpr double kAngleSlack = 1e-9;  // degrees, tolerance of the arc's range test

using Coord = std::int64_t;

bool OnScreen(Coord x, Coord y) { return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight; }

std::uint8_t PaletteIndex(int colour) { return static_cast<std::uint8_t>(colour & kColourMask); }

// Sets a pixel if it is on the screen; 1 if it was, else 0.
int PutPixel(Framebuffer& fb, Coord x, Coord y, std::uint8_t colour) {
  if (!OnScreen(x, y)) return 0;
  fb.pixels[y][x] = colour;
  return 1;
}

// Calls visit(dx, dy) once for every distinct pixel offset of the midpoint
// circle of this radius (radius >= 1), one octant mirrored eight ways.
template <typename Visit>
void ForEachCirclePixel(Coord radius, Visit visit) {
  Coord x = 0;
  Coord y = radius;
  Coord decision = 1 - radius;
  while (x <= y) {
    visit(x, y), visit(-x, -y), visit(y, -x), visit(-y, x);
    // On an axis or on the diagonal the other four mirror images coincide
    // with these.
    if (x != 0 && x != y) visit(-x, y), visit(x, -y), visit(y, x), visit(-y, -x);
    if (decision < 0) {
      decision += 2 * x + 3;
    } else {
      decision += 2 * (x - y) + 5;
      --y;
    }
    ++x;
  }
}

// A circle whose bounding box misses the screen touches nothing.
bool BoxMissesScreen(Coord cx, Coord cy, Coord radius) {
  return cx + radius < 0 || cx - radius >= kScreenWidth || cy + radius < 0 || cy - radius >= kScreenHeight;
}

// The angle of a pixel offset, in degrees counterclockwise from +x with y up
// the screen, in [0, 360).
double AngleOf(Coord dx, Coord dy) {
  double degrees = std::atan2(static_cast<double>(-dy), static_cast<double>(dx)) * 180.0 / kPi;
  return degrees < 0 ? degrees + kFullTurn : degrees;
}

// How far counterclockwise `angle` lies from `from`, in [0, 360).
double SweepFrom(double from, double angle) {
  double sweep = std::fmod(angle - from, kFullTurn);
  return sweep < 0 ? sweep + kFullTurn : sweep;
}

double AngularDistance(double a, double b) {
  double sweep = SweepFrom(a, b);
  return sweep > kFullTurn / 2 ? kFullTurn - sweep : sweep;
}

// Bresenham's line: each step along the major axis takes the minor position
// nearest the true line, round(i * minor / major), halves away from the end
// with the smaller major coordinate. Both ends are drawn, and the line is the
// same whichever end it is drawn from. The ends may lie anywhere, as long as
// they are less than 2^32 apart on each axis (true of any two int points).
int DrawLine(Framebuffer& fb, Coord x1, Coord y1, Coord x2, Coord y2, std::uint8_t index) {
  const bool xMajor = std::llabs(x2 - x1) >= std::llabs(y2 - y1);
  // Work in (major, minor) coordinates, starting at the smaller major end.
  Coord a1 = xMajor ? x1 : y1, b1 = xMajor ? y1 : x1;
  Coord a2 = xMajor ? x2 : y2, b2 = xMajor ? y2 : x2;
  if (a1 > a2) std::swap(a1, a2), std::swap(b1, b2);
  const std::uint64_t major = static_cast<std::uint64_t>(a2 - a1);
  const std::uint64_t minor = static_cast<std::uint64_t>(b2 >= b1 ? b2 - b1 : b1 - b2);
  const Coord minorStep = b2 >= b1 ? 1 : -1;
  // Only the steps whose major coordinate is on the screen can touch it.
  const Coord limit = (xMajor ? kScreenWidth : kScreenHeight) - 1;
  const Coord first = std::max<Coord>(0, -a1);
  const Coord last = std::min<Coord>(a2 - a1, limit - a1);
  int touched = 0;
  for (Coord i = first; i <= last; ++i) {
    // i * minor <= major * minor < 2^64: no overflow for any int input.
    const std::uint64_t offset = major == 0 ? 0 : (static_cast<std::uint64_t>(i) * minor + major / 2) / major;
    const Coord a = a1 + i;
    const Coord b = b1 + minorStep * static_cast<Coord>(offset);
    touched += xMajor ? PutPixel(fb, a, b, index) : PutPixel(fb, b, a, index);
  }
  return touched;
}

// Copies the colour indices of one word (of 8, 4, 2 or 1 pixels) onto the
// screen, replacing what is there or exclusive-or with it.
template <CopyMode mode, typename Word>
void CopyWord(const std::uint8_t* from, std::uint8_t* to) {
  Word word, under;
  std::memcpy(&word, from, sizeof word);
  word &= static_cast<Word>(kColourMaskWord);
  if constexpr (mode == CopyMode::ExclusiveOr) {
    std::memcpy(&under, to, sizeof under);
    word ^= under;
  }
  std::memcpy(to, &word, sizeof word);
}

// Copies count colour indices onto a screen row: eight at a time, then the
// rest in one word each of four, two and one.
template <CopyMode mode>
void CopyColours(const std::uint8_t* from, std::uint8_t* to, int count) {
  int i = 0;
  for (; i + 8 <= count; i += 8) CopyWord<mode, std::uint64_t>(from + i, to + i);
  if (count & 4) CopyWord<mode, std::uint32_t>(from + i, to + i), i += 4;
  if (count & 2) CopyWord<mode, std::uint16_t>(from + i, to + i), i += 2;
  if (count & 1) CopyWord<mode, std::uint8_t>(from + i, to + i);
}

// Sixteen colour indices at once: a vector that the compiler keeps in one
// register where the machine has registers that wide.
using Colours16 = std::uint8_t __attribute__((vector_size(16)));
constexpr int kWordPixels = sizeof(Colours16);         // pixels of one word
constexpr int kSecondHalf = kImageSize - kWordPixels;  // pixels: where a row's second word starts
static_assert(kSecondHalf >= 0 && kSecondHalf <= kWordPixels);

// A whole row of an image in two words of sixteen that overlap: both read
// what lies under them before either is written, so the pixels they share
// get the same value from both.
template <CopyMode mode>
void CopyWholeRow(const std::uint8_t* from, std::uint8_t* to) {
  Colours16 first, second;
  std::memcpy(&first, from, sizeof first);
  std::memcpy(&second, from + kSecondHalf, sizeof second);
  first &= static_cast<std::uint8_t>(kColourMask);
  second &= static_cast<std::uint8_t>(kColourMask);
  if constexpr (mode == CopyMode::ExclusiveOr) {
    Colours16 firstUnder, secondUnder;
    std::memcpy(&firstUnder, to, sizeof firstUnder);
    std::memcpy(&secondUnder, to + kSecondHalf, sizeof secondUnder);
    first ^= firstUnder;
    second ^= secondUnder;
  }
  std::memcpy(to, &first, sizeof first);
  std::memcpy(to + kSecondHalf, &second, sizeof second);
}

// The rows of an image onto the screen, from its column firstColumn on.
// Whole rows are the usual case.
template <CopyMode mode>
void CopyRows(const Image& image, int firstRow, int lastRow, int firstColumn, int width, std::uint8_t* to) {
  for (int row = firstRow; row < lastRow; ++row, to += kScreenWidth) {
    if (width == kImageSize) {
      CopyWholeRow<mode>(image.px[row], to);
    } else {
      CopyColours<mode>(&image.px[row][firstColumn], to, width);
    }
  }
}

}  // namespace

std::uint8_t Framebuffer::At(int x, int y) const { return OnScreen(x, y) ? pixels[y][x] : 0; }

void Framebuffer::Clear() {
  std::memset(pixels, 0, sizeof pixels);
  MarkRows(0, kScreenHeight);
}

int Framebuffer::Plot(int x, int y, int colour) {
  const int touched = PutPixel(*this, x, y, PaletteIndex(colour));
  if (touched) MarkRows(y, Coord{y} + 1);
  return touched;
}

int Framebuffer::Line(int x1, int y1, int x2, int y2, int colour) {
  const int touched = DrawLine(*this, x1, y1, x2, y2, PaletteIndex(colour));
  if (touched) MarkRows(std::min(y1, y2), Coord{std::max(y1, y2)} + 1);
  return touched;
}

// The midpoint circle: the pixels nearest the true circle, 8-connected.
int Framebuffer::Circle(int cx, int cy, int radius, int colour) {
  if (radius < 0) return 0;
  if (radius == 0) return Plot(cx, cy, colour);
  const std::uint8_t index = PaletteIndex(colour);
  if (BoxMissesScreen(cx, cy, radius)) return 0;
  int touched = 0;
  ForEachCirclePixel(radius,
                     [&](Coord dx, Coord dy) { touched += PutPixel(*this, cx + dx, cy + dy, index); });
  MarkRows(Coord{cy} - radius, Coord{cy} + radius + 1);
  return touched;
}

// The arc is the part of the midpoint circle whose pixels lie in the range,
// with its two end pixels taken as the circle pixels nearest the start and
// end angles, so that the radii meet the arc exactly and the outline has no
// gap that a fill could leak through. Equal angles give the whole circle.
int Framebuffer::Arc(int cx, int cy, int radius, double startDegrees, double endDegrees, int colour) {
  if (radius < 0 || !std::isfinite(startDegrees) || !std::isfinite(endDegrees)) return 0;
  if (radius == 0) return Plot(cx, cy, colour);
  const std::uint8_t index = PaletteIndex(colour);
  if (BoxMissesScreen(cx, cy, radius)) return 0;
  double sweep = SweepFrom(startDegrees, endDegrees);
  if (sweep == 0) sweep = kFullTurn;

  Coord startX = radius, startY = 0, endX = radius, endY = 0;
  double startMiss = kFullTurn, endMiss = kFullTurn;
  ForEachCirclePixel(radius, [&](Coord dx, Coord dy) {
    const double angle = AngleOf(dx, dy);
    if (double miss = AngularDistance(angle, startDegrees); miss < startMiss) {
      startMiss = miss, startX = dx, startY = dy;
    }
    if (double miss = AngularDistance(angle, endDegrees); miss < endMiss) {
      endMiss = miss, endX = dx, endY = dy;
    }
  });

  int touched = 0;
  ForEachCirclePixel(radius, [&](Coord dx, Coord dy) {
    const bool inRange = SweepFrom(startDegrees, AngleOf(dx, dy)) <= sweep + kAngleSlack;
    const bool isEnd = (dx == startX && dy == startY) || (dx == endX && dy == endY);
    if (inRange || isEnd) touched += PutPixel(*this, cx + dx, cy + dy, index);
  });
  // The radii; their far ends and the shared centre are already counted.
  const Coord sx = cx + startX, sy = cy + startY, ex = cx + endX, ey = cy + endY;
  touched += DrawLine(*this, cx, cy, sx, sy, index) - OnScreen(sx, sy);
  touched += DrawLine(*this, cx, cy, ex, ey, index) - OnScreen(ex, ey);
  touched -= OnScreen(cx, cy);
  MarkRows(Coord{cy} - radius, Coord{cy} + radius + 1);
  return touched;
}

// A 4-connected scanline fill over every pixel that is not the border
// colour, kept to the screen. Pixels already in the fill colour are crossed
// like any other, so a mark in the pixel's spare high bit (not the colour)
// tells the work done; the marks are cleared from the fill's box at the end.
int Framebuffer::FloodFill(int x, int y, int fillColour, int borderColour) {
  const std::uint8_t fill = PaletteIndex(fillColour);
  const std::uint8_t border = PaletteIndex(borderColour);
  if (!OnScreen(x, y) || pixels[y][x] == border) return 0;

  // A marked pixel never equals the border colour, so one test serves both.
  auto open = [&](int px, int py) { return pixels[py][px] != border && !(pixels[py][px] & kFilledMark); };
  struct Seed {
    int x, y;
  };
  std::vector<Seed> seeds{{x, y}};
  int touched = 0;
  int boxLeft = x, boxRight = x, boxTop = y, boxBottom = y;
  while (!seeds.empty()) {
    const Seed seed = seeds.back();
    seeds.pop_back();
    if (!open(seed.x, seed.y)) continue;
    int left = seed.x, right = seed.x;
    while (left > 0 && open(left - 1, seed.y)) --left;
    while (right < kScreenWidth - 1 && open(right + 1, seed.y)) ++right;
    std::memset(&pixels[seed.y][left], fill | kFilledMark, right - left + 1);
    touched += right - left + 1;
    boxLeft = std::min(boxLeft, left), boxRight = std::max(boxRight, right);
    boxTop = std::min(boxTop, seed.y), boxBottom = std::max(boxBottom, seed.y);
    // One seed for each run of open pixels in the rows above and below.
    for (int py : {seed.y - 1, seed.y + 1}) {
      if (py < 0 || py >= kScreenHeight) continue;
      for (int px = left; px <= right; ++px) {
        if (open(px, py) && (px == left || !open(px - 1, py))) seeds.push_back({px, py});
      }
    }
  }
  for (int py = boxTop; py <= boxBottom; ++py) {
    for (int px = boxLeft; px <= boxRight; ++px) pixels[py][px] &= kColourMask;
  }
  MarkRows(boxTop, Coord{boxBottom} + 1);
  return touched;
}

Image Framebuffer::Capture(int left, int top) const {
  Image image;
  for (int row = 0; row < kImageSize; ++row) {
    for (int col = 0; col < kImageSize; ++col) {
      const Coord x = Coord{left} + col, y = Coord{top} + row;
      image.px[row][col] = OnScreen(x, y) ? pixels[y][x] : 0;
    }
  }
  return image;
}

// The part of the image on the screen, clipped once and copied a row at a
// time, eight pixels a word.
void Framebuffer::PutImage(int left, int top, const Image& image, CopyMode mode) {
  const Coord firstX = std::max<Coord>(left, 0),
              lastX = std::min<Coord>(Coord{left} + kImageSize, kScreenWidth);
  const Coord firstY = std::max<Coord>(top, 0),
              lastY = std::min<Coord>(Coord{top} + kImageSize, kScreenHeight);
  if (firstX >= lastX || firstY >= lastY) return;
  const int firstRow = static_cast<int>(firstY - top), lastRow = static_cast<int>(lastY - top);
  const int firstColumn = static_cast<int>(firstX - left), width = static_cast<int>(lastX - firstX);
  std::uint8_t* to = &pixels[firstY][firstX];
  if (mode == CopyMode::ExclusiveOr) {
    CopyRows<CopyMode::ExclusiveOr>(image, firstRow, lastRow, firstColumn, width, to);
  } else {
    CopyRows<CopyMode::Replace>(image, firstRow, lastRow, firstColumn, width, to);
  }
  MarkRows(firstY, lastY);
}

void Framebuffer::DrawChar(int row, int column, unsigned char character, int colour) {
  const std::uint8_t index = PaletteIndex(colour);
  const Coord left = (Coord{column} - 1) * kCharWidth;
  const Coord top = (Coord{row} - 1) * kCharHeight;
  for (int glyphRow = 0; glyphRow < kCharHeight; ++glyphRow) {
    const std::uint8_t bits = kFont8x16[character][glyphRow];
    for (int glyphCol = 0; glyphCol < kCharWidth; ++glyphCol) {
      const bool ink = (bits >> (kCharWidth - 1 - glyphCol)) & 1;
      PutPixel(*this, left + glyphCol, top + glyphRow, ink ? index : 0);
    }
  }
  MarkRows(top, top + kCharHeight);
}

RowBand Framebuffer::TakeChangedRows() {
  const RowBand band = changed_;
  changed_ = {};
  return band;
}

void Framebuffer::MarkRows(Coord first, Coord last) {
  first = std::max<Coord>(first, 0);
  last = std::min<Coord>(last, kScreenHeight);
  if (first >= last) return;
  if (changed_.Empty()) {
    changed_ = {static_cast<int>(first), static_cast<int>(last)};
    return;
  }
  changed_.first = std::min(changed_.first, static_cast<int>(first));
  changed_.last = std::max(changed_.last, static_cast<int>(last));
}
