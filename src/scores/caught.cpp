// Placeholder until this part is built.
#include "scores/caught.h"
#include "flow/transfer.h"

void HandlePlayerCaught() { EnterMainMenu(); }
