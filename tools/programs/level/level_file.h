// The level tool's files: a level read as the game reads it, and file names
// printed so that no name can play tricks on the terminal.
#pragma once

#include <string>
#include <string_view>

#include "platform/files.h"

// A level file as the tool found it: its bytes, or why the game could not use
// it ("the file is empty", "not a regular file", ...; empty when usable).
struct LevelFile {
  std::string bytes;
  std::string problem;
};

// Why the game could not use what a read found ("no such file", "the file is
// empty", ...); empty when it is a level's bytes.
std::string ReadProblemText(const FileRead& read);

// Reads the file at path with the game's reader: a regular file (symbolic
// links followed) of at most kLevelFileLimit bytes, never waiting on a FIFO or
// a device. An empty file is no level either.
LevelFile ReadLevelFile(const std::string& path);

// The name as the tool prints it: control characters (C0, DEL and C1) and
// bytes that are not UTF-8 as \xNN, a backslash as \\; everything else as it
// stands.
std::string ShownName(std::string_view name);
