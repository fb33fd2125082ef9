// The level editor's state: the level being edited and everything about its
// editing, plain data owned by the editor's run (RunEditor) and passed to the
// functions that read or change it. Nothing of it is global; the game's own
// state (`game`) only lends the editor its sprites and drawing. An editor with
// no file (an empty fileName) shows the browser of levels.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "check_parts.h"
#include "core/game_state.h"
#include "fairness.h"
#include "platform/platform.h"

// What the editor places besides cell codes: a wall whose piece is picked
// from the walls beside it, as the data generator's "#".
inline constexpr char kPickedWall = '#';
inline constexpr std::size_t kMostUndoSteps = 1000;  // older steps are forgotten

// The 21 x 15 cell codes of a level, codes[row][column] from 1 as in the
// game's grid (row 0 and column 0 unused).
struct Field {
  char codes[kFieldRows + 1][kFieldColumns + 1] = {};
  char At(Cell cell) const { return codes[cell.row][cell.column]; }
  char& At(Cell cell) { return codes[cell.row][cell.column]; }
  bool operator==(const Field&) const = default;
};

// The question on the bottom row, answered with "y" or "n": leave, or show
// the browser of levels, with unsaved changes; save over a file that was no
// standard level, that changed on disk since the editor read it, or that is
// read-only.
enum class Question { None, Leave, Overwrite, ShowLevels, ChangedOnDisk, ReadOnly };

// Mirror painting: which mirror images of the field get what is placed.
enum class Mirror { Off, LeftRight, TopBottom, Both };

// Cell codes copied from a rectangle of the field, row by row.
struct Clip {
  int columns = 0;
  int rows = 0;
  std::vector<char> codes;  // codes[row * columns + column], from 0
  char At(int column, int row) const { return codes[static_cast<std::size_t>(row * columns + column)]; }
  bool Empty() const { return codes.empty(); }
};

// A level file as the browser of levels shows it. The file is read, and
// checked, when its thumbnail is first drawn.
struct LevelEntry {
  std::string name;       // the file name, in the game's character set
  bool copyOnly = false;  // delivered with the web page: opening it makes a copy under a new name
  bool read = false;      // the fields below are known
  std::string problem;    // "unreadable" or "empty" for a file that is no level; empty when field holds it
  Field field;            // what of the file can be placed
  int errors = 0;         // of the level checker
  int warnings = 0;       // of the level checker
};

// The browser of levels: every level file of the directory, as thumbnails.
struct LevelBrowser {
  std::vector<LevelEntry> levels;     // in name order
  int chosen = 0;                     // index of the chosen level
  bool naming = false;                // the bottom row asks for a level's name
  std::optional<int> copying;         // while naming: the level the name is for a copy of; else a new one
  std::string typed;                  // while naming: the name typed so far
  std::vector<std::string> copyOnly;  // names of the levels to copy from, not to edit (the web page's)
};

// One input of the author: an arrow, the pointer as reported, a typed key.
// Arrows and pointer events wait in the editor's own queue, typed keys in the
// platform's key queue; each handed input counts the keys typed before it
// that are still queued, so that all are taken in the order they came.
struct EditorInput {
  enum class Kind { Arrow, Pointer, Key } kind = Kind::Key;
  int code = 0;          // Arrow: scan code; Key: key code
  PointerEvent pointer;  // Pointer
  int keysBefore = 0;    // typed keys still queued that came before it
};

// How one cell looks on the screen; the screen is redrawn where the look
// changed.
struct CellLook {
  char code = '\0';
  int markColour = 0;     // the frame of the home cell or the ghosts' start, as render --marks; 0 none
  int tunnelNumber = 0;   // the tunnel end's place in file order, from 1; 0 none
  int findingColour = 0;  // the frame of a finding on the cell; 0 none
  int areaSides = 0;      // the sides (kSide... of wall_pieces.h) on the marked rectangle's edge
  bool onRoute = false;   // on the route of a ghost that catches the player at the start
  int cursorColour = 0;   // the cursor's frame; 0 where the cursor is not
  bool operator==(const CellLook&) const = default;
};

// What the screen shows, so that only what changed is drawn again: a cell is
// an image copy, and the machine charges every one.
struct Shown {
  enum class Page { None, Field, Help, Levels } page = Page::None;  // None: draw everything afresh
  CellLook cells[kFieldRows + 1][kFieldColumns + 1];
  std::string bottomRow;  // the text of the bottom row as printed
  int bottomColour = 0;
  int firstLevel = -1;   // the browser: the first level of the page of thumbnails drawn; -1 none
  int chosenLevel = -1;  // the browser: the level framed as chosen; -1 none
};

struct Editor {
  std::string fileName;               // the level file, a plain name in the current directory
  Field field;                        // the level as edited
  Field saved;                        // the level as the file holds it, read or last saved
  bool fileIsOdd = false;             // the file is not the standard form of `saved`: saving over it asks
  std::optional<std::string> onDisk;  // the file's bytes as read or last saved; none when there was no file
  std::string fileNote;               // what reading the file changed, for the help page
  std::vector<Finding> findings;      // what the level checker finds in `field`, in file order
  LevelMarks marks;                   // the home cell, the ghost start and the tunnel ends of `field`
  // The checker's trial games of the start of `field`, played a seed at a
  // time while no input waits; their warning joins `findings` when all are
  // played. None while the checker finds errors.
  std::unique_ptr<FairnessRun> fairness;
  Cell cursor{1, 1};              // the cell the keys act on
  bool painting = false;          // every cell the cursor enters gets lastPlaced
  char lastPlaced = kPickedWall;  // a cell code, or kPickedWall
  Mirror mirror = Mirror::Off;    // mirror painting
  bool singleMirrorSaid = false;  // the bottom row said that a home cell or ghost start has no mirror image
  std::optional<Cell> mark;       // the marked corner of a rectangle; the cursor is the other
  bool spanning = false;          // the pointer's stroke spans a rectangle (Shift held at its press)
  Clip clip;                      // the rectangle copied or cut last
  std::vector<Field> undo;        // the field before each step, newest last
  std::vector<Field> redo;        // the fields undone, newest last
  std::optional<Field> strokeStart;  // the field when the pointer's stroke began: one undo step
  PointerEvent pointer;              // the pointer as last reported
  std::deque<EditorInput> handed;    // arrows and pointer events not yet taken
  Question question = Question::None;
  bool helpShown = false;  // the help page covers the field
  std::string message;     // the bottom row's message, until the next input
  bool playing = false;    // the test game runs
  bool leaving = false;    // the editor ends after this input
  bool browsing = false;   // the browser of levels covers the field
  LevelBrowser browser;
  std::function<void(const std::string&)> opened;  // told the name of every level opened (the web page's bar)
  Shown shown;
};

// A typed key with a capital letter as its small one: the editor's keys work
// with Caps Lock on too.
inline int LowerCaseKey(int key) { return key >= 'A' && key <= 'Z' ? key - 'A' + 'a' : key; }

// The errors among the findings (the rest are warnings).
inline int ErrorCount(const std::vector<Finding>& findings) {
  int errors = 0;
  for (const Finding& finding : findings) errors += finding.error ? 1 : 0;
  return errors;
}

// "1 error", "2 errors": a count and its noun.
inline std::string Counted(int n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// The field holds changes the file does not.
inline bool Unsaved(const Editor& editor) { return !(editor.field == editor.saved); }
