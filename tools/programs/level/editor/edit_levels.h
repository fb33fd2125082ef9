// The browser of levels: every level file of the directory (the game's), a
// page of thumbnails at a time, each with its name and the level checker's
// verdict; the arrows, the pointer and Home, End, Page Up and Page Down
// choose, Enter opens, "n" asks for the name of a new level. In the web page
// the delivered levels are there to copy from: opening one asks for the name
// of the copy.
#pragma once

#include <optional>
#include <string>

#include "editor.h"

inline constexpr int kThumbnailsAcross = 5;  // thumbnails in a row of the page
inline constexpr int kThumbnailsDown = 4;    // rows of thumbnails on the page
inline constexpr int kLevelsPerPage = kThumbnailsAcross * kThumbnailsDown;
inline constexpr std::size_t kMostListedLevels = 2000;  // level files listed; later names are left out
inline constexpr std::size_t kMostNameLetters = 40;     // letters of a new level's name, ".zml" aside

// Fills the browser with the directory's level files (".zml" in any case),
// in name order, the file named `current` chosen when it is one of them.
void ListLevels(const Platform& platform, LevelBrowser& browser, const std::string& current);

// The first level of the page that shows the chosen one.
int FirstLevelShown(const LevelBrowser& browser);

// Reads and checks the levels of the page from `first` on that are not read yet.
void ReadLevelsOfPage(Platform& platform, LevelBrowser& browser, int first);

// What an input in the browser decides.
struct BrowserDecision {
  enum class Kind {
    None,      // the browser's own state changed, if anything
    Open,      // edit the file `name`
    OpenCopy,  // edit a copy of the chosen level, under the new name `name`
    Back,      // back to the level being edited
    Leave,     // leave the editor
  } kind = Kind::None;
  std::string name;
  std::string message;  // for the bottom row; empty for none
};

// Takes one input of the author in the browser: a key, an arrow, or a press
// of the pointer (`level` the level under it, if any). While a name is asked for,
// keys type it; Enter takes it, Esc drops it.
BrowserDecision TakeBrowserKey(Platform& platform, LevelBrowser& browser, int key);
BrowserDecision TakeBrowserArrow(LevelBrowser& browser, int scanCode);
BrowserDecision TakeBrowserPointer(Platform& platform, LevelBrowser& browser, std::optional<int> level);

// The bottom row's text in the browser when there is no message: the name
// asked for, or the chosen level and the keys.
std::string BrowserBottomRow(const LevelBrowser& browser);

// "ok", "2 warnings", "1 error", "unreadable": what the checker found in the level.
std::string Verdict(const LevelEntry& entry);
