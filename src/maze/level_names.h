// The level number and the names of level files: "level" with the three
// digits of the level number and ".zml" for the numbered levels, a typed
// name with ".zml" for a self-made one.
#pragma once

#include <string>
#include <string_view>

#include "core/game_state.h"

inline constexpr std::string_view kLevelExtension = ".zml";

// "level001.zml" for the level number 001.
std::string NumberedLevelFileName(const Progress& progress);
// The level number 001, with levelIndex 1: where start-up and a full game begin.
void SetFirstLevel(Progress& progress);
