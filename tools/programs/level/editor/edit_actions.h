// What the author does to the level: the cursor moved or jumped, things
// placed (at the mirrored cells too, with mirror painting on), painting, the
// pointer's strokes, rectangles marked, outlined, filled, copied, cut and
// pasted, undo and redo. Each action changes the editor's state and returns
// what the bottom row is to say of it, if anything: the screen follows the
// state.
#pragma once

#include <optional>

#include "edit_area.h"
#include "editor.h"

// What an action did, for the bottom row to say.
enum class Outcome {
  Done,
  SingleNotMirrored,  // placed, but a home cell or a ghost start has no mirror image
  NoMark,             // a rectangle's action, with no rectangle marked
  SingleInRectangle,  // a rectangle of the home cell or the ghost start, which are single
  NothingCopied,      // a paste with nothing copied
};

// The thing a key places (a cell code or kPickedWall), if it places one:
// "w" a wall, "a" a dot, "b" a power pill, "c" the ghost start, "h" the home
// cell, "e" a tunnel end, "g" a block, "d" or a blank empty floor, in either
// case; a digit the wall piece of that code, as it is.
std::optional<char> ThingOfKey(int key);

// Places the thing at the cursor as one undo step, and makes it the thing
// painting places.
Outcome PlaceAtCursor(Editor& editor, char thing);

// Moves the cursor one cell in the arrow's direction, within the field; with
// painting on, the cell entered gets the last thing placed (one undo step).
Outcome MoveCursor(Editor& editor, int scanCode);

// Home, End, Page Up and Page Down: the cursor to the first or last column,
// the first or last row. With painting on, every cell on the way gets the
// last thing placed (one undo step). False for any other key.
bool IsJumpKey(int key);
Outcome JumpCursor(Editor& editor, int key);

void TogglePainting(Editor& editor);

// Mirror painting's next mode: off, left and right, top and bottom, both, off.
void CycleMirror(Editor& editor);

// "v": marks the cursor's cell as a corner of a rectangle, or drops the mark.
void ToggleMark(Editor& editor);

// The rectangle between the marked corner and the cursor, if one is marked.
std::optional<Area> MarkedArea(const Editor& editor);

// The marked rectangle's actions, each one undo step that drops the mark: the
// last thing placed along its edge, or on all of it; its codes copied, or
// copied and made empty floor (cut).
Outcome OutlineMarked(Editor& editor);
Outcome FillMarked(Editor& editor);
Outcome CopyMarked(Editor& editor);
Outcome CutMarked(Editor& editor);

// The copied rectangle placed with its top-left corner at the cursor (one
// undo step).
Outcome PasteAtCursor(Editor& editor);

// The pointer as now reported. A press of the left button moves the cursor
// to the cell and places the last thing placed there, the right button empty
// floor; moving with a button held paints every cell along the way. A stroke,
// from press to release, is one undo step. A press with Shift held marks the
// cell as a corner instead, and the drag moves the cursor to the other.
Outcome TakePointer(Editor& editor, const PointerEvent& pointer);

// A step back or forward; false when there is none.
bool Undo(Editor& editor);
bool Redo(Editor& editor);

// The cell under a screen pixel, if it is one of the field.
std::optional<Cell> CellAtPixel(int x, int y);
