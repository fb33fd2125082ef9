// Placeholder until this part is built.
#include "ghosts/ghost_encounters.h"

void ResolveGhostEncounter(int) {}
void CountDownPowerMode() {}
void CountDownGhostRespawns() {}
