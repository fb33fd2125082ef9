// The occupancy table: which figure is drawn on each cell (DrawCell keeps it).
#pragma once

// The figure drawn on the cell: kPlayerFigure, kGhostFigure, else kNoFigure.
int GetCellOccupant(double column, double row);
// No figure on any cell of rows and columns 1 to 30: a level's start, and
// the restart after a catch.
void ClearOccupancy();
