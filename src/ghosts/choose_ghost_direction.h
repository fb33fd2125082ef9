// The ghosts' random walk with momentum, its cell tests and the random draw.
#pragma once

// Sets ghostChoice to the direction of the ghost's next step, or '-' to stay.
void ChooseGhostDirection(double column, double row, char direction);
// 1 when a ghost may not enter the cell, else 0.
int IsBlockedForGhost(double column, double row);
// The figure drawn on the cell: 1 player, 2 ghost, else 0.
int GetCellOccupant(double column, double row);
// Sets randomValue to a uniformly drawn whole number from low to high.
void RandomInRange(int low, int high);
