/*
 * Draws a checker's results over a maze already on the platform's screen, working from cell
 * positions alone and never reading the grid. Later drawing covers earlier, so the order is part
 * of the result: tunnel lines, lettered marks, route frames, finding frames, then the legend. The
 * frames nest by their insets, which lets one cell show a finding, a mark and a route together.
 */
#include "draw_marks.h"

#include <algorithm>
#include <string>

#include "core/game_state.h"
#include "maze/draw_maze.h"
#include "platform/font.h"
#include "platform/framebuffer.h"
#include "platform/palette.h"
#include "platform/platform.h"

namespace {

constexpr int kLegendRow = kTextRows;  // the bottom text row, below the field
constexpr int kLegendColumn = 2;

int CentreX(Cell cell) { return CellPixelX(cell.column) + kImageSize / 2; }
int CentreY(Cell cell) { return CellPixelY(cell.row) + kImageSize / 2; }

// A glyph of the text font in the middle of the cell, on black.
void Letter(Cell cell, unsigned char letter, int colour) {
  Platform& platform = *game.run.platform;
  const int left = CentreX(cell) - kCharWidth / 2;
  const int top = CentreY(cell) - kCharHeight / 2;
  for (int y = 0; y < kCharHeight; ++y) {
    for (int x = 0; x < kCharWidth; ++x) {
      // The highest of a glyph row's bits is its leftmost pixel, so x = 0 takes the largest shift.
      const bool inked = (kFont8x16[letter][y] >> (kCharWidth - 1 - x)) & 1;
      platform.Plot(left + x, top + y, inked ? colour : kBlack);
    }
  }
}

// A line from every end but the first to where it leads; a pair's in the
// tunnel colour, one that is not led back in the error colour.
void DrawTunnels(const LevelMarks& marks) {
  const std::vector<Cell>& ends = marks.tunnelEnds;
  if (ends.size() < 2) return;
  Platform& platform = *game.run.platform;
  // Pairs the two lists by index, so tunnelExits must be as long as tunnelEnds. A cell that is no
  // tunnel end comes back unchanged.
  auto exitOf = [&marks](Cell end) {
    for (std::size_t k = 0; k < marks.tunnelEnds.size(); ++k) {
      if (marks.tunnelEnds[k] == end) return marks.tunnelExits[k];
    }
    return end;
  };
  for (std::size_t k = 1; k < ends.size(); ++k) {
    const Cell exit = exitOf(ends[k]);
    // With ends A, B, C and exits B, A, A, B is paired because A leads back to it; C also leads to
    // A, but A leads to B, so C's line gets the error colour.
    const bool paired = exitOf(exit) == ends[k];
    platform.Line(CentreX(ends[k]), CentreY(ends[k]), CentreX(exit), CentreY(exit),
                  paired ? kTunnelMarkColour : kErrorMarkColour);
  }
}

void DrawLegend() {
  Platform& platform = *game.run.platform;
  int column = kLegendColumn;
  auto say = [&](int colour, const std::string& text) {
    platform.SetTextColour(colour);
    platform.PrintText(kLegendRow, column, text);
    // Each text's trailing blanks are the gap to the next: from column 2, the 8 characters of the
    // home entry put the next one at column 10.
    column += static_cast<int>(text.size());
  };
  say(kHomeMarkColour, "H home  ");
  say(kGhostStartMarkColour, "C ghost start, route  ");
  say(kTunnelMarkColour, "1 2 tunnels, joined when paired  ");
  say(kErrorMarkColour, "error  ");
  say(kWarningMarkColour, "warning");
}

}  // namespace

void FrameCell(Cell cell, int inset, int colour) {
  Platform& platform = *game.run.platform;
  const int left = CellPixelX(cell.column) + inset;
  const int top = CellPixelY(cell.row) + inset;
  // For a 30-pixel cell and inset 3, the frame runs from offset 3 to 26, leaving 3 pixels free on
  // either side.
  const int right = left + kImageSize - 1 - 2 * inset;
  const int bottom = top + kImageSize - 1 - 2 * inset;
  platform.Line(left, top, right, top, colour);
  platform.Line(right, top, right, bottom, colour);
  platform.Line(right, bottom, left, bottom, colour);
  platform.Line(left, bottom, left, top, colour);
}

void MarkCell(Cell cell, unsigned char letter, int colour) {
  FrameCell(cell, kMarkInset, colour);
  Letter(cell, letter, colour);
}

std::vector<Cell> RouteCells(const std::vector<Finding>& findings, const LevelMarks& level) {
  std::vector<Cell> cells;
  for (const Finding& finding : findings) {
    for (const Cell& cell : finding.route) {
      // An absent ghost start or home cell equals no cell, so nothing is left out on its account.
      const bool marked = cell == level.ghostStart || cell == level.home;
      if (!marked && std::find(cells.begin(), cells.end(), cell) == cells.end()) cells.push_back(cell);
    }
  }
  return cells;
}

unsigned char TunnelEndNumber(std::size_t index) {
  // Index 0 gives "1", 8 gives "9", and 9 onwards "+", since a mark has room for one glyph.
  return index < kMostNumberedEnds ? static_cast<unsigned char>('1' + index) : '+';
}

void DrawMazeMarks(const MazeMarks& marks) {
  // Lines run from centre to centre, so they come before the marks, whose black letter boxes then
  // keep the numbers readable.
  DrawTunnels(marks.level);
  for (std::size_t k = 0; k < marks.level.tunnelEnds.size(); ++k) {
    MarkCell(marks.level.tunnelEnds[k], TunnelEndNumber(k), kTunnelMarkColour);
  }
  if (marks.level.ghostStart) MarkCell(*marks.level.ghostStart, 'C', kGhostStartMarkColour);
  if (marks.level.home) MarkCell(*marks.level.home, 'H', kHomeMarkColour);
  for (const Cell& cell : RouteCells(marks.findings, marks.level))
    FrameCell(cell, kRouteInset, kGhostStartMarkColour);
  for (const Finding& finding : marks.findings) {
    if (finding.cell) FrameCell(*finding.cell, 0, finding.error ? kErrorMarkColour : kWarningMarkColour);
  }
  DrawLegend();
}
