// Placeholder until this part is built.
#include "scores/settings.h"

void LoadSettings() {}
void SaveSettings() {}
bool ParseSettings(std::string_view) { return false; }
std::string FormatSettings() { return {}; }
