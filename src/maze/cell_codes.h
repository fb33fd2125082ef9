// What every cell code means, in one table: its name, whether the player and
// the ghosts may enter it, the image the maze shows for it, the level
// editor's key that places it and the checker's word for it. The grid holds
// only the codes the loader stores ("0" to "H"), the blank and the empty
// value; every reader of a code's meaning asks this table.
#pragma once

#include <span>
#include <string>

struct Image;
struct Sprites;

struct CellCodeRow {
  char first, last;  // the codes the row describes, both included
  // The editor's name for what it places ("a dot"); a "%" stands for the code.
  const char* name;
  bool playerEnters;  // CheckCellBlocked lets the player in (inside the field)
  bool ghostEnters;   // IsBlockedForGhost lets a ghost in (inside the field)
  // The image the maze draws for the code; null: nothing is drawn.
  const Image* (*image)(const Sprites& sprites, char code);
  // The editor's key that places the code (lower case); kCodeIsItsKey for
  // the code's own character; '\0' none.
  char editorKey;
  // How the checker's findings name a cell of the code; a "%" stands for it.
  const char* checkerWord;
};

inline constexpr char kCodeIsItsKey = '%';

// Every row, in the order of their codes.
std::span<const CellCodeRow> CellCodeRows();
// The row of any character, also one no grid holds: below ":" it blocks like
// a wall, from ":" on it is floor.
const CellCodeRow& CellCodeOf(char code);
// A name or word of the code's row with its "%" replaced by the code.
std::string WithCode(const char* text, char code);
