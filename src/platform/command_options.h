// The programs' command lines, read the GNU way by glibc's getopt_long:
// --name=value and --name value alike, long names abbreviated while they stay
// unambiguous, options before and after the operands, and "--" to end the
// options. Each program says which options it takes; this reads them and
// names what is wrong in getopt's own words, and the program decides what
// the options mean.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct CommandOption {
  const char* name;         // the long name, without "--"
  char letter = 0;          // a short form ("-h"), or 0 for none
  bool takesValue = false;  // whether a value follows: --name=VALUE or --name VALUE
};

struct OptionLine {
  std::vector<std::pair<std::string, std::string>> given;  // long name and value of each option, in order
  std::vector<std::string> operands;                       // the arguments that are not options
  std::string problem;  // what is wrong, as "unrecognized option '--x'"; empty when nothing is

  // Whether the option of that long name was given.
  bool Has(std::string_view name) const;
};

// Reads the arguments (without the program's name). With stopAtOperand the
// first operand ends the options, so that a subcommand reads its own.
OptionLine ReadOptions(const std::vector<std::string>& args, std::span<const CommandOption> options,
                       bool stopAtOperand = false);

constexpr int kUsageErrorStatus = 2;  // the exit status of a wrong command line

// The GNU answer to a wrong command line: "PROGRAM: PROBLEM" and a pointer to
// --help on standard error. Returns kUsageErrorStatus.
int UsageError(std::string_view program, std::string_view problem);
