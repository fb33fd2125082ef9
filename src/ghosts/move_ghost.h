// One ghost's step: placement on the start cell, the half-way frame, the
// restoring of what it passes, and tunnels.
#pragma once

void MoveGhost(int ghost, int kind);
