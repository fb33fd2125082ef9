// Placeholder until this part is built.
#include "player/move_player.h"

void MovePlayer(double&, double&) {}
void CheckCellBlocked(double, double) {}
void FindTunnelExit(double, double) {}
