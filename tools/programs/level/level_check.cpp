// The checker's frame: loads the bytes with the game's own loader, runs the
// scan and the rule groups, and puts the findings in file order.
#include "level_check.h"

#include <algorithm>

#include "check_parts.h"
#include "fairness.h"
#include "maze/level_loader.h"

namespace {

constexpr std::string_view kBackdropPrefix = "data00";  // "data001.dat" to "data006.dat"
constexpr std::string_view kBackdropSuffix = ".dat";
constexpr char kFirstBackdropDigit = '1';
constexpr char kLastBackdropDigit = '6';

// Only '/' parts a path. A name that ends in one gives an empty base, which RulesForFileName holds
// to the level rules.
std::string_view BaseName(std::string_view fileName) {
  std::size_t slash = fileName.find_last_of('/');
  return slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
}

// The grid loaded from the bytes by the game's own loader, and the scan of
// the same bytes.
ScannedFile LoadAndScan(std::string_view bytes, std::vector<Finding>& scanned) {
  // Clears the level first, so that nothing of one loaded before can pass for this file's. The new
  // level stays in `game`, where the rule groups read its grid, so this must run before them.
  game.level = Level{};
  LoadLevelFromBytes(bytes);
  ScannedFile scan;
  ScanLines(bytes, scan, scanned);
  return scan;
}

// The sort is stable, so findings at the same place keep the order in which they were raised.
void SortByPlace(std::vector<Finding>& list) {
  std::stable_sort(list.begin(), list.end(), [](const Finding& a, const Finding& b) {
    return a.line != b.line ? a.line < b.line : a.column < b.column;
  });
}

}  // namespace

CheckRules RulesForFileName(std::string_view fileName) {
  std::string_view base = BaseName(fileName);
  // The length is compared first, which keeps the digit's index inside the name: 6 + 1 + 4 = 11
  // characters, with the digit at index 6. "data007.dat" fails the digit test and is held to the
  // level rules.
  bool backdrop = base.size() == kBackdropPrefix.size() + 1 + kBackdropSuffix.size() &&
                  base.starts_with(kBackdropPrefix) && base.ends_with(kBackdropSuffix) &&
                  base[kBackdropPrefix.size()] >= kFirstBackdropDigit &&
                  base[kBackdropPrefix.size()] <= kLastBackdropDigit;
  return backdrop ? CheckRules::Backdrop : CheckRules::Level;
}

std::vector<Finding> CheckLevelFile(std::string_view bytes, CheckRules rules, std::string_view fileName,
                                    const CheckOptions& options) {
  std::vector<Finding> scanned;
  const ScannedFile scan = LoadAndScan(bytes, scanned);
  Findings findings(scan);
  for (Finding& finding : scanned) findings.AddScanned(std::move(finding));
  CheckWallJoins(findings);
  CheckTunnelEnds(scan, findings);
  if (rules == CheckRules::Level) CheckPlayableLevel(scan, findings);
  if (rules == CheckRules::Backdrop) CheckBackdropScreen(BaseName(fileName), findings);
  std::vector<Finding> list = std::move(findings.List());
  SortByPlace(list);
  // The trials need a level that can be played, so a single error stops them, while warnings do
  // not. The test reads the list, so it has to wait until the rules have reported.
  if (rules == CheckRules::Level && options.play && !HasError(list)) {
    FairnessOptions fairness;
    fairness.ghostCounts = CheckedGhostCounts(options.settingsGhosts);
    AddFairnessWarning(bytes, AnalyseFairness(bytes, fairness), list);
  }
  return list;
}

void AddFairnessWarning(std::string_view bytes, const FairnessReport& report,
                        std::vector<Finding>& findings) {
  const std::optional<FairnessWarning> warning = WarningOf(report);
  std::vector<Finding> scanned;
  // The load is for the home cell and its place in the file. What the scan itself finds is
  // dropped, since CheckLevelFile's list already holds it.
  const ScannedFile scan = LoadAndScan(bytes, scanned);
  if (!warning || scan.homeCells.empty()) return;
  Findings warned(scan);
  warned.WarningAt(scan.homeCells.back(), warning->message, warning->route);
  findings.push_back(std::move(warned.List().front()));
  SortByPlace(findings);
}

LevelMarks FindLevelMarks(std::string_view bytes) {
  std::vector<Finding> scanned;
  const ScannedFile scan = LoadAndScan(bytes, scanned);
  LevelMarks marks;
  if (!scan.homeCells.empty()) marks.home = scan.homeCells.back();
  // GhostStart is given no bytes: it looks in the level just loaded, so it must follow
  // LoadAndScan.
  marks.ghostStart = GhostStart();
  marks.tunnelEnds = scan.tunnelEnds;
  // One exit is added for each end in the same order, so tunnelExits[k] belongs to tunnelEnds[k].
  for (const Cell& end : marks.tunnelEnds) marks.tunnelExits.push_back(TunnelExit(end));
  return marks;
}

bool HasError(const std::vector<Finding>& findings) {
  return std::any_of(findings.begin(), findings.end(), [](const Finding& f) { return f.error; });
}

std::string FormatFinding(std::string_view fileName, const Finding& finding) {
  return std::string(fileName) + ":" + std::to_string(finding.line) + ":" + std::to_string(finding.column) +
         (finding.error ? ": error: " : ": warning: ") + finding.message;
}
