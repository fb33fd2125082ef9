// The maze grid and its cell codes. The grid holds one cell code per cell,
// grid[row][column], rows and columns 0 to 30; the playing field is rows 1 to
// 15 and columns 1 to 21. Positions are (column, row) and may be halves while
// a figure is between cells; they are rounded to pick a cell.
#pragma once

// Cell codes.
inline constexpr char kCellDot = 'A';
inline constexpr char kCellPowerPill = 'B';
inline constexpr char kCellGhostStart = 'C';
inline constexpr char kCellFloor = 'D';
inline constexpr char kCellTunnel = 'E';
inline constexpr char kCellBloodStain = 'F';
inline constexpr char kCellBlock = 'G';
inline constexpr char kCellHome = 'H';
inline constexpr char kCellNothing = ' ';  // set by the loader: not drawn, blocked
inline constexpr char kCellNeverWritten = '\0';
inline constexpr char kFirstCellCode = '0';  // the loader stores '0' to 'H' (48 to 72)
inline constexpr char kLastCellCode = 'H';
// Whether a byte of a level file is a cell code: the loader stores it in the
// grid, where any other byte is a separator.
constexpr bool IsCellCodeByte(unsigned char byte) { return byte >= kFirstCellCode && byte <= kLastCellCode; }

// A position on the grid, (column, row): whole numbers for a cell, a half
// while a figure is between two cells.
struct Position {
  double column = 0;
  double row = 0;
  bool operator==(const Position&) const = default;
};

// The table index (0 to 30) of a coordinate rounded halves to even; -1 when
// it is not finite or names no row or column of the table.
int GridIndex(double position);
// The code of the cell at the rounded position; '\0' outside the grid.
char CellCode(double column, double row);
// Writes a cell code at the rounded position; ignored outside the grid.
void SetCellCode(double column, double row, char code);
// True for columns 1 to 21 and rows 1 to 15 (the position taken as it is).
bool IsInField(double column, double row);
// Who takes a step: the table of cell codes says which codes each may enter.
enum class Walker { Player, Ghost };
// Whether the walker may enter a cell of this code (maze/cell_codes.h): floor
// and what lies on it, not a wall digit, a blank, a cell never written, the
// ghost start or a block.
bool IsOpenCode(char code, Walker walker);
// Whether the walker may enter the cell: an open code inside the playing
// field. The one rule for the player's and the ghosts' steps.
bool IsOpenCell(double column, double row, Walker walker);
