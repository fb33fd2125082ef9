#include "edit_actions.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "edit_field.h"
#include "maze/cell_codes.h"
#include "maze/draw_maze.h"
#include "maze/grid.h"

namespace {

constexpr int kCellPixels = kImageSize;  // pixels, the side of a cell

// The keys of what the editor places besides the cell codes' own keys.
struct KeyThing {
  int key;  // lower case
  char thing;
};
constexpr KeyThing kEditorKeys[] = {{'w', kPickedWall}, {' ', kCellFloor}};

// The field before a change joins the undo steps, when the change changed
// anything; a new step forgets what was undone.
void Record(Editor& editor, const Field& before) {
  if (editor.field == before) return;
  editor.undo.push_back(before);
  if (editor.undo.size() > kMostUndoSteps) editor.undo.erase(editor.undo.begin());
  editor.redo.clear();
}

// Places the thing at the cell and, with mirror painting on, its mirror
// images at the mirrored cells (a cell on a mirror's axis gets the first
// image that lands on it); a home cell or a ghost start only at the cell.
Outcome PlaceMirrored(Editor& editor, Cell cell, char thing) {
  Outcome outcome = Outcome::Done;
  std::vector<Cell> placed;
  for (const Reflection reflection : ReflectionsOf(editor.mirror)) {
    const Cell image = Reflected(cell, reflection);
    if (std::find(placed.begin(), placed.end(), image) != placed.end()) continue;
    if (!placed.empty() && IsSingle(thing)) {
      outcome = Outcome::SingleNotMirrored;
      continue;
    }
    placed.push_back(image);
    PlaceThing(editor.field, image, Reflected(thing, reflection));
  }
  return outcome;
}

Outcome PlaceAsStep(Editor& editor, Cell cell, char thing) {
  const Field before = editor.field;
  const Outcome outcome = PlaceMirrored(editor, cell, thing);
  Record(editor, before);
  return outcome;
}

// A stroke of the pointer ends: its changes become one undo step.
void EndStroke(Editor& editor) {
  editor.spanning = false;
  if (!editor.strokeStart) return;
  Record(editor, *editor.strokeStart);
  editor.strokeStart.reset();
}

// Walks the cursor to the cell one side-by-side step at a time, along the
// straight line between them, placing the thing on every cell it enters
// (none when thing is '\0').
Outcome PaintTo(Editor& editor, Cell to, char thing) {
  const Cell from = editor.cursor;
  const int dx = std::abs(to.column - from.column), dy = std::abs(to.row - from.row);
  const int sx = to.column > from.column ? 1 : -1, sy = to.row > from.row ? 1 : -1;
  Outcome outcome = Outcome::Done;
  for (int x = 0, y = 0; x < dx || y < dy;) {
    // Step across when that keeps closer to the line than a step down.
    if (y == dy || (x < dx && (2 * x + 1) * dy < (2 * y + 1) * dx)) {
      ++x;
    } else {
      ++y;
    }
    editor.cursor = {from.column + sx * x, from.row + sy * y};
    if (thing != '\0' && PlaceMirrored(editor, editor.cursor, thing) != Outcome::Done)
      outcome = Outcome::SingleNotMirrored;
  }
  return outcome;
}

// Does something to the marked rectangle and its mirror images (each image
// once), as one undo step, and drops the mark.
template <typename Change>
Outcome ChangeMarked(Editor& editor, Change change) {
  EndStroke(editor);
  const std::optional<Area> area = MarkedArea(editor);
  if (!area) return Outcome::NoMark;
  const Field before = editor.field;
  std::vector<Area> done;
  for (const Reflection reflection : ReflectionsOf(editor.mirror)) {
    const Area image = Reflected(*area, reflection);
    if (std::find(done.begin(), done.end(), image) != done.end()) continue;
    done.push_back(image);
    change(image, reflection);
  }
  Record(editor, before);
  editor.mark.reset();
  return Outcome::Done;
}

// The last thing placed, along or on all of the marked rectangle; never a
// rectangle of a single thing.
template <typename Place>
Outcome PlaceOnMarked(Editor& editor, Place place) {
  if (!MarkedArea(editor)) return Outcome::NoMark;
  const char thing = editor.lastPlaced;
  if (IsSingle(thing)) return Outcome::SingleInRectangle;
  return ChangeMarked(editor, [&editor, thing, place](const Area& area, Reflection reflection) {
    place(editor.field, area, Reflected(thing, reflection));
  });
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
  for (const CellCodeRow& row : CellCodeRows()) {
    if (row.editorKey == kCodeIsItsKey) {
      if (key >= row.first && key <= row.last) return static_cast<char>(key);
    } else if (row.editorKey != '\0' && row.editorKey == LowerCaseKey(key)) {
      return row.first;
    }
  }
  for (const KeyThing& k : kEditorKeys) {
    if (k.key == LowerCaseKey(key)) return k.thing;
  }
  return std::nullopt;
}

Outcome PlaceAtCursor(Editor& editor, char thing) {
  EndStroke(editor);
  editor.lastPlaced = thing;
  return PlaceAsStep(editor, editor.cursor, thing);
}

Outcome MoveCursor(Editor& editor, int scanCode) {
  EndStroke(editor);
  Cell next = editor.cursor;
  switch (scanCode) {
    case kScanUp: --next.row; break;
    case kScanDown: ++next.row; break;
    case kScanLeft: --next.column; break;
    case kScanRight: ++next.column; break;
    default: return Outcome::Done;
  }
  if (!IsInField(next.column, next.row)) return Outcome::Done;
  editor.cursor = next;
  return editor.painting ? PlaceAsStep(editor, next, editor.lastPlaced) : Outcome::Done;
}

bool IsJumpKey(int key) {
  return key == kKeyHome || key == kKeyEnd || key == kKeyPageUp || key == kKeyPageDown;
}

Outcome JumpCursor(Editor& editor, int key) {
  EndStroke(editor);
  Cell to = editor.cursor;
  switch (key) {
    case kKeyHome: to.column = 1; break;
    case kKeyEnd: to.column = kFieldColumns; break;
    case kKeyPageUp: to.row = 1; break;
    case kKeyPageDown: to.row = kFieldRows; break;
    default: return Outcome::Done;
  }
  const Field before = editor.field;
  const Outcome outcome = PaintTo(editor, to, editor.painting ? editor.lastPlaced : '\0');
  Record(editor, before);
  return outcome;
}

void TogglePainting(Editor& editor) { editor.painting = !editor.painting; }

void CycleMirror(Editor& editor) {
  switch (editor.mirror) {
    case Mirror::Off: editor.mirror = Mirror::LeftRight; break;
    case Mirror::LeftRight: editor.mirror = Mirror::TopBottom; break;
    case Mirror::TopBottom: editor.mirror = Mirror::Both; break;
    case Mirror::Both: editor.mirror = Mirror::Off; break;
  }
}

void ToggleMark(Editor& editor) {
  EndStroke(editor);
  if (editor.mark) {
    editor.mark.reset();
  } else {
    editor.mark = editor.cursor;
  }
}

std::optional<Area> MarkedArea(const Editor& editor) {
  if (!editor.mark) return std::nullopt;
  return AreaBetween(*editor.mark, editor.cursor);
}

Outcome OutlineMarked(Editor& editor) { return PlaceOnMarked(editor, PlaceOutline); }

Outcome FillMarked(Editor& editor) { return PlaceOnMarked(editor, PlaceFill); }

Outcome CopyMarked(Editor& editor) {
  const std::optional<Area> area = MarkedArea(editor);
  if (!area) return Outcome::NoMark;
  editor.clip = CopyOfArea(editor.field, *area);
  editor.mark.reset();
  return Outcome::Done;
}

Outcome CutMarked(Editor& editor) {
  const std::optional<Area> area = MarkedArea(editor);
  if (!area) return Outcome::NoMark;
  editor.clip = CopyOfArea(editor.field, *area);
  return ChangeMarked(
      editor, [&editor](const Area& image, Reflection) { PlaceFill(editor.field, image, kCellFloor); });
}

Outcome PasteAtCursor(Editor& editor) {
  EndStroke(editor);
  if (editor.clip.Empty()) return Outcome::NothingCopied;
  const Field before = editor.field;
  const Clip& clip = editor.clip;
  const Area whole{editor.cursor,
                   {editor.cursor.column + clip.columns - 1, editor.cursor.row + clip.rows - 1}};
  const bool hasSingle = std::any_of(clip.codes.begin(), clip.codes.end(), IsSingle);
  Outcome outcome = Outcome::Done;
  std::vector<Area> done;
  for (const Reflection reflection : ReflectionsOf(editor.mirror)) {
    const Area image = Reflected(whole, reflection);
    if (std::find(done.begin(), done.end(), image) != done.end()) continue;
    const bool identity = reflection == Reflection{};
    if (!identity && hasSingle) outcome = Outcome::SingleNotMirrored;
    done.push_back(image);
    PlaceClip(editor.field, Reflected(clip, reflection), image.first, identity);
  }
  Record(editor, before);
  return outcome;
}

Outcome TakePointer(Editor& editor, const PointerEvent& pointer) {
  const PointerEvent was = editor.pointer;
  editor.pointer = pointer;
  if (pointer.buttons == 0) {
    EndStroke(editor);
    return Outcome::Done;
  }
  const char thing = (pointer.buttons & kPointerLeft) ? editor.lastPlaced : kCellFloor;
  const std::optional<Cell> cell = CellAtPixel(pointer.x, pointer.y);
  const bool pressed = (pointer.buttons & ~was.buttons) != 0;
  if (pressed) {
    EndStroke(editor);
    editor.spanning = pointer.shift;
    if (editor.spanning) editor.mark.reset();
    if (!editor.spanning) editor.strokeStart = editor.field;
  }
  if (!cell) return Outcome::Done;
  if (editor.spanning) {
    // The corner is the first cell of the field the drag meets.
    if (!editor.mark) editor.mark = *cell;
    editor.cursor = *cell;
    return Outcome::Done;
  }
  if (!editor.strokeStart) return Outcome::Done;
  // A stroke that left the field goes on from where the pointer comes back.
  if (pressed || !CellAtPixel(was.x, was.y)) {
    editor.cursor = *cell;
    return PlaceMirrored(editor, *cell, thing);
  }
  return PaintTo(editor, *cell, thing);
}

bool Undo(Editor& editor) { return StepTo(editor, editor.undo, editor.redo); }

bool Redo(Editor& editor) { return StepTo(editor, editor.redo, editor.undo); }

std::optional<Cell> CellAtPixel(int x, int y) {
  if (x < 1 || y < 1) return std::nullopt;
  const Cell cell{(x - 1) / kCellPixels + 1, (y - 1) / kCellPixels + 1};
  if (!IsInField(cell.column, cell.row)) return std::nullopt;
  return cell;
}
