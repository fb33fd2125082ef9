// The four directions of a step through the grid: the cell each leads to,
// the way back and its name. Every rule that steps, looks at the cells
// beside one or walks a maze takes them from here.
#pragma once

#include <iterator>

#include "core/game_state.h"

struct Direction {
  char code;     // kLeft, kRight, kUp or kDown
  int dc, dr;    // the neighbour cell that way: columns, rows
  char reverse;  // the way back
  const char* name;
};

// In the order in which the player's step tries them: left, right, up, down.
inline constexpr Direction kDirections[] = {{kLeft, -1, 0, kRight, "left"},
                                            {kRight, 1, 0, kLeft, "right"},
                                            {kUp, 0, -1, kDown, "up"},
                                            {kDown, 0, 1, kUp, "down"}};
inline constexpr int kDirectionCount = static_cast<int>(std::size(kDirections));
inline constexpr int kNoDirectionIndex = -1;

// The place of a direction code in kDirections; kNoDirectionIndex for any
// other code (none, kStay).
constexpr int DirectionIndex(char code) {
  for (int k = 0; k < kDirectionCount; ++k) {
    if (kDirections[k].code == code) return k;
  }
  return kNoDirectionIndex;
}

// The direction of a code; null for any other code.
constexpr const Direction* DirectionOf(char code) {
  const int k = DirectionIndex(code);
  return k == kNoDirectionIndex ? nullptr : &kDirections[k];
}
