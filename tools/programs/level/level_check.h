// The level author's checker: what a playable level or a screen's backdrop
// needs, and what an author gets wrong, each finding with the line and column
// of the file where it stands.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Which rules a file is held to. Every file is checked for its format and for
// walls that join; a level also needs a home cell, a ghost start with a way
// out, paired tunnel ends and dots that can all be reached; a backdrop needs
// the free cells and ways of the screen it stands behind.
enum class CheckRules { Level, Backdrop };

// A cell of the maze grid: column and row as the game counts them, the
// field being columns 1 to 21 and rows 1 to 15.
struct Cell {
  int column = 0;
  int row = 0;
  bool operator==(const Cell&) const = default;
};

struct Finding {
  int line = 1;       // line of the file, from 1
  int column = 1;     // byte of that line, from 1
  bool error = true;  // false: a warning, the file is still usable
  std::string message;
  std::optional<Cell> cell;  // the grid cell it is about; none for the file's format or the whole file
  std::vector<Cell> route;   // the cells a ghost takes to catch the player, for a warning of the start
};

// The cells that decide how a level plays, as the game finds them.
struct LevelMarks {
  std::optional<Cell> home;        // where the player starts: the last "H" of the file
  std::optional<Cell> ghostStart;  // where the ghosts enter: the last "C" met column by column
  std::vector<Cell> tunnelEnds;    // every "E" of the file, in file order
  std::vector<Cell> tunnelExits;   // where a figure on each of them comes out, by the game's rule
};

struct FairnessReport;

// What check does besides reading the file: the fairness analysis of a
// level without errors, which plays trial games of its start (fairness.h).
struct CheckOptions {
  bool play = true;
  int settingsGhosts = 0;  // the settings file's number of ghosts, played besides 4 and 8; 0 none
};

// The backdrops "data001.dat" to "data006.dat" (by the name's last part) are
// held to the backdrop rules, every other file to the level rules.
CheckRules RulesForFileName(std::string_view fileName);

// Every finding for the file's bytes, in file order. fileName picks the
// screen rules of a backdrop; its directory part is ignored.
std::vector<Finding> CheckLevelFile(std::string_view bytes, CheckRules rules, std::string_view fileName,
                                    const CheckOptions& options = {});

// The warning of the fairness analysis of the file's bytes, when some
// number of ghosts loses too many seeds of its start: on the home cell, with
// the route of a catching ghost, added to findings in file order.
// CheckLevelFile adds it itself; the level editor, which plays the analysis
// a seed at a time, adds it when it has played.
void AddFairnessWarning(std::string_view bytes, const FairnessReport& report, std::vector<Finding>& findings);

// The home cell, the ghost start and the tunnel ends of the file's bytes.
LevelMarks FindLevelMarks(std::string_view bytes);

bool HasError(const std::vector<Finding>& findings);

// "file:line:column: error: message" (or "warning:").
std::string FormatFinding(std::string_view fileName, const Finding& finding);
