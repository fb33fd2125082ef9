// Placeholder until this part is built.
#include "flow/startup.h"

void RunStartup() {}
