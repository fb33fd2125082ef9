// Where the player stands when a level starts or resumes.
#pragma once

#include <string_view>

// The level's home cell, or else the last cell in a scan column by column
// (columns 1 to 21, rows 1 to 15 inside each) whose code is one of
// startCodes; with neither, the player keeps its position.
void PlacePlayer(std::string_view startCodes);
