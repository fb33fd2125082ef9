// What a playable level needs: a home cell in the field, a ghost start with a
// way out, no tunnel end without a partner, and every dot and pill within the
// player's reach.
#include <optional>
#include <string>
#include <vector>

#include "check_parts.h"
#include "maze/directions.h"

namespace {

constexpr int kCloseSteps = 2;  // steps from the ghosts' way out within which the home cell is warned of

bool InField(Cell cell) { return IsInField(cell.column, cell.row); }

// The home cell, when the player has one to start on.
std::optional<Cell> CheckHome(const ScannedFile& scan, Findings& findings) {
  if (scan.homeCells.empty()) {
    findings.ErrorInFile("no home cell \"H\": the player would start on the last dot or floor cell");
    return std::nullopt;
  }
  for (std::size_t k = 0; k + 1 < scan.homeCells.size(); ++k) {
    findings.WarningAt(scan.homeCells[k],
                       "only the last \"H\" of the file is the home cell; this one is floor");
  }
  Cell home = scan.homeCells.back();
  if (!InField(home)) {
    findings.ErrorAt(home, "the home cell lies outside the field (columns 1 to 21, rows 1 to 15)");
    return std::nullopt;
  }
  if (CodeAt(home) == kCellHome) return home;
  FilePosition at = findings.PositionOf(home);
  findings.ErrorAtByte(scan.homeBytes.back(),
                       "the home cell \"H\" is overwritten by \"" + std::string(1, CodeAt(home)) +
                           "\" from line " + std::to_string(at.line) + ", column " +
                           std::to_string(at.column) + ", yet the player still starts there");
  return std::nullopt;
}

// The cells next to the start cell that a ghost can step to.
std::vector<Cell> WaysOut(Cell start) {
  std::vector<Cell> ways;
  for (const Direction& way : kDirections) {
    const Cell next{start.column + way.dc, start.row + way.dr};
    if (IsOpenCell(next.column, next.row, Walker::Ghost)) ways.push_back(next);
  }
  return ways;
}

// A ghost that has just left its start cell should not be upon the player at
// once: a home cell within two steps of the way out is warned of.
void CheckHomeAwayFromGhosts(Cell home, const std::vector<Cell>& waysOut, const Reach& playerReach,
                             Findings& findings) {
  std::optional<Cell> closest;
  int fewest = kCloseSteps + 1;
  for (Cell way : waysOut) {
    if (playerReach.reached[way.row][way.column] && playerReach.steps[way.row][way.column] < fewest) {
      closest = way;
      fewest = playerReach.steps[way.row][way.column];
    }
  }
  if (!closest) return;
  const std::string where =
      fewest == 0 ? "the ghosts step out of their start cell onto the home cell"
                  : "the home cell is " + std::to_string(fewest) + (fewest == 1 ? " step" : " steps") +
                        " from " + CellName(*closest) + ", where the ghosts step out of their start cell";
  findings.WarningAt(home, where + ": a ghost can catch the player as soon as the level begins");
}

void CheckGhostStart(const std::optional<Cell>& home, const Reach& playerReach, Findings& findings) {
  std::optional<Cell> found = GhostStart();
  if (!found) {
    return findings.ErrorInFile("no ghost start cell \"C\" in the field: the ghosts have nowhere to enter");
  }
  const Cell start = *found;
  for (int column = 1; column <= kFieldColumns; ++column) {
    for (int row = 1; row <= kFieldRows; ++row) {
      bool other =
          game.level.grid[row][column] == kCellGhostStart && (column != start.column || row != start.row);
      if (other) {
        findings.WarningAt({column, row}, "the ghosts enter only on the start cell at " + CellName(start) +
                                              " (the last one, column by column); this one stays empty");
      }
    }
  }
  if (!InField(start)) {
    return findings.ErrorAt(start, "the ghosts would enter on this \"C\", outside the field");
  }
  const std::vector<Cell> waysOut = WaysOut(start);
  if (waysOut.empty()) {
    return findings.ErrorAt(start, "the ghost start cell has no way out: no open cell beside it");
  }
  if (!home) return;  // where the player goes is not known yet
  CheckHomeAwayFromGhosts(*home, waysOut, playerReach, findings);
  Reach ghostReach = WalkFrom(start, Walker::Ghost);
  for (int row = 1; row <= kFieldRows; ++row) {
    for (int column = 1; column <= kFieldColumns; ++column) {
      if (ghostReach.reached[row][column] && playerReach.reached[row][column]) return;
    }
  }
  findings.WarningAt(start, "the ghosts start in a part of the maze the player never reaches");
}

void CheckReach(const Reach& reach, Findings& findings) {
  int dots = 0;
  for (int row = 1; row <= kFieldRows; ++row) {
    for (int column = 1; column <= kFieldColumns; ++column) {
      char code = game.level.grid[row][column];
      if (code == kCellDot) ++dots;
      bool food = code == kCellDot || code == kCellPowerPill;
      if (food && !reach.reached[row][column]) {
        findings.ErrorAt({column, row}, (code == kCellDot ? "this dot" : "this power pill") +
                                            std::string(" cannot be reached from the home cell"));
      }
    }
  }
  if (dots == 0) findings.WarningInFile("no dots: the level is cleared at its first pass");
}

}  // namespace

void CheckTunnelEnds(const ScannedFile& scan, Findings& findings) {
  const auto& ends = scan.tunnelEnds;
  if (ends.size() == 1) {
    findings.ErrorAt(
        ends.front(),
        "a single tunnel end: it would lead to a tunnel end of an earlier level; use two \"E\" or none");
  }
  for (std::size_t k = 1; k + 1 < ends.size(); ++k) {
    findings.ErrorAt(ends[k],
                     "more than two tunnel ends: only the first and the last \"E\" of the file are a "
                     "pair; this one leads to the first and nothing leads to it");
  }
  for (const Cell& end : ends) {
    if (!InField(end)) findings.ErrorAt(end, "a tunnel end outside the field can never be entered");
  }
}

void CheckPlayableLevel(const ScannedFile& scan, Findings& findings) {
  const std::optional<Cell> home = CheckHome(scan, findings);
  const Reach reach = home ? WalkFrom(*home, Walker::Player) : Reach{};
  CheckGhostStart(home, reach, findings);
  if (home) CheckReach(reach, findings);
}
