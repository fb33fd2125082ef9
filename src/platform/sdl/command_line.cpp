#include "platform/sdl/command_line.h"

const char* const kGameUsage =
    "usage: zokii [--help | --version]\n"
    "Plays ZOKII in a window, in the current directory, which holds the game's data files.\n";

// The arguments are read in order; the first that settles what to do instead
// of playing (help, the version, a mistake) ends the reading.
CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  for (const std::string& arg : args) {
    if (arg == "--help" || arg == "-h") {
      line.action = CommandLine::Action::Help;
    } else if (arg == "--version") {
      line.action = CommandLine::Action::Version;
    } else {
      line.action = CommandLine::Action::Wrong;
      line.problem = (arg.starts_with("-") ? "unknown option " : "unexpected argument ") + arg;
    }
    if (line.action != CommandLine::Action::Play) break;
  }
  return line;
}
