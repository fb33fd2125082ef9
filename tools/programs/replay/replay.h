// The replay runner: the real game on the headless backend, driven by a script.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class Platform;

struct ReplayOptions {
  std::optional<std::uint32_t> seed;  // --seed N, which wins over the script's own seed line
  std::string traceFile;              // --trace FILE, empty for none
  long long maxMs = 3'600'000;        // --max-ms MS
  std::string scriptFile;             // SCRIPT
};

// Runs the game from program start in the current directory and returns the
// exit status (2 for a malformed script, with its line number on stderr). A
// script that brings files of its own ("file" lines) runs on those, with
// every file the game writes kept in memory: the directory stays as it was.
int RunReplay(const ReplayOptions& options);

// A program that runs on the headless machine of a script: the game, or the
// level editor.
struct ScriptedProgram {
  std::string name;                                   // for messages, as "zokii-replay"
  std::function<int(Platform&)> run;                  // runs it to its end; the exit status
  std::function<std::string(const Platform&)> state;  // what a state event writes
};

// Runs the program in the current directory as RunReplay runs the game.
int RunScripted(const ReplayOptions& options, const ScriptedProgram& program);
