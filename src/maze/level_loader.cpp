// Placeholder until this part is built.
#include "maze/level_loader.h"

void LoadLevel(std::string_view) {}
void LoadLevelFromBytes(std::string_view) {}
