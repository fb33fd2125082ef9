// The player's step through the maze: turns, the two-phase step, eating,
// power pills and tunnels.
#pragma once

// One pass of the player: moves by at most one cell, updates column and row
// in place and sets playerMoved.
void MovePlayer(double& column, double& row);
// Sets cellBlocked to 1 when the player may not enter the cell, else 0.
void CheckCellBlocked(double column, double row);
// Sets tunnelExitCol and tunnelExitRow to the other tunnel end and counts the
// passage in teleportCount. An end whose partner lies outside the playing
// field leads nowhere: its exit is the end itself, and nothing is counted.
void FindTunnelExit(double column, double row);
