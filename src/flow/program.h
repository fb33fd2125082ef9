// The whole program: start-up, then the top-level loop over screen states.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class Platform;

// Runs the game on the platform from program start to its end and returns the
// exit status.
int RunProgram(Platform& platform);

// Plays one level file of the current directory on the platform, as the
// level selection starts a typed name, from its own start (no title) until
// the game's next main-menu entry: the level won or lost, or left with Esc.
// Returns the file error that stopped the game, if one did; any other end of
// the program (the machine's) is thrown on as ProgramEnd.
std::string RunSingleLevel(Platform& platform, std::string_view levelFileName);

// The files the game rewrites, which outlive a run (the settings and the high
// scores): a recording carries their contents as the run begins.
std::vector<std::string_view> SavedFiles();
