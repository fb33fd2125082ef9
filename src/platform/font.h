// The 8 x 16 text font, one byte per glyph row, bit 7 the leftmost pixel,
// indexed by Latin-1 character code. Converted from the Terminus font (see
// licenses/terminus-font.txt) by tools/data/make_font.py.
#pragma once

#include <cstdint>

extern const std::uint8_t kFont8x16[256][16];
