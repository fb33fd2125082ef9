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
//   zokii-level edit [--script SCRIPT] FILE
//       The level editor on FILE, a level of the current directory (the
//       game's): in the game's window, or headless from a replay script.
//   zokii-level --help | --version
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "edit_script.h"
#include "fairness.h"
#include "flow/game_state.h"
#include "level_check.h"
#include "level_file.h"
#include "platform/platform.h"
#include "render_maze.h"
#include "scores/settings.h"
#ifdef ZOKII_LEVEL_WINDOW
#include "edit_window.h"
#endif

namespace {

constexpr int kExitClean = 0;
constexpr int kExitErrors = 1;
constexpr int kExitUsage = 2;

constexpr const char* kUsage =
    "usage: zokii-level check [--level | --backdrop] [--stats] [--no-play] FILE...\n"
    "       zokii-level render [--marks] FILE OUT.png\n"
    "       zokii-level edit [--script SCRIPT] FILE\n"
    "       zokii-level --help | --version\n"
    "check holds \"data001.dat\" to \"data006.dat\" to the backdrop rules (format, walls and the\n"
    "free cells of their screens) and every other file to the level rules (also a home cell,\n"
    "a ghost start with a way out, paired tunnel ends, every dot and pill within reach);\n"
    "--level or --backdrop sets the rules for every file. check plays a level's start on 100\n"
    "seeds with 4 and 8 ghosts (and the settings file's number) and warns when a player who\n"
    "reacts like a person (first arrow after 0.2 s, then 0.15 s apart) too often cannot\n"
    "survive its first 4 s; --stats prints the figures for 1 to 8 ghosts, with those of a\n"
    "dot-eating player, and --no-play plays nothing. render draws the maze with the game's\n"
    "sprites; --marks adds the home cell, the ghost start, the tunnel ends with their pairing,\n"
    "and the cells of what check finds. edit runs the level editor on FILE, a level of the\n"
    "current directory, which is the game's; --script runs it headless from a zokii-replay\n"
    "script.\n";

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
    const std::string unsettled = f.unsettledSeeds > 0 ? " (" + std::to_string(f.unsettledSeeds) + " unsettled)" : "";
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

int Check(const std::vector<std::string>& args) {
  std::optional<CheckRules> forced;
  CheckOptions options;
  bool stats = false;
  bool anyError = false;
  int files = 0;
  for (const std::string& arg : args) {
    if (arg == "--level") {
      forced = CheckRules::Level;
      continue;
    }
    if (arg == "--backdrop") {
      forced = CheckRules::Backdrop;
      continue;
    }
    if (arg == "--stats" || arg == "--no-play") {
      (arg == "--stats" ? stats : options.play) = arg == "--stats";
      continue;
    }
    ++files;
    const LevelFile file = ReadLevelFile(arg);
    if (!file.problem.empty()) {
      std::cout << ShownName(arg) << ": error: " << file.problem << "\n";
      anyError = true;
      continue;
    }
    if (files == 1) options.settingsGhosts = SettingsGhosts();
    const CheckRules rules = forced.value_or(RulesForFileName(arg));
    std::vector<Finding> findings = CheckLevelFile(file.bytes, rules, arg, options);
    for (const Finding& finding : findings) std::cout << FormatFinding(ShownName(arg), finding) << "\n";
    anyError = anyError || HasError(findings);
    if (stats && options.play && rules == CheckRules::Level && !HasError(findings)) {
      PrintStats(ShownName(arg), file.bytes);
    }
  }
  if (files == 0) {
    std::cerr << kUsage;
    return kExitUsage;
  }
  return anyError ? kExitErrors : kExitClean;
}

int Render(std::vector<std::string> args) {
  const bool withMarks = !args.empty() && args[0] == "--marks";
  if (withMarks) args.erase(args.begin());
  if (args.size() != 2) {
    std::cerr << kUsage;
    return kExitUsage;
  }
  const LevelFile file = ReadLevelFile(args[0]);
  if (!file.problem.empty()) {
    std::cerr << ShownName(args[0]) << ": error: " << file.problem << "\n";
    return kExitErrors;
  }
  std::optional<MazeMarks> marks;
  if (withMarks) {
    marks =
        MazeMarks{FindLevelMarks(file.bytes), CheckLevelFile(file.bytes, RulesForFileName(args[0]), args[0])};
  }
  if (!RenderMazeToPng(file.bytes, marks, args[1])) {
    std::cerr << ShownName(args[1]) << ": error: cannot write the picture\n";
    return kExitErrors;
  }
  return kExitClean;
}

int Edit(const std::vector<std::string>& args) {
  const bool scripted = args.size() == 3 && args[0] == "--script";
  if (args.size() != 1 && !scripted) {
    std::cerr << kUsage;
    return kExitUsage;
  }
  // The editor names its file as the game does, in the game's character set.
  const std::optional<std::string> file = GameName(args.back());
  if (!file || !Platform::IsPlainFileName(*file)) {
    std::cerr << "zokii-level: " << ShownName(args.back())
              << ": edit takes the name of a level in the current directory, the game's, in characters the "
                 "game can type\n";
    return kExitUsage;
  }
  if (scripted) {
    ReplayOptions options;
    options.scriptFile = args[1];
    return RunEditorScript(options, *file);
  }
#ifdef ZOKII_LEVEL_WINDOW
  return RunEditorInWindow(*file);
#else
  std::cerr << "zokii-level: this build has no window for the editor; edit --script still runs\n";
  return kExitErrors;
#endif
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && args[0] == "check") return Check({args.begin() + 1, args.end()});
  if (!args.empty() && args[0] == "render") return Render({args.begin() + 1, args.end()});
  if (!args.empty() && args[0] == "edit") return Edit({args.begin() + 1, args.end()});
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::cout << kUsage;
    return kExitClean;
  }
  if (args.size() == 1 && args[0] == "--version") {
    std::cout << "zokii-level " ZOKII_VERSION "\n";
    return kExitClean;
  }
  std::cerr << kUsage;
  return kExitUsage;
}
