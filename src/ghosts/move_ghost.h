// One ghost's step: placement on the start cell, the half-way frame, the
// restoring of what it passes, and tunnels.
#pragma once

#include "core/game_state.h"

// The image kind of the ghosts in a mode: kKindGhost hunting, kKindEdibleGhost
// edible.
int GhostImageKind(GhostMode mode);

// One step of ghost 1 to kMaxGhosts, drawn as the ghosts of the mode look.
void MoveGhost(int ghost, GhostMode mode);
