// Reads a level-format file into the grid, counting its dots and recording its
// tunnel ends and home cell.
#pragma once

#include <cstddef>
#include <string_view>

// Bytes: the most a level file may hold. A full grid of 30 rows of 30 codes,
// each row ended by CR LF, is 960 bytes; the limit leaves room for any file an
// author makes by hand (long lines, notes after the maze), and a larger file
// is refused unread.
inline constexpr std::size_t kLevelFileLimit = 64 * 1024;

// Loads the file. A file that is missing, empty, larger than kLevelFileLimit,
// not a regular file, or not a plain file name in the current directory
// shows "Level doesn't exist!", beeps three times and enters the main menu
// instead of returning.
void LoadLevel(std::string_view fileName);

// Loads the file like LoadLevel when it is usable and returns true.
// Otherwise resets the level values and blanks the grid block as every load
// does, shows nothing, deletes nothing and returns false: for backdrops whose
// absence must not lead back to the main menu (a plain black backdrop).
bool LoadLevelIfPresent(std::string_view fileName);

// The byte-by-byte reading of a file's contents into the grid and the level
// values (reset first, as for a file), without any file access.
void LoadLevelFromBytes(std::string_view bytes);
