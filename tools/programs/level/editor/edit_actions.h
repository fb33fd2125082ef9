// What the author does to the level: the cursor moved, things placed,
// painting, the pointer's strokes, undo and redo. Each action changes the
// editor's state and returns nothing to draw: the screen follows the state.
#pragma once

#include <optional>

#include "editor.h"

// The thing a key places (a cell code or kPickedWall), if it places one:
// "w" a wall, "a" a dot, "b" a power pill, "c" the ghost start, "h" the home
// cell, "e" a tunnel end, "g" a block, "d" or a blank empty floor, in either
// case; a digit the wall piece of that code, as it is.
std::optional<char> ThingOfKey(int key);

// Places the thing at the cursor as one undo step, and makes it the thing
// painting places.
void PlaceAtCursor(Editor& editor, char thing);

// Moves the cursor one cell in the arrow's direction, within the field; with
// painting on, the cell entered gets the last thing placed (one undo step).
void MoveCursor(Editor& editor, int scanCode);

void TogglePainting(Editor& editor);

// The pointer as now reported. A press of the left button moves the cursor
// to the cell and places the last thing placed there, the right button empty
// floor; moving with a button held paints every cell along the way. A stroke,
// from press to release, is one undo step.
void TakePointer(Editor& editor, const PointerEvent& pointer);

// A step back or forward; false when there is none.
bool Undo(Editor& editor);
bool Redo(Editor& editor);

// The cell under a screen pixel, if it is one of the field.
std::optional<Cell> CellAtPixel(int x, int y);
