/*
 * Brings the screen up to the state of an Editor while redrawing as little as possible. DrawEditor
 * picks one of three pages: help, the browser of levels, or the field. For the field, LooksOf
 * works out from the state how each cell should look, and DrawLook repaints the cells whose look
 * differs from the one remembered in Shown; DrawBottomRow treats the text row the same way. Shown
 * must therefore match what is really on the screen: code that draws over a cell or the bottom row
 * has to record it there, or have StartAfresh reset it, else later changes are missed.
 */
#include "edit_screen.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "core/game_state.h"
#include "core/sprites.h"
#include "draw_marks.h"
#include "edit_actions.h"
#include "edit_levels.h"
#include "edit_levels_screen.h"
#include "maze/draw_maze.h"
#include "maze/grid.h"
#include "platform/palette.h"
#include "wall_pieces.h"

namespace {

constexpr int kBlack = 0;
constexpr int kKeysColour = kLightGrey;             // the keys line and the help page's texts
constexpr int kPaintingColour = kHomeMarkColour;    // the cursor while painting
constexpr int kErrorColour = kErrorMarkColour;      // the frame of an error, its text
constexpr int kWarningColour = kWarningMarkColour;  // the frame of a warning, its text, questions
constexpr int kCursorColour = kWhite;               // also messages
constexpr int kAreaColour = kLightBlue;             // the edge of the marked rectangle
constexpr int kAreaLineWidth = 2;                   // pixels: the edge's lines, from the cells' edge in
constexpr int kCursorInset = 1;                     // pixels: the cursor is two frames, 1 and 2 pixels in
constexpr int kBottomRow = kTextRows;               // the text row below the field
constexpr char kBlankLook = ' ';                    // a cell that draws the blank image
constexpr int kHelpFindingsRow = 23;  // text row of the help page's note on the file and findings
constexpr int kHelpLastRow = 28;      // text row of the help page's last finding
constexpr int kHelpIndent = 5;        // text columns: continued lines of a finding
constexpr const char* kKeysLine =
    "w wall  a dot  b pill  c ghost  h home  e tunnel  g block  d floor   F1 all keys";

constexpr const char* kHelpKeys[] = {
    "Arrows  the cursor   Home, End  first, last column   PgUp, PgDn  first, last row",
    "w  a wall, its piece picked from the walls beside it   0 to 9  that wall piece",
    "a  a dot             b  a power pill                   c  the ghosts' start",
    "h  the home cell     e  a tunnel end                   g  a solid block",
    "d or Space  empty floor",
    "p  painting on and off: every cell the cursor enters gets the last thing placed",
    "m  mirror painting: off, left-right, top-bottom, both: all placed is mirrored",
    "v  a rectangle's corner at the cursor, which spans it (v again or Esc: none)",
    "o  the last thing placed along its edge (walls: a closed box)    f  on all of it",
    "y  copy it           x  cut it (to empty floor)        i  paste at the cursor",
    "u  undo              r  redo                           s  save",
    "t  play the level in the game as it stands; the game's end comes back here",
    "l  the levels        q  leave (asking first when there are unsaved changes)",
    "Mouse: the left button places, a drag paints, the right button empties; a drag",
    "with Shift held spans a rectangle                      F1  this page",
    "The levels: arrows, Home, End, PgUp, PgDn and a click choose; Enter or a click",
    "on the chosen one opens it; n names a new level; Esc back to the level; q leave",
    "Framed: light green home, light magenta the ghosts' start and way in, light cyan",
    "the tunnel ends, light blue the rectangle, light red errors, yellow warnings",
};
constexpr int kHelpKeysRow = 3;  // text row of the first line of keys

// Runs at compile time, so a help text that is too long stops the build instead of running over
// the screen's edge.
template <std::size_t N>
constexpr bool FitTheScreen(const char* const (&lines)[N]) {
  for (const char* line : lines) {
    if (std::char_traits<char>::length(line) > kTextColumns) return false;
  }
  return true;
}
static_assert(FitTheScreen(kHelpKeys) && std::char_traits<char>::length(kKeysLine) <= kTextColumns,
              "every line of help fits the screen's 80 columns");
// The 19 lines from row 3 end on row 21, and 3 + 19 = 22 is below 23, which leaves row 22 blank.
// One more line would make it 23 and fail here, so a new line needs kHelpFindingsRow moved down
// too.
static_assert(kHelpKeysRow + static_cast<int>(std::size(kHelpKeys)) < kHelpFindingsRow,
              "the keys end above the findings");

// The look of a cell's code: the image it draws, the home cell as the player.
char LookOfCode(char code) {
  // Codes without an image of their own share the blank look, so replacing one such code by
  // another does not by itself cause a redraw.
  if (code == kCellHome || IsDrawnByMaze(code)) return code;
  return kBlankLook;
}

// Each finding's colour on the cell it names; an error wins over a warning.
void MarkFindings(const std::vector<Finding>& findings,
                  CellLook (&looks)[kFieldRows + 1][kFieldColumns + 1]) {
  for (const Finding& finding : findings) {
    const std::optional<Cell> cell = CellOfFinding(finding);
    if (!cell) continue;
    int& colour = looks[cell->row][cell->column].findingColour;
    // Once a cell has the error colour nothing changes it, so the result does not depend on the
    // order of the findings.
    if (colour != kErrorColour) colour = finding.error ? kErrorColour : kWarningColour;
  }
}

// The edges of the marked rectangle and of its mirror images, which the
// rectangle's actions change too.
void MarkArea(const Area& area, Mirror mirror, CellLook (&looks)[kFieldRows + 1][kFieldColumns + 1]) {
  for (const Reflection reflection : ReflectionsOf(mirror)) {
    const Area image = Reflected(area, reflection);
    for (int row = image.first.row; row <= image.last.row; ++row) {
      for (int column = image.first.column; column <= image.last.column; ++column) {
        // The sides are added, not assigned, because the rectangle and its images can overlap, and
        // a cell may lie on the edge of several. The indexes are not checked, so the area and its
        // images must lie within the field.
        looks[row][column].areaSides |= EdgeSides(image, {column, row});
      }
    }
  }
}

// Builds every look anew from the state, in layers. The loop over the codes has to come first, as
// it replaces the whole CellLook and would wipe out marks, findings and cursor set before it.
// Nothing is drawn here; DrawEditor compares the result with what is shown.
void LooksOf(const Editor& editor, CellLook (&looks)[kFieldRows + 1][kFieldColumns + 1]) {
  for (int row = 1; row <= kFieldRows; ++row) {
    for (int column = 1; column <= kFieldColumns; ++column) {
      looks[row][column] = CellLook{LookOfCode(editor.field.codes[row][column])};
    }
  }
  const LevelMarks& marks = editor.marks;
  // Gives null for a cell outside the field, so that a mark or route cell there is passed over
  // instead of being written beyond the array.
  auto look = [&looks](Cell cell) -> CellLook* {
    return IsInField(cell.column, cell.row) ? &looks[cell.row][cell.column] : nullptr;
  };
  if (marks.home && look(*marks.home)) look(*marks.home)->markColour = kHomeMarkColour;
  if (marks.ghostStart && look(*marks.ghostStart))
    look(*marks.ghostStart)->markColour = kGhostStartMarkColour;
  // Numbers count from 1 because 0 means no tunnel end: the end at index 0 gets 1, and DrawLook
  // takes the 1 off again before it asks for the end's label.
  for (std::size_t k = 0; k < marks.tunnelEnds.size(); ++k) {
    if (CellLook* end = look(marks.tunnelEnds[k])) end->tunnelNumber = static_cast<int>(k) + 1;
  }
  MarkFindings(editor.findings, looks);
  for (const Cell& cell : RouteCells(editor.findings, marks)) {
    if (CellLook* on = look(cell)) on->onRoute = true;
  }
  if (const std::optional<Area> area = MarkedArea(editor)) MarkArea(*area, editor.mirror, looks);
  // The cursor is used as an index without a check, so whatever moves it must keep it within the
  // field's rows and columns from 1.
  looks[editor.cursor.row][editor.cursor.column].cursorColour =
      editor.painting ? kPaintingColour : kCursorColour;
}

// Lines along the sides of the cell that lie on the marked rectangle's edge.
void DrawAreaEdge(Cell cell, int sides) {
  Platform& platform = Machine();
  const int left = CellPixelX(cell.column), top = CellPixelY(cell.row);
  // Right and bottom are the last pixels inside the cell, hence the - 1: an image 16 pixels wide
  // at x 32 would end at 47. Each side's lines then step inwards, so the edge never spills into a
  // neighbouring cell that is not being redrawn.
  const int right = left + kImageSize - 1, bottom = top + kImageSize - 1;
  for (int in = 0; in < kAreaLineWidth; ++in) {
    if (sides & kSideLeft) platform.Line(left + in, top, left + in, bottom, kAreaColour);
    if (sides & kSideRight) platform.Line(right - in, top, right - in, bottom, kAreaColour);
    if (sides & kSideUp) platform.Line(left, top + in, right, top + in, kAreaColour);
    if (sides & kSideDown) platform.Line(left, bottom - in, right, bottom - in, kAreaColour);
  }
}

// Paints one cell from nothing: the image first, which covers the frames of the earlier look, then
// the marks over it. Where frames meet, the later one wins, so the order of the steps is the order
// of importance. A finding's frame at inset 0 covers the outer line of the rectangle's edge, and
// the cursor comes last so that no other mark hides it.
void DrawLook(Cell cell, const CellLook& look) {
  if (look.code == kCellHome) {
    DrawCell(cell.column, cell.row, kKindPlayerRight);
  } else if (look.code == kBlankLook) {
    DrawCell(cell.column, cell.row, kKindBlank);
  } else {
    DrawCellByCode(cell.column, cell.row, look.code);
  }
  if (look.markColour != 0) FrameCell(cell, kMarkInset, look.markColour);
  if (look.tunnelNumber > 0) MarkCell(cell, TunnelEndNumber(look.tunnelNumber - 1), kTunnelMarkColour);
  if (look.onRoute) FrameCell(cell, kRouteInset, kGhostStartMarkColour);
  if (look.areaSides != 0) DrawAreaEdge(cell, look.areaSides);
  if (look.findingColour != 0) FrameCell(cell, 0, look.findingColour);
  if (look.cursorColour != 0) {
    FrameCell(cell, kCursorInset, look.cursorColour);
    FrameCell(cell, kCursorInset + 1, look.cursorColour);
  }
}

// The screen cleared: it shows the blank image everywhere, when that is black.
void StartAfresh(Shown& shown) {
  Machine().ClearScreen();
  const Image& blank = game.sprites->blankImage;
  // The size in bytes serves as the number of pixels, which holds only while a pixel is one byte.
  const bool blankIsBlack = std::all_of(&blank.px[0][0], &blank.px[0][0] + sizeof blank.px,
                                        [](std::uint8_t p) { return p == kBlack; });
  for (auto& row : shown.cells) {
    // With a black blank image the cleared screen already shows empty floor, so those cells count
    // as drawn and are skipped. Otherwise the default look, whose code is not the blank one, makes
    // the empty floor be drawn as well.
    for (CellLook& look : row) look = blankIsBlack ? CellLook{kBlankLook} : CellLook{};
  }
  // A full row of blanks, not an empty string, because DrawBottomRow compares the rows character
  // by character over all the columns.
  shown.bottomRow.assign(kTextColumns, ' ');
  shown.bottomColour = kBlack;
  shown.page = Shown::Page::Field;
}

// "row 3, column 5: ..." for a finding on a cell, else its message.
std::string Placed(const Finding& finding) {
  const std::optional<Cell> cell = CellOfFinding(finding);
  if (!cell) return finding.message;
  return "row " + std::to_string(cell->row) + ", column " + std::to_string(cell->column) + ": " +
         finding.message;
}

std::string Described(const Finding& finding) {
  return (finding.error ? "error: " : "warning: ") + Placed(finding);
}

// The first match in the order of the list, or null; findings that name no cell in the field never
// match. The pointer goes into the vector, so it is good only until the findings change.
const Finding* FindingAt(const std::vector<Finding>& findings, Cell at) {
  for (const Finding& finding : findings) {
    const std::optional<Cell> cell = CellOfFinding(finding);
    if (cell && *cell == at) return &finding;
  }
  return nullptr;
}

// Two errors and a warning give "2 errors, 1 warning"; a kind with none is left out. No findings
// give an empty string, which DrawHelpPage uses as its test for a clean level.
std::string FindingsSummary(const std::vector<Finding>& findings) {
  const int errors = ErrorCount(findings);
  const int warnings = static_cast<int>(findings.size()) - errors;
  std::string summary;
  if (errors > 0) summary = Counted(errors, "error", "errors");
  if (warnings > 0) summary += (summary.empty() ? "" : ", ") + Counted(warnings, "warning", "warnings");
  return summary;
}

// The cases follow the order of those in BottomRowText, so that the colour belongs to the text; a
// change to one needs the same change in the other. The note on a missing home cell has no case
// here and takes the colour of the finding chosen below.
int BottomRowColour(const Editor& editor) {
  if (editor.question != Question::None) return kWarningColour;
  if (!editor.message.empty() || (editor.browsing && editor.browser.naming)) return kCursorColour;
  if (editor.browsing) return kKeysColour;
  const Finding* at = FindingAt(editor.findings, editor.cursor);
  if (!at && !editor.findings.empty()) at = &editor.findings.front();
  if (at) return at->error ? kErrorColour : kWarningColour;
  return kKeysColour;
}

// The text as the row's 80 columns hold it, with the tag at their right end:
// a longer text is cut after its last whole word that leaves room for "..."
// (the help page has it whole).
std::string RowOf(const std::string& text, const std::string& tag) {
  // The result is exactly as wide as the screen, which DrawBottomRow relies on. With the tag " 5 x
  // 3" of 6 characters the text gets 74 columns; a longer text is cut at the last blank at or
  // before index 71, so that with the three dots it still fits. A text without a blank there is
  // cut at 71, within the word.
  constexpr std::string_view kCut = "...";
  const std::size_t width = kTextColumns - std::min(tag.size(), std::size_t{kTextColumns});
  std::string row = text;
  if (row.size() > width) {
    const std::size_t room = width - std::min(kCut.size(), width);
    const std::size_t blank = row.rfind(' ', room);
    row = row.substr(0, blank == std::string::npos ? room : blank) + std::string(kCut);
  }
  row.resize(width, ' ');
  return row + tag.substr(0, kTextColumns);
}

// What the bottom row shows at its right end: the marked rectangle's size
// and the mode of mirror painting.
std::string BottomRowTag(const Editor& editor) {
  // Each part starts with a blank, which keeps the tag apart from a text that fills its whole
  // width.
  std::string tag;
  if (const std::optional<Area> area = MarkedArea(editor))
    tag += " " + std::to_string(area->Columns()) + " x " + std::to_string(area->Rows());
  if (editor.mirror != Mirror::Off) tag += std::string(" mirror ") + MirrorName(editor.mirror);
  return tag;
}

}  // namespace

void DrawBottomRow(Shown& shown, const std::string& text, int colour, const std::string& tag) {
  const std::string row = RowOf(text, tag);
  if (row == shown.bottomRow && colour == shown.bottomColour) return;
  // Only the stretch that changed is printed again; a change of colour is all of it.
  std::size_t first = 0, last = kTextColumns;
  // The rows must differ here, since equal rows in an equal colour have returned above, so both
  // loops stop. Going from "2 errors" to "3 errors" leaves first 0 and last 1, and one character
  // is printed. A new Shown has an empty row but colour 0, so a first call in another colour skips
  // the comparison.
  if (colour == shown.bottomColour) {
    while (row[first] == shown.bottomRow[first]) ++first;
    while (row[last - 1] == shown.bottomRow[last - 1]) --last;
  }
  Machine().SetTextColour(colour);
  // Indexes into the row count from 0 and text columns from 1, hence the + 1.
  Machine().PrintText(kBottomRow, static_cast<int>(first) + 1,
                      std::string_view(row).substr(first, last - first));
  shown.bottomRow = row;
  shown.bottomColour = colour;
}

namespace {

// Text cut into lines of the screen's width; continued lines indented.
std::vector<std::string> Wrapped(const std::string& text) {
  std::vector<std::string> lines;
  std::string rest = text;
  // Four blanks for an indent of 5, as the continued text then starts in column 5. The first line
  // holds 80 characters, the later ones 76 after their blanks.
  const std::string indent(kHelpIndent - 1, ' ');
  while (!rest.empty()) {
    const std::size_t room = kTextColumns - (lines.empty() ? 0 : indent.size());
    // The search may find the blank at index room itself, so a line can be filled to its last
    // column.
    std::size_t cut = rest.size() <= room ? rest.size() : rest.rfind(' ', room);
    // A word longer than the line has no blank to cut at and is split at the width. This also
    // keeps the cut above 0, without which the loop would never end.
    if (cut == std::string::npos || cut == 0) cut = std::min(room, rest.size());
    lines.push_back((lines.empty() ? "" : indent) + rest.substr(0, cut));
    rest.erase(0, cut);
    while (!rest.empty() && rest.front() == ' ') rest.erase(0, 1);
  }
  return lines;
}

// The help page: the keys, the pointer, and every finding of the level
// being edited (none in the browser).
void DrawHelpPage(const Editor& editor) {
  // Prints the whole page, bottom row included, without recording the text in Shown; DrawEditor
  // only notes that the help page is up.
  Platform& platform = Machine();
  platform.ClearScreen();
  platform.SetTextColour(kCursorColour);
  platform.PrintText(1, 1, "ZOKII level editor: " + (editor.browsing ? "the levels" : editor.fileName));
  platform.SetTextColour(kKeysColour);
  int row = kHelpKeysRow;
  for (const char* line : kHelpKeys) platform.PrintText(row++, 1, line);
  platform.SetTextColour(kCursorColour);
  platform.PrintText(kBottomRow, 1,
                     std::string("Any key goes back to ") + (editor.browsing ? "the levels." : "the level."));
  if (editor.browsing) return;
  platform.SetTextColour(kKeysColour);
  std::vector<std::string> lines;
  if (!editor.fileNote.empty()) lines = Wrapped(editor.fileNote);
  const std::string summary = FindingsSummary(editor.findings);
  lines.push_back(summary.empty() ? "The level checker finds nothing."
                                  : "The level checker finds " + summary + ":");
  if (editor.fairness && !editor.fairness->Done()) {
    lines.push_back("It is playing the level's start, " + std::to_string(editor.fairness->SeedsPlayed()) +
                    " of " + std::to_string(editor.fairness->SeedsInAll()) +
                    " trial games so far: more may follow.");
  }
  for (const Finding& finding : editor.findings) {
    for (const std::string& line : Wrapped(Described(finding))) lines.push_back(line);
  }
  row = kHelpFindingsRow;
  // Rows 23 to 28 hold six lines. Six lines are all printed; of eight, five are printed and the
  // sixth row says that there are more.
  for (std::size_t k = 0; k < lines.size() && row <= kHelpLastRow; ++k, ++row) {
    const bool cut = row == kHelpLastRow && k + 1 < lines.size();
    platform.PrintText(row, 1, cut ? "... and more: mend these first" : lines[k]);
  }
}

}  // namespace

// A cell outside the field counts as none, which lets the callers use the result as an index into
// the looks without checking it again.
std::optional<Cell> CellOfFinding(const Finding& finding) {
  if (!finding.cell || !IsInField(finding.cell->column, finding.cell->row)) return std::nullopt;
  return finding.cell;
}

// Only reads the state, so it can be called at any time. The first case that applies wins: a
// question hides a message, and a message hides the browser's text and the findings.
std::string BottomRowText(const Editor& editor) {
  switch (editor.question) {
    case Question::Leave: return "Leave without saving the changes? (y/n)";
    case Question::Overwrite: return editor.fileName + " was not a standard level: overwrite it? (y/n)";
    case Question::ShowLevels: return "Show the levels, leaving the changes unsaved? (y/n)";
    case Question::ChangedOnDisk:
      return editor.fileName + " changed on disk since it was read: save over it? (y/n)";
    case Question::ReadOnly: return editor.fileName + " is read-only: save over it? (y/n)";
    case Question::None: break;
  }
  if (!editor.message.empty()) return editor.message;
  if (editor.browsing) return BrowserBottomRow(editor.browser);
  if (const Finding* at = FindingAt(editor.findings, editor.cursor))
    return (at->error ? "Error here: " : "Warning here: ") + at->message;
  if (!editor.marks.home)
    return "No home cell yet (\"h\" places it): " + FindingsSummary(editor.findings) + ".";
  if (!editor.findings.empty())
    return FindingsSummary(editor.findings) + ": " + Placed(editor.findings.front());
  return kKeysLine;
}

void DrawEditor(Editor& editor) {
  Shown& shown = editor.shown;
  if (editor.helpShown) {
    // Drawn on entering the page and then left alone, so later calls cost nothing while it is up.
    if (shown.page != Shown::Page::Help) DrawHelpPage(editor);
    shown.page = Shown::Page::Help;
    return;
  }
  if (editor.browsing) {
    DrawLevels(editor.browser, shown);
    DrawBottomRow(shown, BottomRowText(editor), BottomRowColour(editor));
    return;
  }
  // The help page has overwritten the cells and the bottom row that Shown still remembers, so
  // comparing with them would leave parts of the old page standing.
  if (shown.page != Shown::Page::Field) StartAfresh(shown);
  CellLook looks[kFieldRows + 1][kFieldColumns + 1];
  LooksOf(editor, looks);
  for (int row = 1; row <= kFieldRows; ++row) {
    for (int column = 1; column <= kFieldColumns; ++column) {
      // With no rectangle marked and painting off, moving the cursor by a cell changes two looks,
      // the cell left and the cell entered, and only those two are drawn.
      if (looks[row][column] == shown.cells[row][column]) continue;
      DrawLook({column, row}, looks[row][column]);
      shown.cells[row][column] = looks[row][column];
    }
  }
  DrawBottomRow(shown, BottomRowText(editor), BottomRowColour(editor), BottomRowTag(editor));
}
