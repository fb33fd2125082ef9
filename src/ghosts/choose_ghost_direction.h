// The ghosts' random walk with momentum, its cell test and the random draw.
#pragma once

#include <random>

// The direction of the ghost's next step from its cell and its current
// direction, or kStay when no way is open.
char ChooseGhostDirection(double column, double row, char direction);
// True when a ghost may not enter the cell: the player's rule, the same cells.
bool IsBlockedForGhost(double column, double row);
// A uniformly drawn whole number from low to high.
int RandomInRange(std::mt19937& random, int low, int high);
// A draw of RandomInRange from the ghosts' generator, kept in randomValue as
// the state shows it.
int DrawGhostRandom(int low, int high);
