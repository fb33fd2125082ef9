// The tunnels of a maze: a figure that stands on one tunnel end is carried
// to the other.
#pragma once

#include "maze/grid.h"

// The level whose tunnel passages open the warp room (a full game's third).
inline constexpr int kWarpLevelIndex = 3;

// Where a figure on the tunnel end (column, row) comes out: the other end of
// its tunnel. An end whose partner lies outside the playing field leads
// nowhere: its exit is the end itself. Counts nothing.
Position TunnelExitOf(double column, double row);
// TunnelExitOf, with the passage counted in teleportCount: one more on
// kWarpLevelIndex, back to 0 on any other level; a tunnel to nowhere counts
// nothing.
Position FindTunnelExit(double column, double row);
