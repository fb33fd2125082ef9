// The ghosts' random walk with momentum, its cell test and the random draw.
#pragma once

#include <random>

#include "maze/directions.h"

// What a ghost's choice is made from: the way it runs and the cells beside
// it that it may step to, by kDirections (open ground without another ghost;
// the player's cell counts as open).
struct GhostView {
  char direction = kNoDirection;
  bool open[kDirectionCount] = {};
};
// The rule's chance: a uniformly drawn whole number from low to high.
using GhostDraw = int (*)(int low, int high);

// The direction of the ghost's next step, or kStay when no way is open: a
// function of what the ghost sees and of the draws it makes, nothing else.
char ChooseGhostDirection(const GhostView& view, GhostDraw draw);
// What the ghost on the cell, running that way, sees of the grid and of the
// figures drawn on it.
GhostView LookAroundGhost(double column, double row, char direction);
// True when a ghost may not enter the cell: outside the field, or a code the
// table of cell codes closes to ghosts (today the same cells as the player).
bool IsBlockedForGhost(double column, double row);
// A uniformly drawn whole number from low to high.
int RandomInRange(std::mt19937& random, int low, int high);
// A draw of RandomInRange from the ghosts' generator, kept in randomValue as
// the state shows it.
int DrawGhostRandom(int low, int high);
