// The tunnels of a maze: a figure that stands on one tunnel end is carried
// to the other.
#pragma once

#include "maze/grid.h"

// The other end of the tunnel whose end (column, row) a figure stands on,
// with the passage counted in teleportCount: one more on the third level,
// back to 0 on any other. An end whose partner lies outside the playing field
// leads nowhere: its exit is the end itself, and nothing is counted.
Position FindTunnelExit(double column, double row);
