/*
 * Answers which figure a cell holds, with kNoFigure for a position GridIndex gives a negative
 * index.
 */
#include "maze/occupancy.h"

#include "core/game_state.h"
#include "maze/grid.h"

int GetCellOccupant(double column, double row) {
  const int c = GridIndex(column);
  const int r = GridIndex(row);
  if (c < 0 || r < 0) return kNoFigure;
  const int figure = game.level.occupancy[r][c];
  return (figure == kPlayerFigure || figure == kGhostFigure) ? figure : kNoFigure;
}

void ClearOccupancy() {
  // Starts at 1, so row 0 and column 0 keep what they hold.
  for (int row = 1; row < kGridSize; ++row) {
    for (int column = 1; column < kGridSize; ++column) game.level.occupancy[row][column] = kNoFigure;
  }
}
