// Reads a level-format file into the grid, counting its dots and recording its
// tunnel ends and home cell.
#pragma once

#include <string_view>

// Loads the file. A file that is missing, empty, or not a plain file name in
// the current directory shows "Level doesn't exist!", beeps three times and
// enters the main menu instead of returning.
void LoadLevel(std::string_view fileName);

// The byte-by-byte reading of a file's contents into the grid and the level
// values, without any file access.
void LoadLevelFromBytes(std::string_view bytes);
