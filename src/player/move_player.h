// The player's step through the maze: turns, the two-phase step, eating,
// power pills and tunnels.
#pragma once

#include "core/game_state.h"

// One pass of the player: moves it by at most one cell in its direction (or
// the one it asked for, where that way is free), eating what it walks into.
// True when its cell changed (a tunnel's jump counts).
bool MovePlayer(Player& player);
// True when the player may not enter the cell.
bool CheckCellBlocked(double column, double row);
