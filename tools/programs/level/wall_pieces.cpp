#include "wall_pieces.h"

#include <bit>
#include <initializer_list>

namespace {

constexpr int kMostJoins = 2;         // sides a piece can leave its cell by
constexpr char kLoneWallPiece = '6';  // a band from left to right

struct PieceSides {
  char code;
  int sides;
};
constexpr PieceSides kPieces[] = {
    {'1', kSideRight | kSideDown},
    {'2', kSideLeft | kSideDown},
    {'3', kSideUp | kSideRight},
    {'4', kSideUp | kSideLeft},
    {'5', kSideUp | kSideDown},
    {'6', kSideLeft | kSideRight},
    {'7', kSideLeft},
    {'8', kSideRight},
    {'9', kSideUp},
    {'0', kSideDown},
};

struct Beside {
  char code;
  int side;      // the side of the wall it lies on
  int opposite;  // its own side that faces the wall
};

int Count(int sides) { return std::popcount(static_cast<unsigned>(sides)); }

// The kept sides, with more of the offered sides in the order left, right,
// up, down, up to two.
int UpToTwo(int kept, int offered) {
  for (int side : {kSideLeft, kSideRight, kSideUp, kSideDown}) {
    if ((offered & side) && Count(kept) < kMostJoins) kept |= side;
  }
  return kept;
}

}  // namespace

int SidesOfPiece(char code) {
  for (const PieceSides& piece : kPieces) {
    if (piece.code == code) return piece.sides;
  }
  return 0;
}

char PieceOfSides(int sides) {
  for (const PieceSides& piece : kPieces) {
    if (piece.sides == sides) return piece.code;
  }
  return '\0';
}

char PickWallPiece(const Neighbours& n, char current) {
  const Beside all[] = {{n.left, kSideLeft, kSideRight},
                        {n.right, kSideRight, kSideLeft},
                        {n.up, kSideUp, kSideDown},
                        {n.down, kSideDown, kSideUp}};
  int walls = 0;      // sides with a wall beside
  int runningTo = 0;  // sides whose wall runs towards this one
  for (const Beside& b : all) {
    const int sides = SidesOfPiece(b.code);
    if (sides == 0) continue;
    walls |= b.side;
    if (sides & b.opposite) runningTo |= b.side;
  }
  if (walls == 0) return kLoneWallPiece;
  if (Count(walls) <= kMostJoins) return PieceOfSides(walls);
  const int joins = UpToTwo(UpToTwo(0, SidesOfPiece(current) & runningTo), runningTo);
  return PieceOfSides(joins != 0 ? joins : UpToTwo(0, walls));
}
