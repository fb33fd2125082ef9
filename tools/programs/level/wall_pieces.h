// The ten wall pieces: each is a band that leaves its cell by one or two
// sides, and the rule that picks a wall's piece from the walls beside it.
#pragma once

// Sides of a cell, as bit flags.
inline constexpr int kSideLeft = 1;
inline constexpr int kSideRight = 2;
inline constexpr int kSideUp = 4;
inline constexpr int kSideDown = 8;

// The sides by which the band of a wall piece "0" to "9" leaves its cell; 0
// for any other code.
int SidesOfPiece(char code);

// The wall piece that leaves its cell by exactly these sides; '\0' when no
// piece does (none, three or four sides).
char PieceOfSides(int sides);

// The codes of the four cells beside a wall; '\0' outside the field.
struct Neighbours {
  char left = '\0';
  char right = '\0';
  char up = '\0';
  char down = '\0';
};

// The piece of a wall with these neighbours, as the data generator picks it
// for a "#" of its drawings: the wall joins every wall beside it. Walls
// cannot fork, so where more than two walls are beside it, it joins those
// whose pieces run towards it: first those its current piece (current, the
// cell's code now) already joins, then the others in the order left, right,
// up, down, two at most; when none runs towards it, the first two walls in
// that order. A wall with no wall beside it is a "6", a band across its cell
// that the next wall drawn beside it turns.
char PickWallPiece(const Neighbours& beside, char current);
