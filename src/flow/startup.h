// The start-up sequence: sprites, title picture, title screen, start-up files.
#pragma once

#include <string_view>

void RunStartup();

// Reads the titles of levels 1 to 20 from the contents of "datae02.dat" into
// levelTitles; false (titles unchanged) when it holds fewer than 20 items.
bool ParseLevelTitles(std::string_view text);
