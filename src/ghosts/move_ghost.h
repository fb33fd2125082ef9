// One ghost's step: placement on the start cell, the half-way frame, the
// restoring of what it passes, and tunnels.
#pragma once

#include <optional>

#include "maze/grid.h"

void MoveGhost(int ghost, int kind);
// The cell the ghosts enter on: the last "C" of the scan, column by column
// (up to column 22) and row by row, so the one in the highest column and
// there the lowest on the screen. None when the maze has no start cell.
std::optional<Position> FindStartCell();
