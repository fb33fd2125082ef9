// The level author's checker: what a playable level or a screen's backdrop
// needs, and what an author gets wrong, each finding with the line and column
// of the file where it stands.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Which rules a file is held to. Every file is checked for its format and for
// walls that join; a level also needs a home cell, a ghost start with a way
// out, paired tunnel ends and dots that can all be reached; a backdrop needs
// the free cells and ways of the screen it stands behind.
enum class CheckRules { Level, Backdrop };

struct Finding {
  int line = 1;       // line of the file, from 1
  int column = 1;     // byte of that line, from 1
  bool error = true;  // false: a warning, the file is still usable
  std::string message;
};

// The backdrops "data001.dat" to "data006.dat" (by the name's last part) are
// held to the backdrop rules, every other file to the level rules.
CheckRules RulesForFileName(std::string_view fileName);

// Every finding for the file's bytes, in file order. fileName picks the
// screen rules of a backdrop; its directory part is ignored.
std::vector<Finding> CheckLevelFile(std::string_view bytes, CheckRules rules, std::string_view fileName);

bool HasError(const std::vector<Finding>& findings);

// "file:line:column: error: message" (or "warning:").
std::string FormatFinding(std::string_view fileName, const Finding& finding);
