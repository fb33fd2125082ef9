// zokii-replay [--seed N] [--trace FILE] [--max-ms MS] SCRIPT
// zokii-replay --help | --version
//
// Runs the game from program start on the headless machine, in the current
// directory, driven by the script's timed events. Exit status: 0 when the run
// ends (stop, the game's end, or --max-ms of machine time), the game's own
// status when it stopped with a file error, 2 for a malformed script or option.
#include <array>
#include <iostream>
#include <string>
#include <string_view>

#include "platform/command_options.h"
#include "platform/files.h"
#include "platform/replay_script.h"
#include "replay.h"

namespace {

constexpr const char* kProgram = "zokii-replay";
constexpr unsigned long long kMaxSeed = 4294967295ULL;  // the seed is 32 bits
constexpr const char* kHelp =
    "usage: zokii-replay [--seed N] [--trace FILE] [--max-ms MS] SCRIPT\n"
    "       zokii-replay --help | --version\n"
    "Runs ZOKII from program start on a headless machine in the current directory, which holds\n"
    "the data files, driven by the script's timed events, one \"MS EVENT [ARG]\" a line: arrow,\n"
    "key, type, pointer, close, screenshot, state and stop; before them, a \"seed N\" line and\n"
    "\"file NAME BYTES\" lines, as zokii --record writes them. The same script and seed give the\n"
    "same run.\n"
    "  --seed N       the seed of the ghosts' random choices (0 to 4294967295), over the script's\n"
    "  --trace FILE   a line per machine event: tones, files written and deleted, the end\n"
    "  --max-ms MS    ends the run after MS milliseconds of machine time\n"
    "  -h, --help     prints this and ends\n"
    "  --version      prints the version and ends\n";

constexpr std::array<CommandOption, 5> kOptions = {{
    {"help", 'h'},
    {"version"},
    {"seed", 0, true},
    {"trace", 0, true},
    {"max-ms", 0, true},
}};

// A whole decimal number from 0 to max, digits only.
bool ParseWhole(std::string_view text, unsigned long long max, unsigned long long& value) {
  if (text.empty() || text.size() > 20) return false;
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    const unsigned long long digit = static_cast<unsigned long long>(c - '0');
    if (value > (max - digit) / 10) return false;
    value = value * 10 + digit;
  }
  return true;
}

// Sets the option (seed, max-ms or trace) to value; what is wrong with the
// value, or nothing.
std::string SetOption(std::string_view option, const std::string& value, ReplayOptions& options) {
  unsigned long long number = 0;
  if (option == "seed") {
    if (!ParseWhole(value, kMaxSeed, number)) return "--seed needs a whole number 0 to 4294967295";
    options.seed = static_cast<unsigned>(number);
  } else if (option == "max-ms") {
    if (!ParseWhole(value, kMaxScriptMs, number)) return "--max-ms needs a whole number of milliseconds";
    options.maxMs = static_cast<long long>(number);
  } else {
    options.traceFile = value;
    if (options.traceFile.empty()) return "--trace needs a file name";
  }
  return "";
}

}  // namespace

int main(int argc, char** argv) {
  IgnoreFileSizeSignal();
  const OptionLine line = ReadOptions({argv + 1, argv + argc}, kOptions);
  if (line.Has("help")) {
    std::cout << kHelp;
    return 0;
  }
  if (line.Has("version")) {
    std::cout << kProgram << " " ZOKII_VERSION "\n";
    return 0;
  }
  if (!line.problem.empty()) return UsageError(kProgram, line.problem);
  ReplayOptions options;
  for (const auto& [option, value] : line.given) {
    const std::string problem = SetOption(option, value, options);
    if (!problem.empty()) return UsageError(kProgram, problem);
  }
  if (line.operands.empty()) return UsageError(kProgram, "no script given");
  if (line.operands.size() > 1) return UsageError(kProgram, "more than one script given");
  options.scriptFile = line.operands[0];
  return RunReplay(options);
}
