/*
 * Runs the level browser: it lists the level files, moves the choice among them, takes a typed
 * name and reports what the user decided. ListLevels fills the list with names alone, and files
 * are read later, a page at a time. Keys, arrows and pointer presses change the LevelBrowser, and
 * the returned BrowserDecision tells the caller what to open, leave or say; nothing is opened or
 * written here. While a name is being typed, keys go to the name, and arrows and pointer presses
 * are ignored.
 */
#include "edit_levels.h"

#include <algorithm>

#include "edit_field.h"
#include "level_check.h"
#include "maze/level_loader.h"
#include "maze/level_names.h"

namespace {

constexpr const char* kBrowserKeys = "arrows choose, Enter opens, n a new level, q leaves";

// Neither a dot nor a slash passes, so the typed text has no extension or folder of its own;
// TakeName adds the extension.
bool IsNameLetter(int key) {
  return (key >= 'a' && key <= 'z') || (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9') ||
         key == '-' || key == '_';
}

BrowserDecision Say(std::string message) { return {BrowserDecision::Kind::None, "", std::move(message)}; }

void Choose(LevelBrowser& browser, int level) {
  const int last = static_cast<int>(browser.levels.size()) - 1;
  // With an empty list last is -1, and the inner max keeps the clamp's bounds in order. The choice
  // is then 0, which is no valid index, so users of it test for an empty list first.
  browser.chosen = std::clamp(level, 0, std::max(last, 0));
}

void AskForName(LevelBrowser& browser, std::optional<int> copying) {
  browser.naming = true;
  // An index into browser.levels for a copy, or no value for a new level; TakeName picks the kind
  // of decision by it.
  browser.copying = copying;
  browser.typed.clear();
}

// Enter on the chosen level: open it, or ask for the name of its copy.
BrowserDecision OpenChosen(Platform& platform, LevelBrowser& browser) {
  if (browser.levels.empty()) return Say("No level files here yet: n starts a new one.");
  // The entry's problem is known only once its file has been read, and the copy check below
  // depends on it.
  ReadLevelsOfPage(platform, browser, FirstLevelShown(browser));
  const LevelEntry& entry = browser.levels[static_cast<std::size_t>(browser.chosen)];
  // A level that may be changed is opened even when its file is empty or unreadable; only a copy
  // is refused for that.
  if (!entry.copyOnly) return {BrowserDecision::Kind::Open, entry.name, ""};
  if (!entry.problem.empty()) return Say(entry.name + " is " + entry.problem + ": there is nothing to copy.");
  AskForName(browser, browser.chosen);
  return {};
}

// The name typed is taken: a new level of that name, or a copy of the chosen
// one, unless a file has it already.
BrowserDecision TakeName(Platform& platform, LevelBrowser& browser) {
  // Naming stays on here, so the user can go on typing.
  if (browser.typed.empty()) return Say("Type the level's name, or Esc.");
  const std::string name = platform.FileNameAnyCase(browser.typed + std::string(kLevelExtension));
  // Anything but Missing counts as taken, so a file that exists but cannot be read also blocks the
  // name.
  if (platform.ReadFile(name, kLevelFileLimit).problem != ReadProblem::Missing) {
    browser.naming = false;
    const auto listed = std::find_if(browser.levels.begin(), browser.levels.end(),
                                     [&name](const LevelEntry& entry) { return entry.name == name; });
    // The choice moves to the existing level so that the next Enter opens it, as the message says.
    // A file not in the list leaves the choice where it was.
    if (listed != browser.levels.end()) Choose(browser, static_cast<int>(listed - browser.levels.begin()));
    return Say(name + " is there already: Enter opens it.");
  }
  browser.naming = false;
  const bool copy = browser.copying.has_value();
  // The decision carries only the new name; which level to copy stays in browser.copying.
  return {copy ? BrowserDecision::Kind::OpenCopy : BrowserDecision::Kind::Open, name, ""};
}

BrowserDecision TypeName(Platform& platform, LevelBrowser& browser, int key) {
  if (key == kKeyEnter) return TakeName(platform, browser);
  if (key == kKeyEsc) {
    browser.naming = false;
    return {};
  }
  if (key == kKeyBackspace) {
    if (!browser.typed.empty()) browser.typed.pop_back();
    return {};
  }
  // Enter, Esc and Backspace are handled above, since none of them is a name letter and each would
  // end in this message.
  if (!IsNameLetter(key)) return Say("A level's name is letters, digits, \"-\" and \"_\".");
  // Letters beyond the limit are dropped without a message.
  if (browser.typed.size() < kMostNameLetters) browser.typed += static_cast<char>(key);
  return {};
}

}  // namespace

void ListLevels(const Platform& platform, LevelBrowser& browser, const std::string& current) {
  browser.levels.clear();
  browser.naming = false;
  browser.chosen = 0;
  for (const std::string& name : platform.FileNamesEndingIn(kLevelExtension, kMostListedLevels)) {
    LevelEntry entry;
    entry.name = name;
    entry.copyOnly =
        std::find(browser.copyOnly.begin(), browser.copyOnly.end(), name) != browser.copyOnly.end();
    // The size before the entry is added is the index it will get. If the current name is not
    // listed, the choice stays at the first level.
    if (name == current) browser.chosen = static_cast<int>(browser.levels.size());
    browser.levels.push_back(std::move(entry));
  }
}

// Whole division rounds down to the start of a page: with 10 levels to a page, choice 23 would
// give 20.
int FirstLevelShown(const LevelBrowser& browser) { return browser.chosen / kLevelsPerPage * kLevelsPerPage; }

void ReadLevelsOfPage(Platform& platform, LevelBrowser& browser, int first) {
  // The last page may be short, so the end is held to the list's size. The start must not be
  // negative, as it is cast to an unsigned type below.
  const std::size_t end = std::min(browser.levels.size(), static_cast<std::size_t>(first + kLevelsPerPage));
  for (std::size_t k = static_cast<std::size_t>(first); k < end; ++k) {
    LevelEntry& entry = browser.levels[k];
    if (entry.read) continue;
    // Marked before the outcome is known, so an unreadable file is tried once and not again at
    // each call; ListLevels builds new entries and so allows a fresh reading.
    entry.read = true;
    const FileRead read = platform.ReadFile(entry.name, kLevelFileLimit);
    entry.problem = !read.Found() ? "unreadable" : read.bytes.empty() ? "empty" : "";
    // An entry with a problem gets no field and no counts, and Verdict therefore looks at the
    // problem first.
    if (!entry.problem.empty()) continue;
    entry.field = FieldFromBytes(read.bytes).field;
    // The rules of the file alone: the trial games of a level's start take a
    // while, and are played when the level is opened.
    const std::vector<Finding> findings =
        CheckLevelFile(read.bytes, RulesForFileName(entry.name), entry.name, CheckOptions{false, 0});
    entry.errors = ErrorCount(findings);
    // Each finding that is not an error counts as a warning: 5 findings with 2 errors leave 3.
    entry.warnings = static_cast<int>(findings.size()) - entry.errors;
  }
}

BrowserDecision TakeBrowserKey(Platform& platform, LevelBrowser& browser, int key) {
  // This comes before the commands, so that n, l and q can be letters of a name and Esc drops the
  // name instead of going back.
  if (browser.naming) return TypeName(platform, browser, key);
  switch (key) {
    case kKeyEnter: return OpenChosen(platform, browser);
    case kKeyHome: Choose(browser, 0); return {};
    case kKeyEnd: Choose(browser, static_cast<int>(browser.levels.size()) - 1); return {};
    // Choose clamps the result, so a page up from the first page lands on level 0 and a page down
    // near the end on the last level.
    case kKeyPageUp: Choose(browser, browser.chosen - kLevelsPerPage); return {};
    case kKeyPageDown: Choose(browser, browser.chosen + kLevelsPerPage); return {};
    case kKeyEsc: return {BrowserDecision::Kind::Back, "", ""};
    default: break;
  }
  switch (LowerCaseKey(key)) {
    case 'n': AskForName(browser, std::nullopt); return {};
    case 'l': return {BrowserDecision::Kind::Back, "", ""};
    case 'q': return {BrowserDecision::Kind::Leave, "", ""};
    default: return Say(std::string("The levels: ") + kBrowserKeys + "; F1 lists every key.");
  }
}

BrowserDecision TakeBrowserArrow(LevelBrowser& browser, int scanCode) {
  if (browser.naming) return {};
  switch (scanCode) {
    case kScanLeft: Choose(browser, browser.chosen - 1); break;
    case kScanRight: Choose(browser, browser.chosen + 1); break;
    // One row up is a whole row of thumbnails back. With 4 across, going up from level 2 gives -2,
    // which is clamped to 0; the choice does not wrap.
    case kScanUp: Choose(browser, browser.chosen - kThumbnailsAcross); break;
    case kScanDown: Choose(browser, browser.chosen + kThumbnailsAcross); break;
    default: break;
  }
  return {};
}

BrowserDecision TakeBrowserPointer(Platform& platform, LevelBrowser& browser, std::optional<int> level) {
  if (browser.naming || !level) return {};
  // The first press on a level chooses it and a press on the chosen one opens it, just as Enter
  // would.
  if (*level == browser.chosen) return OpenChosen(platform, browser);
  Choose(browser, *level);
  return {};
}

std::string BrowserBottomRow(const LevelBrowser& browser) {
  // Tested before the empty list, because a new level can be named when there are no files yet.
  if (browser.naming) {
    const std::string what =
        browser.copying
            ? "Name of the copy of " + browser.levels[static_cast<std::size_t>(*browser.copying)].name
            : std::string("Name of the new level");
    return what + " (Enter takes it, Esc drops it): " + browser.typed;
  }
  if (browser.levels.empty()) return "No level files here yet: n starts a new one, q leaves.";
  const LevelEntry& entry = browser.levels[static_cast<std::size_t>(browser.chosen)];
  // Until its page has been read an entry has no verdict, and the row shows the name alone rather
  // than a false "ok".
  const std::string verdict = entry.read ? Verdict(entry) : "";
  const std::string name = entry.name + (entry.copyOnly ? " (delivered: Enter makes a copy)" : "");
  return name + (verdict.empty() ? "" : ": " + verdict) + "; " + kBrowserKeys;
}

std::string Verdict(const LevelEntry& entry) {
  if (!entry.problem.empty()) return entry.problem;
  // Errors hide warnings: 3 errors and 2 warnings read "3 errors".
  if (entry.errors > 0) return Counted(entry.errors, "error", "errors");
  if (entry.warnings > 0) return Counted(entry.warnings, "warning", "warnings");
  return "ok";
}
