// The field of the level editor: read from a file's bytes, written as a
// standard level file, and changed one placed thing at a time.
#pragma once

#include <string>
#include <string_view>

#include "editor.h"

// A file's bytes read into a field, and what could not be kept.
struct ReadField {
  Field field;
  bool standard = true;  // the bytes are the standard form of the field (BytesOfField)
  std::string dropped;   // what reading left out or added, for a message; empty when standard
};

// Reads the lines of a level file: every cell code ("0" to "H") lands in its
// line's row, the lines ended by CR LF (or a line feed or carriage return
// alone). Other bytes, codes beyond column 21 and lines beyond row 15 are
// dropped; missing cells are empty floor. A final DOS end-of-file byte, a
// last line without its line end and empty lines after row 15 are harmless.
ReadField FieldFromBytes(std::string_view bytes);

// 15 lines of 21 cell codes, each ended by CR LF.
std::string BytesOfField(const Field& field);

// A new level: a wall around the field and dots inside it.
Field NewField();

// Places a thing (a cell code or kPickedWall) at a cell of the field. A
// picked wall takes the piece PickWallPiece gives it; when a picked wall is
// placed or a wall removed, the walls beside the cell are picked again. A
// wall piece given as a digit stays as it is and leaves its neighbours alone.
// The home cell and the ghost start are single: placing one turns any other
// into empty floor.
void PlaceThing(Field& field, Cell cell, char thing);

// Every cell of the code becomes empty floor.
void EmptyEvery(Field& field, char code);

// The wall piece PickWallPiece gives the cell from the cells beside it and
// its own code.
char PickPieceAt(const Field& field, Cell cell);
