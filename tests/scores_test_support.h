// Helpers for the tests of the settings, scores and dialog screens: sprite
// images that tell one another apart by colour, and looks at the screen.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "flow/game_state.h"
#include "platform/framebuffer.h"
#include "platform/platform.h"
#include "test_support.h"

// Colours of the test sprites, one per image that the tests look for.
namespace test_colour {
inline constexpr int kPlayerRight = 14;
inline constexpr int kPlayerLeft = 6;
inline constexpr int kPlayerLeftStep = 3;
inline constexpr int kGhost = 4;
inline constexpr int kEdibleGhost = 9;
inline constexpr int kDot = 15;
inline constexpr int kBloodStain = 12;
inline constexpr int kBloodSplat = 5;
inline constexpr int kPowerPill = 10;
inline constexpr int kGhostStart = 11;
inline constexpr int kBlock = 8;
inline constexpr int kWall = 1;
inline constexpr int kOtherFigure = 2;
inline constexpr int kDotBlink = 7;
}  // namespace test_colour

inline void FillImage(Image& image, int colour) {
  for (auto& line : image.px) {
    for (auto& pixel : line) pixel = static_cast<std::uint8_t>(colour);
  }
}

// Every sprite a solid block of its own colour (blank stays black).
inline void PaintTestSprites() {
  namespace c = test_colour;
  Sprites& s = game.sprites;
  for (Image& wall : s.wallImage) FillImage(wall, c::kWall);
  FillImage(s.playerRightImage, c::kPlayerRight);
  FillImage(s.playerLeftImage, c::kPlayerLeft);
  FillImage(s.playerLeftStepImage, c::kPlayerLeftStep);
  for (Image* other : {&s.playerRightStepImage, &s.playerUpImage, &s.playerUpStepImage, &s.playerDownImage,
                       &s.playerDownStepImage})
    FillImage(*other, c::kOtherFigure);
  FillImage(s.ghostImage, c::kGhost);
  FillImage(s.edibleGhostImage, c::kEdibleGhost);
  FillImage(s.dotImage, c::kDot);
  FillImage(s.dotBlinkImage, c::kDotBlink);
  FillImage(s.bloodStainImage, c::kBloodStain);
  FillImage(s.bloodSplatImage, c::kBloodSplat);
  FillImage(s.powerPillImage, c::kPowerPill);
  FillImage(s.ghostStartImage, c::kGhostStart);
  FillImage(s.blockImage, c::kBlock);
  FillImage(s.blankImage, 0);
}

// The colour of the 30 x 30 block at (left, top) when it is one solid
// colour, otherwise -1.
inline int SolidBlockAt(const Framebuffer& screen, int left, int top) {
  const int colour = screen.At(left, top);
  for (int y = top; y < top + kImageSize; ++y) {
    for (int x = left; x < left + kImageSize; ++x) {
      if (screen.At(x, y) != colour) return -1;
    }
  }
  return colour;
}

// The block of the cell (column, row), which may be a half position.
inline int SolidCellAt(const Framebuffer& screen, double column, double row) {
  return SolidBlockAt(screen, static_cast<int>(30 * (column - 1) + 1 + 0.5),
                      static_cast<int>(30 * (row - 1) + 1 + 0.5));
}

// True when the text cells from (row, column) show exactly this text in the
// colour, glyphs on black.
inline bool TextShownAt(const Framebuffer& screen, int row, int column, std::string_view text,
                        int colour = 15) {
  auto expected = std::make_unique<Framebuffer>();
  for (std::size_t i = 0; i < text.size(); ++i) {
    expected->DrawChar(row, column + static_cast<int>(i), static_cast<unsigned char>(text[i]), colour);
  }
  const int top = (row - 1) * kCharHeight;
  const int left = (column - 1) * kCharWidth;
  for (int y = top; y < top + kCharHeight; ++y) {
    for (int x = left; x < left + kCharWidth * static_cast<int>(text.size()); ++x) {
      if (screen.At(x, y) != expected->At(x, y)) return false;
    }
  }
  return true;
}

// True when the text cells of the row from column first to last are black.
inline bool TextCellsBlank(const Framebuffer& screen, int row, int first, int last) {
  for (int y = (row - 1) * kCharHeight; y < row * kCharHeight; ++y) {
    for (int x = (first - 1) * kCharWidth; x < last * kCharWidth; ++x) {
      if (screen.At(x, y) != 0) return false;
    }
  }
  return true;
}

// Runs work and returns the status the program ended with, or -1 when it did
// not end.
template <typename Work>
int EndStatusOf(Work work) {
  try {
    work();
  } catch (const ProgramEnd& end) {
    return end.status;
  }
  return -1;
}
