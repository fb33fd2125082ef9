// Placeholder until this part is built.
#include "scores/quit_dialog.h"

void RunQuitDialog() {}
