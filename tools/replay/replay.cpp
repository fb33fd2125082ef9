#include "replay.h"

int RunReplay(const ReplayOptions&) { return 0; }
