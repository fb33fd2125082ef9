// Placeholder until this part is built.
#include "maze/level_select.h"

void SelectLevel() {}
