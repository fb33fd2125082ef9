// What render --marks draws over a maze: the cells that decide how the level
// plays and the cells of the check's findings, so that an author sees them
// where they stand.
#pragma once

#include <vector>

#include "level_check.h"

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
//   light red at its edge, of a warning in yellow.
void DrawMazeMarks(const MazeMarks& marks);
