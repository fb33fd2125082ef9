// zokii-replay [--seed N] [--trace FILE] [--max-ms MS] SCRIPT
// zokii-replay --help | --version
//
// Runs the game from program start on the headless machine, in the current
// directory, driven by the script's timed events. Exit status: 0 when the run
// ends (stop, the game's end, or --max-ms of machine time), the game's own
// status when it stopped with a file error, 2 for a malformed script or option.
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "platform/replay_script.h"
#include "replay.h"

namespace {

constexpr int kBadOptionStatus = 2;
constexpr unsigned long long kMaxSeed = 4294967295ULL;  // the seed is 32 bits
constexpr const char* kUsage = "usage: zokii-replay [--seed N] [--trace FILE] [--max-ms MS] SCRIPT";
constexpr const char* kHelp =
    "       zokii-replay --help | --version\n"
    "Runs ZOKII from program start on a headless machine in the current directory, which holds\n"
    "the data files, driven by the script's timed events, one \"MS EVENT [ARG]\" a line: arrow,\n"
    "key, type, screenshot, state and stop; before them, a \"seed N\" line and \"file NAME BYTES\"\n"
    "lines, as zokii --record writes them. The same script and seed give the same run.\n"
    "  --seed N       the seed of the ghosts' random choices (0 to 4294967295), over the script's\n"
    "  --trace FILE   a line per machine event: tones, files written and deleted, the end\n"
    "  --max-ms MS    ends the run after MS milliseconds of machine time\n";

int BadOption(const std::string& reason) {
  std::cerr << "zokii-replay: " << reason << " (" << kUsage << ")\n";
  return kBadOptionStatus;
}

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

// Sets the option arg (--seed, --max-ms or --trace) to value; what is wrong
// with the value, or nothing.
std::string SetOption(std::string_view arg, const std::string& value, ReplayOptions& options) {
  unsigned long long number = 0;
  if (arg == "--seed") {
    if (!ParseWhole(value, kMaxSeed, number)) return "--seed needs a whole number 0 to 4294967295";
    options.seed = static_cast<unsigned>(number);
  } else if (arg == "--max-ms") {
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
  ReplayOptions options;
  bool haveScript = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage << "\n" << kHelp;
      return 0;
    }
    if (arg == "--version") {
      std::cout << "zokii-replay " ZOKII_VERSION "\n";
      return 0;
    }
    const bool takesValue = arg == "--seed" || arg == "--trace" || arg == "--max-ms";
    if (takesValue && i + 1 >= argc) return BadOption(std::string(arg) + " needs a value");
    if (takesValue) {
      const std::string problem = SetOption(arg, argv[++i], options);
      if (!problem.empty()) return BadOption(problem);
    } else if (arg.size() > 1 && arg[0] == '-') {
      return BadOption("unknown option " + std::string(arg));
    } else if (haveScript) {
      return BadOption("more than one script given");
    } else {
      options.scriptFile = argv[i];
      haveScript = true;
    }
  }
  if (!haveScript) return BadOption("no script given");
  return RunReplay(options);
}
