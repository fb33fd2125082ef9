// Placeholder until this part is built.
#include "flow/level_run.h"
#include "flow/transfer.h"

void StartGame() {}
void SetUpLevel() {}
void ResumeLevel() {}
void RunGameLoop() {}
void PlayLevelTransition() {}
