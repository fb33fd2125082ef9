// The desktop icon, made from the 50 x 50 title picture.
//
// The picture's black surround (the black that reaches its edge, outside the
// rounded frame) becomes transparent, so the icon keeps the frame's shape on
// any desktop; black inside the frame stays black. Every icon pixel is the
// area-weighted average of the picture pixels it covers, so that 32, 64 and
// 128 pixels all look even although none is a whole multiple of 50.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

inline constexpr int kIconChannels = 4;  // bytes per icon pixel: R, G, B, A

struct IconImage {
  int size = 0;                    // pixels across and down
  std::vector<std::uint8_t> rgba;  // row by row, kIconChannels bytes a pixel, not premultiplied
};

// The picture held in game.files.picture as a size x size icon.
IconImage MakeIcon(int size);
// Writes the icon as an RGBA PNG; false when the file could not be written.
bool WriteIconPng(const IconImage& icon, const std::string& path);
