// Placeholder until this part is built.
#include "flow/program.h"

int RunProgram(Platform&) { return 0; }
