// Placeholder until this part is built.
#include "maze/grid.h"

char CellCode(double, double) { return 0; }
void SetCellCode(double, double, char) {}
bool IsInField(double, double) { return false; }
