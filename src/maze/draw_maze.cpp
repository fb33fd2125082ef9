// Cells and mazes on the screen. The cell (column, row) has the top-left pixel
// of its 30 x 30 image at x = 30 x (column - 1) + 1, y = 30 x (row - 1) + 1;
// a half position puts a figure 15 pixels between two cells. Every image copy
// replaces the 900 pixels under it.
#include "maze/draw_maze.h"

#include <cmath>

#include "core/game_state.h"
#include "core/numbers.h"
#include "core/sprites.h"
#include "maze/cell_codes.h"
#include "maze/directions.h"
#include "maze/grid.h"
#include "platform/platform.h"

namespace {

constexpr int kCellPixels = 30;               // pixels, the side of a cell
constexpr int kFieldOriginPixel = 1;          // pixels, x and y of cell (1, 1)
constexpr int kLastKind = kKindBloodSplat;    // image kinds run from 0 to 14
constexpr int kOffScreenPixel = -kImageSize;  // pixels, a place from which nothing shows

// The pixel of a cell coordinate; a position that is not finite gives a
// place wholly off the screen.
int PixelOfCell(double position) {
  if (!std::isfinite(position)) return kOffScreenPixel;
  return RoundHalfEven(kCellPixels * (position - 1) + kFieldOriginPixel);
}

// The sprite of each image kind 0 to 14, in the order of the kinds.
constexpr Image Sprites::*kImageOfKind[kLastKind + 1] = {
    &Sprites::blankImage,          &Sprites::playerRightImage,  &Sprites::playerRightStepImage,
    &Sprites::playerUpImage,       &Sprites::playerUpStepImage, &Sprites::playerDownImage,
    &Sprites::playerDownStepImage, &Sprites::playerLeftImage,   &Sprites::playerLeftStepImage,
    &Sprites::ghostImage,          &Sprites::edibleGhostImage,  &Sprites::dotImage,
    &Sprites::bloodStainImage,     &Sprites::powerPillImage,    &Sprites::bloodSplatImage};

// The image of an image kind 0 to 14, or null for any other value (a kind in
// range is whole when it survives truncation).
const Image* ImageOfKind(double kind) {
  if (!(kind >= 0 && kind <= kLastKind) || kind != static_cast<int>(kind)) return nullptr;
  return &((*game.sprites).*kImageOfKind[static_cast<int>(kind)]);
}

// The player's step images, in the order of kDirections.
constexpr PlayerStepKinds kPlayerStepKinds[kDirectionCount] = {{kKindPlayerLeftStep, kKindPlayerLeft},
                                                               {kKindPlayerRightStep, kKindPlayerRight},
                                                               {kKindPlayerUpStep, kKindPlayerUp},
                                                               {kKindPlayerDownStep, kKindPlayerDown}};

// What a kind records in occupancy: the player images 1 to 8, the ghost
// images 9 and 10, nothing for every other value (also one that drew nothing).
int OccupantOfKind(double kind) {
  if (ImageOfKind(kind) == nullptr) return kNoFigure;
  if (kind >= kKindPlayerRight && kind <= kKindPlayerLeftStep) return kPlayerFigure;
  if (kind == kKindGhost || kind == kKindEdibleGhost) return kGhostFigure;
  return kNoFigure;
}

// Copies an image to the cell's place; the screen clips what lies off it.
// Positions that are not finite name no place and draw nothing.
void PutAtCell(double column, double row, const Image& image) {
  if (!std::isfinite(column) || !std::isfinite(row)) return;
  Machine().PutImage(CellPixelX(column), CellPixelY(row), image);
}

}  // namespace

const Image* ImageOfCode(char code) {
  const CellCodeRow& row = CellCodeOf(code);
  return row.image != nullptr ? row.image(*game.sprites, code) : nullptr;
}

PlayerStepKinds PlayerStepKindsFacing(char direction) {
  const int index = DirectionIndex(direction);
  return kPlayerStepKinds[index == kNoDirectionIndex ? DirectionIndex(kRight) : index];
}

int CellPixelX(double column) { return PixelOfCell(column); }
int CellPixelY(double row) { return PixelOfCell(row); }

void DrawMaze() {
  for (int column = 1; column <= kFieldColumns; ++column) {
    for (int row = 1; row <= kFieldRows; ++row) DrawCellByCode(column, row, game.level.grid[row][column]);
  }
}

void DrawCellByCode(double column, double row, char code) {
  const Image* image = ImageOfCode(code);
  if (image != nullptr) PutAtCell(column, row, *image);
}

void DrawCell(double column, double row, double kind) {
  const Image* image = ImageOfKind(kind);
  if (image != nullptr) PutAtCell(column, row, *image);
  const int c = GridIndex(column);
  const int r = GridIndex(row);
  if (c >= 0 && r >= 0) game.level.occupancy[r][c] = OccupantOfKind(kind);
}

void BlinkDots() {
  Level& level = game.level;
  const Image& image = level.dotBlinkPhase == 0 ? game.sprites->dotBlinkImage : game.sprites->dotImage;
  for (int column = 1; column <= kFieldColumns; ++column) {
    for (int row = 1; row <= kFieldRows; ++row) {
      if (level.grid[row][column] == kCellDot) PutAtCell(column, row, image);
    }
  }
  level.dotBlinkPhase = level.dotBlinkPhase == 0 ? 1 : 0;
}
