// The whole program: start-up, then the top-level loop over screen states.
#pragma once

#include <string_view>
#include <vector>

class Platform;

// Runs the game on the platform from program start to its end and returns the
// exit status.
int RunProgram(Platform& platform);

// The files the game rewrites, which outlive a run (the settings and the high
// scores): a recording carries their contents as the run begins.
std::vector<std::string_view> SavedFiles();
