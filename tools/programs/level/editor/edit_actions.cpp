#include "edit_actions.h"

#include <cstdlib>

#include "edit_field.h"
#include "maze/draw_maze.h"
#include "maze/grid.h"

namespace {

constexpr int kCellPixels = kImageSize;  // pixels, the side of a cell

struct KeyThing {
  int key;  // lower case
  char thing;
};
constexpr KeyThing kKeyThings[] = {
    {'w', kPickedWall}, {'a', kCellDot},   {'b', kCellPowerPill}, {'c', kCellGhostStart}, {'h', kCellHome},
    {'e', kCellTunnel}, {'g', kCellBlock}, {'d', kCellFloor},     {' ', kCellFloor},
};

// The field before a change joins the undo steps, when the change changed
// anything; a new step forgets what was undone.
void Record(Editor& editor, const Field& before) {
  if (editor.field == before) return;
  editor.undo.push_back(before);
  if (editor.undo.size() > kMostUndoSteps) editor.undo.erase(editor.undo.begin());
  editor.redo.clear();
}

void PlaceAsStep(Editor& editor, Cell cell, char thing) {
  const Field before = editor.field;
  PlaceThing(editor.field, cell, thing);
  Record(editor, before);
}

// A stroke of the pointer ends: its changes become one undo step.
void EndStroke(Editor& editor) {
  if (!editor.strokeStart) return;
  Record(editor, *editor.strokeStart);
  editor.strokeStart.reset();
}

// Walks the cursor to the cell one side-by-side step at a time, along the
// straight line between them, placing the thing on every cell it enters.
void PaintTo(Editor& editor, Cell to, char thing) {
  const Cell from = editor.cursor;
  const int dx = std::abs(to.column - from.column), dy = std::abs(to.row - from.row);
  const int sx = to.column > from.column ? 1 : -1, sy = to.row > from.row ? 1 : -1;
  for (int x = 0, y = 0; x < dx || y < dy;) {
    // Step across when that keeps closer to the line than a step down.
    if (y == dy || (x < dx && (2 * x + 1) * dy < (2 * y + 1) * dx)) {
      ++x;
    } else {
      ++y;
    }
    editor.cursor = {from.column + sx * x, from.row + sy * y};
    PlaceThing(editor.field, editor.cursor, thing);
  }
}

// The field becomes the newest of the steps it goes to; the field it was
// joins the other way back.
bool StepTo(Editor& editor, std::vector<Field>& steps, std::vector<Field>& back) {
  EndStroke(editor);
  if (steps.empty()) return false;
  back.push_back(editor.field);
  editor.field = steps.back();
  steps.pop_back();
  return true;
}

}  // namespace

std::optional<char> ThingOfKey(int key) {
  if (key >= '0' && key <= '9') return static_cast<char>(key);
  for (const KeyThing& k : kKeyThings) {
    if (k.key == LowerCaseKey(key)) return k.thing;
  }
  return std::nullopt;
}

void PlaceAtCursor(Editor& editor, char thing) {
  EndStroke(editor);
  editor.lastPlaced = thing;
  PlaceAsStep(editor, editor.cursor, thing);
}

void MoveCursor(Editor& editor, int scanCode) {
  EndStroke(editor);
  Cell next = editor.cursor;
  switch (scanCode) {
    case kScanUp: --next.row; break;
    case kScanDown: ++next.row; break;
    case kScanLeft: --next.column; break;
    case kScanRight: ++next.column; break;
    default: return;
  }
  if (!IsInField(next.column, next.row)) return;
  editor.cursor = next;
  if (editor.painting) PlaceAsStep(editor, next, editor.lastPlaced);
}

void TogglePainting(Editor& editor) { editor.painting = !editor.painting; }

void TakePointer(Editor& editor, const PointerEvent& pointer) {
  const PointerEvent was = editor.pointer;
  editor.pointer = pointer;
  if (pointer.buttons == 0) return EndStroke(editor);
  const char thing = (pointer.buttons & kPointerLeft) ? editor.lastPlaced : kCellFloor;
  const std::optional<Cell> cell = CellAtPixel(pointer.x, pointer.y);
  const bool pressed = (pointer.buttons & ~was.buttons) != 0;
  if (pressed) {
    EndStroke(editor);
    editor.strokeStart = editor.field;
  }
  if (!cell || !editor.strokeStart) return;
  // A stroke that left the field goes on from where the pointer comes back.
  if (pressed || !CellAtPixel(was.x, was.y)) {
    editor.cursor = *cell;
    PlaceThing(editor.field, *cell, thing);
  } else {
    PaintTo(editor, *cell, thing);
  }
}

bool Undo(Editor& editor) { return StepTo(editor, editor.undo, editor.redo); }

bool Redo(Editor& editor) { return StepTo(editor, editor.redo, editor.undo); }

std::optional<Cell> CellAtPixel(int x, int y) {
  if (x < 1 || y < 1) return std::nullopt;
  const Cell cell{(x - 1) / kCellPixels + 1, (y - 1) / kCellPixels + 1};
  if (!IsInField(cell.column, cell.row)) return std::nullopt;
  return cell;
}
