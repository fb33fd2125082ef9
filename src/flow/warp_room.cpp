// Placeholder until this part is built.
#include "flow/warp_room.h"

void RunWarpRoom() {}
