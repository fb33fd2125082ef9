// The hidden warp room of the third level, with its doors to levels 5, 7, 10.
#pragma once

// Returns when the player has walked through a door; the level digits and
// levelIndex then name the chosen level.
void RunWarpRoom();
