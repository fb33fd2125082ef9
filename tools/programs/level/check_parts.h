// The pieces the checker is made of, shared by its files: the file scan that
// knows where every grid cell came from, and the rule groups that read the
// grid as the game's own loader leaves it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/game_state.h"
#include "level_check.h"
#include "maze/grid.h"

struct FilePosition {
  int line = 0;  // 0: no byte of the file wrote this cell
  int column = 0;
};

// What the scan of the bytes learns besides the grid itself.
struct ScannedFile {
  FilePosition source[kGridSize][kGridSize];  // [row][column]: the byte that wrote the cell last
  std::vector<Cell> tunnelEnds;               // every "E" in file order
  std::vector<Cell> homeCells;                // every "H" in file order
  std::vector<FilePosition> homeBytes;        // where each of them stands in the file
};

// A list of findings with the file positions of grid cells.
class Findings {
 public:
  explicit Findings(const ScannedFile& scan) : scan_(scan) {}
  void ErrorAt(Cell cell, std::string message) { Add(cell, true, std::move(message)); }
  void WarningAt(Cell cell, std::string message, std::vector<Cell> route = {}) {
    Add(cell, false, std::move(message));
    list_.back().route = std::move(route);
  }
  void ErrorAtByte(FilePosition at, std::string message) {
    list_.push_back({at.line, at.column, true, std::move(message), std::nullopt, {}});
  }
  void ErrorInFile(std::string message) {
    list_.push_back({1, 1, true, std::move(message), std::nullopt, {}});
  }
  void WarningInFile(std::string message) {
    list_.push_back({1, 1, false, std::move(message), std::nullopt, {}});
  }
  void AddScanned(Finding finding) { list_.push_back(std::move(finding)); }
  // The file position of a cell: the byte that wrote it, else the place a
  // well-formed file would have it (line = row, column = column).
  FilePosition PositionOf(Cell cell) const;
  std::vector<Finding>& List() { return list_; }

 private:
  void Add(Cell cell, bool error, std::string message);
  const ScannedFile& scan_;
  std::vector<Finding> list_;
};

// The line and column scan: line ends, line lengths, split lines, rows and
// columns beyond the field. Fills the scan and adds its findings.
void ScanLines(std::string_view bytes, ScannedFile& scan, std::vector<Finding>& findings);

// Rule groups, reading game.level.grid as loaded from the same bytes.
void CheckWallJoins(Findings& findings);
void CheckTunnelEnds(const ScannedFile& scan, Findings& findings);
void CheckPlayableLevel(const ScannedFile& scan, Findings& findings);
void CheckBackdropScreen(std::string_view baseName, Findings& findings);

// Grid questions shared by the rule groups, asked of the game's own rules.
Cell CellAt(Position position);    // the grid cell of a position, rounded as the grid rounds it
std::optional<Cell> GhostStart();  // the cell the ghosts enter on (FindStartCell), if the grid has one
Cell TunnelExit(Cell end);         // where a figure on the tunnel end comes out (TunnelExitOf)
char CodeAt(Cell cell);            // the field cell's code; '\0' outside the field
bool IsWallPiece(char code);       // "0" to "9"
bool IsDrawnByMaze(char code);     // the maze drawing shows an image for it
std::string Describe(char code);   // "\"A\" (a dot)" and the like: the table of cell codes' word
std::string CellName(Cell cell);   // "column 3, row 5"

// Every cell the player or a ghost can walk to from a start cell, one step at
// a time, by the game's step and tunnel rules: reached[row][column], and the
// fewest steps it takes there, steps[row][column] (a tunnel's jump is part of
// the step onto its entrance).
struct Reach {
  bool reached[kGridSize][kGridSize] = {};
  int steps[kGridSize][kGridSize] = {};
};
Reach WalkFrom(Cell start, Walker walker);
