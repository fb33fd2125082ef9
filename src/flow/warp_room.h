// The hidden warp room of the third level, with its doors to levels 5, 7, 10.
#pragma once

#include "maze/grid.h"

// The cell the player enters the room on, from the left.
inline constexpr Position kWarpRoomEntrance{1, 8};

struct WarpDoor {
  double column, row;         // the door cell
  int labelRow, labelColumn;  // text grid, above the door
  const char* label;
  char tens, ones;  // the new level number's last two digits
  int levelIndex;
};
// The doors, tested in this order.
inline constexpr WarpDoor kWarpRoomDoors[] = {
    {7, 5, 5, 25, "5", '0', '5', 5},
    {11, 5, 5, 40, "7", '0', '7', 7},
    {15, 5, 5, 55, "10", '1', '0', 10},
};

// Returns when the player has walked through a door; the level digits and
// levelIndex then name the chosen level.
void RunWarpRoom();
