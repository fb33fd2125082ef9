// What each screen needs of the backdrop drawn behind it: the cells under its
// texts, pictures and running figures must stay empty floor, and the warp
// room must lead from its entrance to its three doors.
#include <string>
#include <string_view>

#include "check_parts.h"
#include "flow/warp_room.h"

namespace {

// A block of cells, both corners included, that the screen draws over.
struct FreeArea {
  int firstColumn, lastColumn;
  int firstRow, lastRow;
  const char* why;
};

struct ScreenNeeds {
  std::string_view fileName;
  FreeArea areas[3];
  int areaCount;
  bool warpRoom;
};

// Cells whose 30-pixel squares overlap what the screen draws there.
constexpr ScreenNeeds kScreens[] = {
    {"data001.dat",
     {{1, 10, 8, 8, "the ending's figure runs along row 8 to column 10"},
      {10, 10, 7, 7, "the ending's figure jumps at column 10, row 7.5"}},
     2,
     false},
    {"data002.dat",
     {{3, 19, 3, 13, "the menus print and blank text rows 6 to 24, columns 10 to 70"}},
     1,
     false},
    {"data003.dat",
     {{10, 12, 8, 10, "the title picture stands here"}, {10, 12, 11, 11, "\"presents\" stands here"}},
     2,
     false},
    {"data004.dat", {{1, 21, 8, 8, "the transition's figure runs along row 8"}}, 1, false},
    {"data005.dat", {{10, 11, 1, 2, "the word \"The\" stands here"}}, 1, false},
    {"data006.dat",
     {{7, 7, 3, 3, "the door label \"5\" stands here"},
      {11, 11, 3, 3, "the door label \"7\" stands here"},
      {15, 15, 3, 3, "the door label \"10\" stands here"}},
     3,
     true},
};

void CheckFree(const FreeArea& area, Findings& findings) {
  for (int row = area.firstRow; row <= area.lastRow; ++row) {
    for (int column = area.firstColumn; column <= area.lastColumn; ++column) {
      char code = CodeAt({column, row});
      if (IsDrawnByMaze(code)) {
        findings.ErrorAt({column, row}, Describe(code) + " must be empty floor: " + area.why);
      }
    }
  }
}

void CheckWarpRoom(Findings& findings) {
  for (int row = 1; row <= kFieldRows; ++row) {
    for (int column = 1; column <= kFieldColumns; ++column) {
      if (CodeAt({column, row}) == kCellGhostStart) {
        findings.ErrorAt({column, row}, "the warp room has no ghosts: no ghost start cell \"C\"");
      }
    }
  }
  const Cell entrance = CellAt(kWarpRoomEntrance);
  if (!IsOpenCell(entrance.column, entrance.row, Walker::Player)) {
    return findings.ErrorAt(entrance, "the player enters the warp room here: it must be floor, not " +
                                          Describe(CodeAt(entrance)));
  }
  Reach reach = WalkFrom(entrance, Walker::Player);
  for (const WarpDoor& warpDoor : kWarpRoomDoors) {
    const Cell door = CellAt({warpDoor.column, warpDoor.row});
    if (!reach.reached[door.row][door.column]) {
      findings.ErrorAt(door, "this door cannot be reached from the entrance at " + CellName(entrance));
    }
  }
}

}  // namespace

void CheckBackdropScreen(std::string_view baseName, Findings& findings) {
  for (const ScreenNeeds& screen : kScreens) {
    if (screen.fileName != baseName) continue;
    for (int k = 0; k < screen.areaCount; ++k) CheckFree(screen.areas[k], findings);
    if (screen.warpRoom) CheckWarpRoom(findings);
  }
}
