// Placeholder until this part is built.
#include "platform/item_reader.h"

bool ItemReader::NextNumber(double&) { return false; }
bool ItemReader::NextText(std::string&) { return false; }
bool ItemReader::AtEnd() const { return true; }
