// The game program's command line. It is read before a window opens, so that
// --help and --version answer without a display.
#pragma once

#include <string>
#include <vector>

struct CommandLine {
  enum class Action { Play, Help, Version, Wrong };
  Action action = Action::Play;
  std::string problem;     // for Wrong: what is wrong with the command line
  std::string recordFile;  // --record FILE: the run written as a replay script
  std::string watchFile;   // --watch FILE: a recording shown instead of played
  std::string traceFile;   // --trace FILE: a line per tone, file change and the end
};

// The program's arguments, without its name.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// The usage lines and every option, ended by a line feed.
extern const char* const kGameUsage;
