/*
 * Works out rectangles and their mirror images in field coordinates, which count from 1, and
 * writes outlines, fills and clips into a Field the caller owns. Outlines and fills go cell by
 * cell through PlaceThing, so its rules for walls and single things hold there too. A clip is
 * written straight into the field instead, and only the walls along its border are picked again
 * afterwards. Mirror images are computed from a Reflection, with positions and wall pieces turned
 * separately. No state is kept between calls.
 */
#include "edit_area.h"

#include <algorithm>

#include "edit_field.h"
#include "maze/grid.h"
#include "wall_pieces.h"

namespace {

constexpr int kMirrorColumnSum = kFieldColumns + 1;  // a column and its mirror image add up to this
constexpr int kMirrorRowSum = kFieldRows + 1;        // a row and its mirror image add up to this

// The sides of a piece with left and right (or up and down) swapped.
int ReflectedSides(int sides, Reflection reflection) {
  // Both bits are read before either is cleared, so a piece that has both sides or neither comes
  // out unchanged.
  auto swap = [&sides](int a, int b) {
    const bool hasA = (sides & a) != 0, hasB = (sides & b) != 0;
    sides = (sides & ~(a | b)) | (hasA ? b : 0) | (hasB ? a : 0);
  };
  if (reflection.columns) swap(kSideLeft, kSideRight);
  if (reflection.rows) swap(kSideUp, kSideDown);
  return sides;
}

// The piece of the box drawn along the area's edge at the cell: it leaves
// its cell along the edge. A lone cell has no such piece ('\0').
char BoxPieceAt(const Area& area, Cell cell) {
  // In an area one row high each cell is on the top and bottom edge at once, but the row tests
  // below fail, so only left and right remain and a bar results. A 3 by 3 area's top-left cell
  // gets right and down.
  const bool across = cell.row == area.first.row || cell.row == area.last.row;
  const bool down = cell.column == area.first.column || cell.column == area.last.column;
  int sides = 0;
  if (across && cell.column > area.first.column) sides |= kSideLeft;
  if (across && cell.column < area.last.column) sides |= kSideRight;
  if (down && cell.row > area.first.row) sides |= kSideUp;
  if (down && cell.row < area.last.row) sides |= kSideDown;
  return PieceOfSides(sides);
}

// The cell may lie off the field, as the ring around an area at the border does; such cells and
// those that hold no wall are passed over.
void RepickWall(Field& field, Cell cell) {
  if (IsInField(cell.column, cell.row) && IsWallPiece(field.At(cell)))
    field.At(cell) = PickPieceAt(field, cell);
}

// The wall pieces on both sides of the area's edge picked anew: those just
// outside it first, then its own edge.
void RepickAlongTheEdge(Field& field, const Area& area) {
  // Each pick reads the codes as they stand at that moment, so the order matters: the outer walls
  // answer to the pieces just placed, then the edge answers to the outer walls.
  for (int row = area.first.row - 1; row <= area.last.row + 1; ++row) {
    for (int column = area.first.column - 1; column <= area.last.column + 1; ++column) {
      const Cell cell{column, row};
      const bool outside = !area.Contains(cell);
      // A ring cell at a corner touches the area only diagonally, and a piece is picked from the
      // four direct neighbours, so it has nothing to adapt to.
      const bool corner = (row < area.first.row || row > area.last.row) &&
                          (column < area.first.column || column > area.last.column);
      if (outside && !corner) RepickWall(field, cell);
    }
  }
  for (int row = area.first.row; row <= area.last.row; ++row) {
    for (int column = area.first.column; column <= area.last.column; ++column) {
      if (EdgeSides(area, {column, row}) != 0) RepickWall(field, {column, row});
    }
  }
}

}  // namespace

Area AreaBetween(Cell a, Cell b) {
  // Sorting each coordinate keeps first at or before last, which Contains and the loops over an
  // area rely on.
  return {{std::min(a.column, b.column), std::min(a.row, b.row)},
          {std::max(a.column, b.column), std::max(a.row, b.row)}};
}

int EdgeSides(const Area& area, Cell cell) {
  if (!area.Contains(cell)) return 0;
  int sides = 0;
  if (cell.column == area.first.column) sides |= kSideLeft;
  if (cell.column == area.last.column) sides |= kSideRight;
  if (cell.row == area.first.row) sides |= kSideUp;
  if (cell.row == area.last.row) sides |= kSideDown;
  return sides;
}

const char* MirrorName(Mirror mirror) {
  switch (mirror) {
    case Mirror::Off: return "off";
    case Mirror::LeftRight: return "left-right";
    case Mirror::TopBottom: return "top-bottom";
    case Mirror::Both: return "both";
  }
  return "off";
}

std::vector<Reflection> ReflectionsOf(Mirror mirror) {
  // The inner braces are one Reflection with both flags false, so Off still yields one image, the
  // thing itself, and not an empty list.
  switch (mirror) {
    case Mirror::Off: return {{}};
    case Mirror::LeftRight: return {{}, {true, false}};
    case Mirror::TopBottom: return {{}, {false, true}};
    case Mirror::Both: return {{}, {true, false}, {false, true}, {true, true}};
  }
  return {{}};
}

Cell Reflected(Cell cell, Reflection reflection) {
  return {reflection.columns ? kMirrorColumnSum - cell.column : cell.column,
          reflection.rows ? kMirrorRowSum - cell.row : cell.row};
}

Area Reflected(const Area& area, Reflection reflection) {
  // Reflection exchanges the corners: columns 2 to 5 become 20 and 17, which AreaBetween puts back
  // in order as 17 to 20.
  return AreaBetween(Reflected(area.first, reflection), Reflected(area.last, reflection));
}

char Reflected(char thing, Reflection reflection) {
  if (!IsWallPiece(thing)) return thing;
  // The corner piece '1' of a box's top left becomes '2' in a left-right image.
  return PieceOfSides(ReflectedSides(SidesOfPiece(thing), reflection));
}

bool IsSingle(char thing) { return thing == kCellHome || thing == kCellGhostStart; }

void PlaceOutline(Field& field, const Area& area, char thing) {
  for (int row = area.first.row; row <= area.last.row; ++row) {
    for (int column = area.first.column; column <= area.last.column; ++column) {
      const Cell cell{column, row};
      if (EdgeSides(area, cell) == 0) continue;
      // A lone cell yields '\0' and falls back to the picked wall, which takes its shape from its
      // neighbours. The other box pieces are digits, so PlaceThing leaves the walls around them as
      // they are.
      const char piece = thing == kPickedWall ? BoxPieceAt(area, cell) : '\0';
      PlaceThing(field, cell, piece != '\0' ? piece : thing);
    }
  }
}

void PlaceFill(Field& field, const Area& area, char thing) {
  for (int row = area.first.row; row <= area.last.row; ++row) {
    for (int column = area.first.column; column <= area.last.column; ++column) {
      // A picked wall makes PlaceThing pick its neighbours again, so cells filled earlier adapt to
      // those filled later.
      PlaceThing(field, {column, row}, thing);
    }
  }
}

Clip CopyOfArea(const Field& field, const Area& area) {
  Clip clip{area.Columns(), area.Rows(), {}};
  for (int row = area.first.row; row <= area.last.row; ++row) {
    for (int column = area.first.column; column <= area.last.column; ++column) {
      clip.codes.push_back(field.At({column, row}));
    }
  }
  return clip;
}

Clip Reflected(const Clip& clip, Reflection reflection) {
  Clip image{clip.columns, clip.rows, {}};
  for (int row = 0; row < clip.rows; ++row) {
    for (int column = 0; column < clip.columns; ++column) {
      // Clip positions count from 0, so in a clip of 5 columns column 0 takes its code from column
      // 4. The code itself is reflected as well, or its walls would point the wrong way.
      const int from = reflection.columns ? clip.columns - 1 - column : column;
      image.codes.push_back(
          Reflected(clip.At(from, reflection.rows ? clip.rows - 1 - row : row), reflection));
    }
  }
  return image;
}

void PlaceClip(Field& field, const Clip& clip, Cell topLeft, bool singles) {
  const Area whole{topLeft, {topLeft.column + clip.columns - 1, topLeft.row + clip.rows - 1}};
  // With the top left at column -1 and 4 columns, the whole spans -1 to 2 and the placed part 1 to
  // 2, read from clip columns 2 and 3.
  const Area placed{{std::max(whole.first.column, 1), std::max(whole.first.row, 1)},
                    {std::min(whole.last.column, kFieldColumns), std::min(whole.last.row, kFieldRows)}};
  // Leaving here, before anything is emptied, keeps the field unchanged when the clip lies wholly
  // off it.
  if (placed.Columns() <= 0 || placed.Rows() <= 0) return;
  // The old single cells are emptied before the codes are written; afterwards it would erase the
  // one just pasted.
  for (char single : {kCellHome, kCellGhostStart}) {
    const bool inClip = std::find(clip.codes.begin(), clip.codes.end(), single) != clip.codes.end();
    if (singles && inClip) EmptyEvery(field, single);
  }
  for (int row = placed.first.row; row <= placed.last.row; ++row) {
    for (int column = placed.first.column; column <= placed.last.column; ++column) {
      const char code = clip.At(column - topLeft.column, row - topLeft.row);
      if (singles || !IsSingle(code)) field.At({column, row}) = code;
    }
  }
  RepickAlongTheEdge(field, placed);
}
