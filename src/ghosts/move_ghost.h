// One ghost's step: placement on the start cell, the half-way frame, the
// restoring of what it passes, and tunnels.
#pragma once

#include <optional>

#include "core/game_state.h"
#include "maze/grid.h"

// The image kind of the ghosts in a mode: kKindGhost hunting, kKindEdibleGhost
// edible.
int GhostImageKind(GhostMode mode);

// One step of ghost 1 to kMaxGhosts, drawn as the ghosts of the mode look.
void MoveGhost(int ghost, GhostMode mode);
// The cell the ghosts enter on: the last "C" of the scan, column by column
// (up to column 22) and row by row, so the one in the highest column and
// there the lowest on the screen. None when the maze has no start cell.
std::optional<Position> FindStartCell();
