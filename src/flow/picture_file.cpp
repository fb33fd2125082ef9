// Placeholder until this part is built.
#include "flow/picture_file.h"

void ReadPicture(std::string_view) {}
bool ParsePicture(std::string_view) { return false; }
