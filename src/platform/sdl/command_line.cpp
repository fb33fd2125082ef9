#include "platform/sdl/command_line.h"

const char* const kGameUsage =
    "usage: zokii [--record FILE | --watch FILE] [--trace FILE]\n"
    "       zokii --help | --version\n"
    "Plays ZOKII in a window, in the current directory, which holds the game's data files.\n"
    "  --record FILE  writes the run as a script that zokii-replay and --watch play again\n"
    "  --watch FILE   shows a recording at its own pace; Esc ends it, and no file changes\n"
    "  --trace FILE   writes a line per tone, file written or deleted, and the end\n";

namespace {

// The file that follows an option that takes one; false (with the problem
// in line) when it is missing or given twice.
bool TakeFile(const std::vector<std::string>& args, std::size_t& i, std::string& file, CommandLine& line) {
  const std::string& option = args[i];
  if (i + 1 >= args.size() || args[i + 1].empty()) {
    line.problem = option + " needs a file name";
  } else if (!file.empty()) {
    line.problem = option + " given twice";
  } else {
    file = args[++i];
    return true;
  }
  line.action = CommandLine::Action::Wrong;
  return false;
}

}  // namespace

// The arguments are read in order; the first that settles what to do instead
// of playing (help, the version, a mistake) ends the reading.
CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  for (std::size_t i = 0; i < args.size() && line.action == CommandLine::Action::Play; ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      line.action = CommandLine::Action::Help;
    } else if (arg == "--version") {
      line.action = CommandLine::Action::Version;
    } else if (arg == "--record") {
      TakeFile(args, i, line.recordFile, line);
    } else if (arg == "--watch") {
      TakeFile(args, i, line.watchFile, line);
    } else if (arg == "--trace") {
      TakeFile(args, i, line.traceFile, line);
    } else {
      line.action = CommandLine::Action::Wrong;
      line.problem = (arg.starts_with("-") ? "unknown option " : "unexpected argument ") + arg;
    }
  }
  if (line.action == CommandLine::Action::Play && !line.recordFile.empty() && !line.watchFile.empty()) {
    line.action = CommandLine::Action::Wrong;
    line.problem = "--record and --watch cannot go together";
  }
  return line;
}
