/*
 * Turns the program's arguments into a CommandLine. ReadOptions splits them into options and
 * operands, then ParseCommandLine picks the action and hands each file name to TakeFile. A problem
 * is carried along as text, and later checks run only while it is empty. The action stays Play
 * unless help, version or a problem changes it.
 */
#include "platform/command_line.h"

#include <array>

#include "platform/command_options.h"

const char* const kGameUsage =
    "usage: zokii [--record FILE | --watch FILE] [--trace FILE]\n"
    "       zokii --help | --version\n"
    "Plays ZOKII in a window, in the current directory, which holds the game's data files;\n"
    "the window's preferences.txt is kept there, or in $ZOKII_CONFIG_DIR when that is set.\n"
    "  --record FILE  writes the run as a script that zokii-replay and --watch play again\n"
    "  --watch FILE   shows a recording at its own pace; Esc ends it, and no file changes\n"
    "  --trace FILE   writes a line per tone, file written or deleted, and the end\n"
    "  -h, --help     prints this and ends\n"
    "  --version      prints the version and ends\n";

namespace {

constexpr std::array<CommandOption, 5> kOptions = {{
    {"help", 'h'},
    {"version"},
    {"record", 0, true},
    {"watch", 0, true},
    {"trace", 0, true},
}};

// The file of an option that takes one; what is wrong with it, or nothing.
std::string TakeFile(const std::string& option, const std::string& value, std::string& file) {
  // Catches "--record=", which getopt_long accepts as an empty value; the check below also relies
  // on it, since a non-empty file means the option came before.
  if (value.empty()) return "--" + option + " needs a file name";
  if (!file.empty()) return "--" + option + " given twice";
  file = value;
  return "";
}

}  // namespace

// As with the GNU tools, an option is taken up to the first mistake: --help
// or --version before it answers; otherwise the first problem is the one told.
CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  const OptionLine options = ReadOptions(args, kOptions);
  CommandLine line;
  // ReadOptions stops at its first mistake, so "--help --bad" shows the help while "--bad --help"
  // is refused.
  if (options.Has("help") || options.Has("version")) {
    line.action = options.Has("help") ? CommandLine::Action::Help : CommandLine::Action::Version;
    return line;
  }
  std::string problem = options.problem;
  for (const auto& [option, value] : options.given) {
    if (!problem.empty()) break;
    // The long name arrives in full even when it was typed abbreviated, as "--rec".
    if (option == "record") problem = TakeFile(option, value, line.recordFile);
    if (option == "watch") problem = TakeFile(option, value, line.watchFile);
    if (option == "trace") problem = TakeFile(option, value, line.traceFile);
  }
  if (problem.empty() && !options.operands.empty())
    problem = "unexpected argument '" + options.operands[0] + "'";
  if (problem.empty() && !line.recordFile.empty() && !line.watchFile.empty()) {
    problem = "--record and --watch cannot go together";
  }
  if (!problem.empty()) {
    line.action = CommandLine::Action::Wrong;
    // File names taken before the problem stay set, so the action must be looked at first.
    line.problem = problem;
  }
  return line;
}
