// Placeholder until this part is built.
#include "ghosts/move_ghost.h"

void MoveGhost(int, int) {}
