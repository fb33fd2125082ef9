// Walls that join: every wall piece is a band that leaves its cell on one or
// two sides, and each side it leaves by must meet a piece that leaves its own
// cell towards it. So walls are paths and loops of pieces; they cannot fork or
// cross, and an end in mid-air or a corner that opens onto floor is an error.
#include <string>

#include "check_parts.h"
#include "maze/directions.h"
#include "wall_pieces.h"

namespace {

// A side of a cell: the direction it faces and the sides' flags.
struct SideStep {
  int side;
  int opposite;
  const Direction& way;
};
constexpr SideStep kSides[] = {{kSideLeft, kSideRight, *DirectionOf(kLeft)},
                               {kSideRight, kSideLeft, *DirectionOf(kRight)},
                               {kSideUp, kSideDown, *DirectionOf(kUp)},
                               {kSideDown, kSideUp, *DirectionOf(kDown)}};
constexpr int kMostJoins = 2;  // sides a piece can leave its cell by

Cell Beside(Cell cell, const SideStep& side) { return {cell.column + side.way.dc, cell.row + side.way.dr}; }

// Pieces around the cell whose bands come towards it.
int PiecesPointingAt(Cell cell) {
  int count = 0;
  for (const SideStep& side : kSides) {
    char neighbour = CodeAt(Beside(cell, side));
    if (SidesOfPiece(neighbour) & side.opposite) ++count;
  }
  return count;
}

void CheckSide(Cell cell, char code, const SideStep& side, Findings& findings) {
  Cell next = Beside(cell, side);
  std::string piece = std::string("wall piece \"") + code + "\" runs " + side.way.name;
  if (!IsInField(next.column, next.row)) {
    return findings.ErrorAt(cell, piece + " off the field; at the edge use a piece that turns or ends");
  }
  char other = CodeAt(next);
  if (!IsWallPiece(other)) {
    return findings.ErrorAt(cell, piece + " into " + Describe(other) + ": the band ends in mid-air");
  }
  if (SidesOfPiece(other) & side.opposite) return;
  if (PiecesPointingAt(next) > kMostJoins) return;  // reported once, at the fork
  FilePosition at = findings.PositionOf(next);
  findings.ErrorAt(cell, piece + " into \"" + other + "\" at line " + std::to_string(at.line) + ", column " +
                             std::to_string(at.column) + ", which does not join back");
}

}  // namespace

void CheckWallJoins(Findings& findings) {
  for (int row = 1; row <= kFieldRows; ++row) {
    for (int column = 1; column <= kFieldColumns; ++column) {
      Cell cell{column, row};
      char code = CodeAt(cell);
      if (!IsWallPiece(code)) continue;
      int meeting = PiecesPointingAt(cell);
      if (meeting > kMostJoins) {
        findings.ErrorAt(cell, std::to_string(meeting) + " wall bands meet at \"" + code +
                                   "\": a piece joins at most two sides, so walls cannot fork or cross");
      }
      for (const SideStep& side : kSides) {
        if (SidesOfPiece(code) & side.side) CheckSide(cell, code, side, findings);
      }
    }
  }
}
