// What render --marks draws over a maze: the cells that decide how the level
// plays and the cells of the check's findings, so that an author sees them
// where they stand.
#pragma once

#include <vector>

#include "level_check.h"
#include "platform/palette.h"

// The colours of the marks, palette indices.
inline constexpr int kHomeMarkColour = kLightGreen;
inline constexpr int kTunnelMarkColour = kLightCyan;
inline constexpr int kErrorMarkColour = kLightRed;  // also a tunnel end nothing leads back to
inline constexpr int kGhostStartMarkColour = kLightMagenta;
inline constexpr int kWarningMarkColour = kYellow;
inline constexpr int kMostNumberedEnds = 9;  // tunnel ends numbered 1 to 9; later ones show "+"
inline constexpr int kMarkInset = 3;         // pixels between a cell's edge and a mark's frame
inline constexpr int kRouteInset = 9;        // pixels between a cell's edge and the frame of a ghost's route

struct MazeMarks {
  LevelMarks level;
  std::vector<Finding> findings;  // those with a cell are drawn
};

// Draws the marks on game.run.platform over the maze drawn there, and their
// legend on the bottom text row, below the field:
//   the home cell framed in light green with an "H", the ghost start in light
//   magenta with a "C", the tunnel ends in light cyan numbered in file order,
//   a light cyan line between the two ends that lead to each other and a light
//   red one from every other end to the first; the cell of an error framed in
//   light red at its edge, of a warning in yellow; the cells of a warning's
//   route (a ghost's way to the home cell) in a small light magenta frame.
void DrawMazeMarks(const MazeMarks& marks);

// The cells of the findings' routes, without the ghost start and the home
// cell, which have marks of their own: each once, in order.
std::vector<Cell> RouteCells(const std::vector<Finding>& findings, const LevelMarks& level);

// A square frame inside the cell, inset pixels from its edge.
void FrameCell(Cell cell, int inset, int colour);

// A mark on the cell: a frame a little inside its edge, and the letter in
// its middle on black.
void MarkCell(Cell cell, unsigned char letter, int colour);

// The mark of a tunnel end's place in file order, from 0: "1" to "9", then "+".
unsigned char TunnelEndNumber(std::size_t index);
