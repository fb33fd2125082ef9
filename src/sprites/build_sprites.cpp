// Placeholder until this part is built.
#include "sprites/build_sprites.h"

void BuildSprites() {}
