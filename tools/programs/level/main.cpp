// zokii-level: the level author's tool.
//
//   zokii-level check [--level | --backdrop] [--stats] [--no-play] FILE...
//       Reports, as file:line:column, what keeps a file from being a playable
//       level or a fit backdrop, and warns of a level whose start a player
//       with a person's reactions too often cannot survive. Exit status 1 when
//       any file has an error. --stats adds the figures of the trial games,
//       --no-play leaves them out.
//   zokii-level render [--marks] FILE OUT.png
//       Draws the file's maze with the game's own sprites into a PNG; with
//       --marks, also the home cell, the ghost start, the tunnel ends and
//       their pairing, and the cells of what check finds.
//   zokii-level edit [--script SCRIPT] [FILE]
//       The level editor on FILE, a level of the current directory (the
//       game's), or without FILE on the browser of its levels: in the game's
//       window, or headless from a replay script.
//   zokii-level --help | --version
#include <array>
#include <iostream>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "edit_run.h"
#include "edit_script.h"
#include "fairness.h"
#include "level_check.h"
#include "level_file.h"
#include "platform/command_options.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "render_maze.h"
#include "scores/settings.h"
#ifdef ZOKII_LEVEL_WINDOW
#include "edit_window.h"
#endif

namespace {

constexpr int kExitClean = 0;
constexpr int kExitErrors = 1;
constexpr int kExitUsage = kUsageErrorStatus;

constexpr const char* kUsage =
    "usage: zokii-level check [--level | --backdrop] [--stats] [--no-play] FILE...\n"
    "       zokii-level render [--marks] FILE OUT.png\n"
    "       zokii-level edit [--script SCRIPT] [FILE]\n"
    "       zokii-level --help | --version\n"
    "check holds \"data001.dat\" to \"data006.dat\" to the backdrop rules (format, walls and the\n"
    "free cells of their screens) and every other file to the level rules (also a home cell,\n"
    "a ghost start with a way out, paired tunnel ends, every dot and pill within reach), and\n"
    "plays a level's start on 100 seeds with 4 and 8 ghosts (and the settings file's number):\n"
    "it warns when a player who reacts like a person (first arrow after 0.2 s, then 0.15 s\n"
    "apart) too often cannot survive the first 4 s.\n"
    "render draws the maze with the game's sprites. edit runs the level editor on FILE, a level\n"
    "of the current directory, which is the game's, or without FILE on the browser of its\n"
    "levels.\n"
    "  --level          check: the level rules for every file\n"
    "  --backdrop       check: the backdrop rules for every file (the last of the two counts)\n"
    "  --stats          check: also the figures of the trial games for 1 to 8 ghosts, with a\n"
    "                   dot-eating player's, which tell how hard the level is\n"
    "  --no-play        check: no trial games\n"
    "  --marks          render: also the home cell, the ghost start, the tunnel ends with their\n"
    "                   pairing, and the cells of what check finds\n"
    "  --script SCRIPT  edit: headless, driven by a zokii-replay script\n"
    "  -h, --help       prints this and ends (also after a command)\n"
    "  --version        prints the version and ends\n";

constexpr CommandOption kHelp = {"help", 'h'};
constexpr std::array<CommandOption, 2> kMainOptions = {{kHelp, {"version"}}};
constexpr std::array<CommandOption, 5> kCheckOptions = {
    {kHelp, {"level"}, {"backdrop"}, {"stats"}, {"no-play"}}};
constexpr std::array<CommandOption, 2> kRenderOptions = {{kHelp, {"marks"}}};
constexpr std::array<CommandOption, 2> kEditOptions = {{kHelp, {"script", 0, true}}};

// The number of ghosts of the settings file in the current directory, the
// game's: 0 when there is none the game could read.
int SettingsGhosts() {
  const LevelFile file = ReadLevelFile(kSettingsFile);
  if (!file.problem.empty() || !ParseSettings(file.bytes)) return 0;
  const double ghosts = game.settings.numGhosts;
  game.settings = Settings{};
  return ghosts == static_cast<int>(ghosts) ? static_cast<int>(ghosts) : 0;
}

// The figures behind the fairness warnings, for 1 to 8 ghosts, and the
// dot eater's, which tell how hard the whole level is.
void PrintStats(const std::string& name, const std::string& bytes) {
  constexpr int kDifficultyGhosts = 4;
  FairnessOptions options;
  options.ghostCounts.clear();
  for (int ghosts = static_cast<int>(kFewestGhosts); ghosts <= kMostGhosts; ++ghosts) {
    options.ghostCounts.push_back(ghosts);
  }
  options.dotEater = true;
  const FairnessReport report = AnalyseFairness(bytes, options);
  auto still = [](MachineUs us) { return us >= kStillWatchUs ? Seconds(kStillWatchUs) + "+" : Seconds(us); };
  std::cout << name << ": " << options.seeds << " seeds for each number of ghosts\n"
            << "  ghosts  still player caught  lost seeds  dot eater lasts  eats dots  clears\n"
            << "          median   soonest                 median           median     seeds\n";
  for (const GhostFigures& f : report.counts) {
    const std::string unsettled =
        f.unsettledSeeds > 0 ? " (" + std::to_string(f.unsettledSeeds) + " unsettled)" : "";
    char line[160];
    std::snprintf(line, sizeof line, "  %6d  %-8s %-8s %7d     %-16s %4d %%  %7d%s\n", f.ghosts,
                  still(f.stillMedianUs).c_str(), still(f.stillSoonestUs).c_str(), f.lostSeeds,
                  Seconds(f.eaterMedianUs).c_str(), f.eaterDotsPercent, f.eaterClears, unsettled.c_str());
    std::cout << line;
  }
  for (const GhostFigures& f : report.counts) {
    if (f.ghosts != kDifficultyGhosts) continue;
    std::cout << "  difficulty: with " << f.ghosts << " ghosts the dot eater eats " << f.eaterDotsPercent
              << " % of the dots before its first catch (median) and clears the level on " << f.eaterClears
              << " of " << f.seeds << " seeds\n";
  }
}

int Check(const OptionLine& line) {
  std::optional<CheckRules> forced;
  for (const auto& [option, value] : line.given) {
    if (option == "level" || option == "backdrop")
      forced = option == "level" ? CheckRules::Level : CheckRules::Backdrop;
  }
  const bool stats = line.Has("stats");
  if (line.operands.empty()) return UsageError("zokii-level check", "no file given");
  const CheckOptions options{!line.Has("no-play"), SettingsGhosts()};
  bool anyError = false;
  for (const std::string& name : line.operands) {
    const LevelFile file = ReadLevelFile(name);
    if (!file.problem.empty()) {
      std::cout << ShownName(name) << ": error: " << file.problem << "\n";
      anyError = true;
      continue;
    }
    const CheckRules rules = forced.value_or(RulesForFileName(name));
    std::vector<Finding> findings = CheckLevelFile(file.bytes, rules, name, options);
    for (const Finding& finding : findings) std::cout << FormatFinding(ShownName(name), finding) << "\n";
    anyError = anyError || HasError(findings);
    if (stats && options.play && rules == CheckRules::Level && !HasError(findings)) {
      PrintStats(ShownName(name), file.bytes);
    }
  }
  return anyError ? kExitErrors : kExitClean;
}

int Render(const OptionLine& line) {
  if (line.operands.size() != 2)
    return UsageError("zokii-level render", "render takes a FILE and an OUT.png");
  const std::string& from = line.operands[0];
  const std::string& to = line.operands[1];
  const LevelFile file = ReadLevelFile(from);
  if (!file.problem.empty()) {
    std::cerr << ShownName(from) << ": error: " << file.problem << "\n";
    return kExitErrors;
  }
  std::optional<MazeMarks> marks;
  if (line.Has("marks")) {
    marks = MazeMarks{FindLevelMarks(file.bytes), CheckLevelFile(file.bytes, RulesForFileName(from), from)};
  }
  if (!RenderMazeToPng(file.bytes, marks, to)) {
    std::cerr << ShownName(to) << ": error: cannot write the picture\n";
    return kExitErrors;
  }
  return kExitClean;
}

int Edit(const OptionLine& line) {
  if (line.operands.size() > 1) return UsageError("zokii-level edit", "edit takes one FILE at most");
  // The editor names its file as the game does, in the game's character set;
  // without one it opens on the browser of levels.
  const std::optional<std::string> file = line.operands.empty() ? std::string() : GameName(line.operands[0]);
  if (!file || (!line.operands.empty() && !IsEditableFileName(*file))) {
    std::cerr << "zokii-level: " << ShownName(line.operands[0])
              << ": edit takes the name of a level in the current directory, the game's, in characters the "
                 "game can type\n";
    return kExitUsage;
  }
  if (line.Has("script")) {
    ReplayOptions options;
    for (const auto& [option, value] : line.given) {
      if (option == "script") options.scriptFile = value;
    }
    if (options.scriptFile.empty()) return UsageError("zokii-level edit", "--script needs a file name");
    return RunEditorScript(options, *file);
  }
#ifdef ZOKII_LEVEL_WINDOW
  return RunEditorInWindow(*file);
#else
  std::cerr << "zokii-level: this build has no window for the editor; edit --script still runs\n";
  return kExitErrors;
#endif
}

struct Command {
  const char* name;                        // as typed after zokii-level
  std::span<const CommandOption> options;  // its options, --help among them
  int (*run)(const OptionLine&);
};

constexpr std::array<Command, 3> kCommands = {{
    {"check", kCheckOptions, Check},
    {"render", kRenderOptions, Render},
    {"edit", kEditOptions, Edit},
}};

// Reads the command's own options and runs it.
int RunCommand(const Command& command, const std::vector<std::string>& args) {
  const OptionLine line = ReadOptions(args, command.options);
  if (line.Has("help")) {
    std::cout << kUsage;
    return kExitClean;
  }
  if (!line.problem.empty()) return UsageError(std::string("zokii-level ") + command.name, line.problem);
  return command.run(line);
}

}  // namespace

int main(int argc, char** argv) {
  IgnoreFileSizeSignal();
  const OptionLine line = ReadOptions({argv + 1, argv + argc}, kMainOptions, true);
  if (line.Has("help")) {
    std::cout << kUsage;
    return kExitClean;
  }
  if (line.Has("version")) {
    std::cout << "zokii-level " ZOKII_VERSION "\n";
    return kExitClean;
  }
  if (!line.problem.empty()) return UsageError("zokii-level", line.problem);
  if (line.operands.empty()) return UsageError("zokii-level", "a command is needed: check, render or edit");
  for (const Command& command : kCommands) {
    if (line.operands[0] == command.name)
      return RunCommand(command, {line.operands.begin() + 1, line.operands.end()});
  }
  return UsageError("zokii-level", "unknown command '" + line.operands[0] + "'");
}
