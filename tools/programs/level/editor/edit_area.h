// Rectangles of the field and its mirror images: what the editor's
// rectangle keys (outline, fill, copy, cut, paste) and mirror painting do to
// the field. Each function changes the field only; the editor's actions make
// a change one undo step.
#pragma once

#include <vector>

#include "editor.h"

// A rectangle of field cells, its edges included.
struct Area {
  Cell first;  // the top-left cell
  Cell last;   // the bottom-right cell
  int Columns() const { return last.column - first.column + 1; }
  int Rows() const { return last.row - first.row + 1; }
  bool Contains(Cell cell) const {
    return cell.column >= first.column && cell.column <= last.column && cell.row >= first.row &&
           cell.row <= last.row;
  }
  bool operator==(const Area&) const = default;
};

// The rectangle with these two cells as opposite corners.
Area AreaBetween(Cell a, Cell b);

// The sides of a cell of the area that lie on the area's edge (kSide... of
// wall_pieces.h); 0 inside it or outside.
int EdgeSides(const Area& area, Cell cell);

// One mirror image of the field: across its middle column (column c becomes
// 22 - c), its middle row (row r becomes 16 - r), both, or neither.
struct Reflection {
  bool columns = false;
  bool rows = false;
  bool operator==(const Reflection&) const = default;
};

// "off", "left-right", "top-bottom", "both".
const char* MirrorName(Mirror mirror);

// The images mirror painting places things at: the identity first, then the
// mirror images of the mode.
std::vector<Reflection> ReflectionsOf(Mirror mirror);

Cell Reflected(Cell cell, Reflection reflection);
Area Reflected(const Area& area, Reflection reflection);
// A thing's mirror image: a wall piece given as a digit leaves its cell by
// the mirrored sides; everything else is its own mirror image.
char Reflected(char thing, Reflection reflection);

// The home cell and the ghost start are single: mirror painting places no
// mirror image of them.
bool IsSingle(char thing);

// Places the thing (a cell code or kPickedWall) along the area's edge. Walls
// become a closed box of pieces ("1", "6", "2", "5", "3", "4"; a bar or a
// post for an area one cell wide, a picked wall for one cell).
void PlaceOutline(Field& field, const Area& area, char thing);

// Places the thing on every cell of the area, row by row.
void PlaceFill(Field& field, const Area& area, char thing);

// The codes of the area.
Clip CopyOfArea(const Field& field, const Area& area);

// The clip's mirror image.
Clip Reflected(const Clip& clip, Reflection reflection);

// The clip's codes with its top-left corner at the cell (which may lie off
// the field), as they are, clipped at the field's edge; then the wall pieces
// on both sides of the border of what was placed are picked anew, so that
// they join what they meet. A home cell or ghost start in the clip turns any
// other into empty floor; `singles` false leaves their cells as they were.
void PlaceClip(Field& field, const Clip& clip, Cell topLeft, bool singles);
