// The replay runner: the real game on the headless backend, driven by a script.
#pragma once

#include <string>

struct ReplayOptions {
  unsigned seed = 1;            // --seed N
  std::string traceFile;        // --trace FILE, empty for none
  long long maxMs = 3'600'000;  // --max-ms MS
  std::string scriptFile;       // SCRIPT
};

// Runs the game from program start in the current directory and returns the
// exit status (2 for a malformed script, with its line number on stderr).
int RunReplay(const ReplayOptions& options);
