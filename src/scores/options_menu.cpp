// Placeholder until this part is built.
#include "scores/options_menu.h"
#include "flow/transfer.h"

void RunOptionsMenu() { EnterMainMenu(); }
