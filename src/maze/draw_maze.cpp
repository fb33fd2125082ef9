// Placeholder until this part is built.
#include "maze/draw_maze.h"

int CellPixelX(double) { return 0; }
int CellPixelY(double) { return 0; }
void DrawMaze() {}
void DrawCellByCode(double, double, char) {}
void DrawCell(double, double, double) {}
void BlinkDots() {}
