// The game in a window of any backend: the whole of a window program's main.
// It reads the command line (--help, --version, --record, --watch, --trace),
// opens the window with the player's preferences, watches or records the run,
// plays the game and says what could not be written. A new window backend
// implements GameWindow (platform/game_window.h) and its main is one call:
//
//   int main(int argc, char** argv) {
//     return RunWindowedGame(argc, argv, [] { return std::make_unique<MyBackend>(); });
//   }
#pragma once

#include <functional>
#include <memory>

#include "platform/game_window.h"

// The game program's main: the window is made only to play (never for
// --help, --version or a wrong command line). Returns the exit status.
int RunWindowedGame(int argc, char** argv, const std::function<std::unique_ptr<GameWindow>()>& makeWindow);
