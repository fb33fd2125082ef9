// A ghost and the player on one cell, power mode and the return of eaten ghosts.
#pragma once

// A catch (hunting ghost) hands over to HandlePlayerCaught and never returns;
// an edible ghost is eaten.
void ResolveGhostEncounter(int ghost);
void CountDownPowerMode();
void CountDownGhostRespawns();
