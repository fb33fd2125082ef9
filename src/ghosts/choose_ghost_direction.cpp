// Placeholder until this part is built.
#include "ghosts/choose_ghost_direction.h"

void ChooseGhostDirection(double, double, char) {}
int IsBlockedForGhost(double, double) { return 1; }
int GetCellOccupant(double, double) { return 0; }
void RandomInRange(int, int) {}
