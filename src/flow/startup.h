// The start-up sequence: sprites, title picture, title screen, start-up files.
#pragma once

#include <string_view>

// Ends with the main menu entry.
[[noreturn]] void RunStartup();

// The start of a single level played on its own (the level editor's test
// game): the initial values, the sprites and the files the game needs, with
// no title; then the level file named by levelFileName, as "Play one Level"
// starts a typed name. Ends with the transfer to SetUpLevel.
[[noreturn]] void StartSingleLevel();

// Reads the titles of levels 1 to 20 from the contents of "datae02.dat" into
// levelTitles; false (titles unchanged) when it holds fewer than 20 items.
bool ParseLevelTitles(std::string_view text);
