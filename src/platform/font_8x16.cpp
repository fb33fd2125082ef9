// Placeholder until this part is built.
#include "platform/font.h"

const std::uint8_t kFont8x16[256][16] = {};
