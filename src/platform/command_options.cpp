#include "platform/command_options.h"

#include <getopt.h>

#include <cstdio>

namespace {

constexpr int kLongOptionBase = 256;  // getopt_long's code of option i is this plus i, apart from any letter

// getopt_long's short option string: "+" to stop at the first operand, ":"
// to tell a missing value apart from an unknown option.
std::string ShortOptions(std::span<const CommandOption> options, bool stopAtOperand) {
  std::string letters = stopAtOperand ? "+:" : ":";
  for (const CommandOption& candidate : options) {
    if (candidate.letter == 0) continue;
    letters += candidate.letter;
    if (candidate.takesValue) letters += ':';
  }
  return letters;
}

// The option that getopt_long's code stands for: a long option's own code, or
// a letter; nullptr for none.
const CommandOption* OptionOfCode(std::span<const CommandOption> options, int code) {
  if (code >= kLongOptionBase && code - kLongOptionBase < static_cast<int>(options.size())) {
    return &options[static_cast<std::size_t>(code - kLongOptionBase)];
  }
  for (const CommandOption& candidate : options) {
    if (candidate.letter != 0 && candidate.letter == code) return &candidate;
  }
  return nullptr;
}

// How many long names begin with what was typed (before any "=").
int LongNamesStartingWith(std::span<const CommandOption> options, std::string_view typed) {
  int count = 0;
  for (const CommandOption& candidate : options) {
    if (std::string_view(candidate.name).starts_with(typed)) ++count;
  }
  return count;
}

// What is wrong with the argument getopt_long just refused, in its words.
std::string Refusal(std::span<const CommandOption> options, int result, int code, std::string_view argument) {
  const CommandOption* candidate = OptionOfCode(options, code);
  const bool longForm = argument.starts_with("--");
  if (result == ':' && candidate) {
    return longForm ? "option '--" + std::string(candidate->name) + "' requires an argument"
                    : "option requires an argument -- '" + std::string(1, candidate->letter) + "'";
  }
  if (candidate) return "option '--" + std::string(candidate->name) + "' doesn't allow an argument";
  if (code != 0) return "invalid option -- '" + std::string(1, static_cast<char>(code)) + "'";
  const std::string_view typed = argument.substr(0, argument.find('='));
  if (LongNamesStartingWith(options, typed.substr(2)) > 1)
    return "option '" + std::string(typed) + "' is ambiguous";
  return "unrecognized option '" + std::string(typed) + "'";
}

}  // namespace

bool OptionLine::Has(std::string_view name) const {
  for (const auto& [option, value] : given) {
    if (option == name) return true;
  }
  return false;
}

OptionLine ReadOptions(const std::vector<std::string>& args, std::span<const CommandOption> options,
                       bool stopAtOperand) {
  std::vector<option> longOptions;
  for (std::size_t i = 0; i < options.size(); ++i) {
    longOptions.push_back({options[i].name, options[i].takesValue ? required_argument : no_argument, nullptr,
                           kLongOptionBase + static_cast<int>(i)});
  }
  longOptions.push_back({nullptr, 0, nullptr, 0});
  const std::string letters = ShortOptions(options, stopAtOperand);

  // getopt_long reorders its argv, so it gets copies; argv[0] names no one.
  std::vector<std::string> copies = {"program"};
  copies.insert(copies.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& copy : copies) argv.push_back(copy.data());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(copies.size());

  OptionLine line;
  optind = 0;  // glibc: start afresh, whatever an earlier reading left
  opterr = 0;  // the problem is told by the program, under its own name
  for (;;) {
    const int result = getopt_long(argc, argv.data(), letters.c_str(), longOptions.data(), nullptr);
    if (result == -1) break;
    if (result == '?' || result == ':') {
      line.problem = Refusal(options, result, optopt, argv[static_cast<std::size_t>(optind - 1)]);
      return line;
    }
    const CommandOption* candidate = OptionOfCode(options, result);
    line.given.emplace_back(candidate->name, candidate->takesValue && optarg ? optarg : "");
  }
  for (int i = optind; i < argc; ++i) line.operands.emplace_back(argv[static_cast<std::size_t>(i)]);
  return line;
}

int UsageError(std::string_view program, std::string_view problem) {
  std::string text(problem);
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';  // an argument's line breaks stay on the message's line
  }
  const std::string name(program);
  std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", name.c_str(), text.c_str(),
               name.c_str());
  return kUsageErrorStatus;
}
