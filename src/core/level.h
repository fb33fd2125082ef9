// The level in play: the grid of cell codes a level file was loaded into,
// what the loader counted and recorded in it, the figures drawn on its cells
// and the tunnel exit last found. Part of the one game state (game.level).
#pragma once

inline constexpr int kGridSize = 31;      // rows and columns 0 to 30
inline constexpr int kFieldColumns = 21;  // the playing field: columns 1 to 21
inline constexpr int kFieldRows = 15;     //                    rows 1 to 15

// What occupancy records of a cell: the figure drawn on it.
inline constexpr int kNoFigure = 0;
inline constexpr int kPlayerFigure = 1;
inline constexpr int kGhostFigure = 2;

struct Level {
  char grid[kGridSize][kGridSize] = {};         // cell codes by [row][column]; '\0' = never written
  int dotsLeft = 0;                             // dots still to eat
  double homeCol = 0, homeRow = 0;              // the "H" cell; homeCol 0 = none
  double tunnelACol = 0, tunnelARow = 0;        // first tunnel end; tunnelACol 0 = none seen
  double tunnelBCol = 0, tunnelBRow = 0;        // second tunnel end
  double tunnelExitCol = 0, tunnelExitRow = 0;  // last result of FindTunnelExit, for the player or a ghost
  int occupancy[kGridSize][kGridSize] = {};  // figure drawn on a cell: kNoFigure, kPlayerFigure, kGhostFigure
  int dotBlinkPhase = 0;                     // phase 0 or 1 of the dot blink
};
