// Placeholder until this part is built.
#include "flow/main_menu.h"

void RunMainMenu() {}
