// Drawing cells and mazes with the sprite images, and the dot blink.
#pragma once

#include "platform/framebuffer.h"

// Image kinds, the numbers DrawCell takes.
inline constexpr int kKindBlank = 0;
inline constexpr int kKindPlayerRight = 1;
inline constexpr int kKindPlayerRightStep = 2;
inline constexpr int kKindPlayerUp = 3;
inline constexpr int kKindPlayerUpStep = 4;
inline constexpr int kKindPlayerDown = 5;
inline constexpr int kKindPlayerDownStep = 6;
inline constexpr int kKindPlayerLeft = 7;
inline constexpr int kKindPlayerLeftStep = 8;
inline constexpr int kKindGhost = 9;
inline constexpr int kKindEdibleGhost = 10;
inline constexpr int kKindDot = 11;
inline constexpr int kKindBloodStain = 12;
inline constexpr int kKindPowerPill = 13;
inline constexpr int kKindBloodSplat = 14;

// The player's images for a step one way: half-way and on the new cell.
struct PlayerStepKinds {
  int halfStep, fullStep;
};
// Those of a step that way; facing right for no way (a player that has not
// moved yet).
PlayerStepKinds PlayerStepKindsFacing(char direction);

// Top-left pixel of the cell (column, row): 30 x (column - 1) + 1, rounded.
int CellPixelX(double column);
int CellPixelY(double row);

// The sprite image of a cell code, as DrawMaze draws it; null for a code
// that draws nothing.
const Image* ImageOfCode(char code);

// Draws every field cell (columns 1 to 21, rows 1 to 15) from the grid.
void DrawMaze();
// Draws the image of a cell code at the cell; nothing for a code without one.
void DrawCellByCode(double column, double row, char code);
// Draws an image kind 0 to 14 at a (possibly half) cell position and records
// the figure in occupancy at the rounded cell: 1 player, 2 ghost, else 0.
void DrawCell(double column, double row, double kind);
// The blinkTimer handler: redraws the dots in the other phase.
void BlinkDots();
