// The whole program: start-up, then the top-level loop over screen states.
#pragma once

class Platform;

// Runs the game on the platform from program start to its end and returns the
// exit status.
int RunProgram(Platform& platform);
