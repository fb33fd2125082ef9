#include "edit_levels_screen.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/game_state.h"
#include "core/sprites.h"
#include "draw_marks.h"
#include "edit_levels.h"
#include "maze/draw_maze.h"
#include "maze/grid.h"
#include "maze/level_names.h"
#include "platform/palette.h"

namespace {

constexpr int kScaleDown = 6;                            // screen pixels of a cell per thumbnail pixel
constexpr int kThumbnailCell = kImageSize / kScaleDown;  // pixels: the side of a cell in a thumbnail
constexpr int kThumbnailWidth = kFieldColumns * kThumbnailCell;  // pixels
constexpr int kThumbnailHeight = kFieldRows * kThumbnailCell;    // pixels
constexpr int kSlotColumns = kTextColumns / kThumbnailsAcross;   // text columns of a level's place
constexpr int kSlotRows = 7;                                     // text rows of a level's place
constexpr int kFirstSlotRow = 2;                                 // text row of the first places' top
constexpr int kThumbnailLeft = (kSlotColumns * kCharWidth - kThumbnailWidth) / 2;  // pixels into its place
constexpr int kThumbnailTop = 2;                                                   // pixels into its place
constexpr int kNameRow = 5;     // text rows into the place: the name
constexpr int kVerdictRow = 6;  // text rows into the place: the verdict
constexpr int kFrameGap = 1;    // pixels between a thumbnail and its frame
constexpr int kFrameWidth = 2;  // pixels
constexpr int kTilesAcross =
    (kThumbnailWidth + kImageSize - 1) / kImageSize;  // images a thumbnail is copied in
constexpr int kTilesDown = (kThumbnailHeight + kImageSize - 1) / kImageSize;
constexpr int kInkedShare = 4;  // a thumbnail pixel takes a colour that covers a quarter of its block
constexpr char kCutMark = '~';  // ends a name cut to fit its place
constexpr int kTitleColour = kWhite;
constexpr int kNameColour = kLightGrey;
constexpr int kFrameColour = kWhite;

static_assert(kFirstSlotRow + kThumbnailsDown * kSlotRows <= kTextRows,
              "the places end above the bottom row");
static_assert(kThumbnailTop + kThumbnailHeight + kFrameGap + kFrameWidth <= kNameRow * kCharHeight,
              "a thumbnail's frame ends above its name");

using Block = std::array<std::array<std::uint8_t, kThumbnailCell>, kThumbnailCell>;

// A sprite scaled down: each pixel takes the colour that covers most of its
// block of the sprite, if that covers at least a quarter of it besides black.
Block ScaledDown(const Image& image) {
  Block block{};
  for (int y = 0; y < kThumbnailCell; ++y) {
    for (int x = 0; x < kThumbnailCell; ++x) {
      std::array<int, kVgaPalette.size()> counts{};
      for (int dy = 0; dy < kScaleDown; ++dy) {
        for (int dx = 0; dx < kScaleDown; ++dx)
          ++counts[image.px[y * kScaleDown + dy][x * kScaleDown + dx] & kPaletteMask];
      }
      counts[kBlack] = 0;
      const auto most = std::max_element(counts.begin(), counts.end());
      const bool inked = *most * kInkedShare >= kScaleDown * kScaleDown;
      block[y][x] = inked ? static_cast<std::uint8_t>(most - counts.begin()) : kBlack;
    }
  }
  return block;
}

// The scaled-down look of every cell code, as the editor draws the field: the
// home cell as the player, codes without an image black.
struct ScaledLooks {
  std::array<Block, kLastCellCode - kFirstCellCode + 1> codes{};
  ScaledLooks() {
    for (char code = kFirstCellCode; code <= kLastCellCode; ++code) {
      const Image* image = code == kCellHome ? &game.sprites->playerRightImage : ImageOfCode(code);
      if (image != nullptr) codes[static_cast<std::size_t>(code - kFirstCellCode)] = ScaledDown(*image);
    }
  }
  const Block* Of(char code) const {
    if (code < kFirstCellCode || code > kLastCellCode) return nullptr;
    return &codes[static_cast<std::size_t>(code - kFirstCellCode)];
  }
};

struct Place {
  int left = 0;     // pixels: the thumbnail's left edge
  int top = 0;      // pixels: its top edge
  int textRow = 0;  // the place's first text row
  int textColumn = 0;
};

Place PlaceOf(int onPage) {
  const int across = onPage % kThumbnailsAcross, down = onPage / kThumbnailsAcross;
  Place place;
  place.textColumn = across * kSlotColumns + 1;
  place.textRow = kFirstSlotRow + down * kSlotRows;
  place.left = (place.textColumn - 1) * kCharWidth + kThumbnailLeft;
  place.top = (place.textRow - 1) * kCharHeight + kThumbnailTop;
  return place;
}

// The field as a thumbnail, copied to the screen as images.
void DrawThumbnail(const Field& field, const ScaledLooks& looks, const Place& place) {
  std::array<Image, kTilesAcross * kTilesDown> tiles{};
  for (int row = 1; row <= kFieldRows; ++row) {
    for (int column = 1; column <= kFieldColumns; ++column) {
      const Block* block = looks.Of(field.codes[row][column]);
      if (block == nullptr) continue;
      const int left = (column - 1) * kThumbnailCell, top = (row - 1) * kThumbnailCell;
      for (int y = 0; y < kThumbnailCell; ++y) {
        for (int x = 0; x < kThumbnailCell; ++x) {
          Image& tile = tiles[static_cast<std::size_t>((top + y) / kImageSize * kTilesAcross +
                                                       (left + x) / kImageSize)];
          tile.px[(top + y) % kImageSize][(left + x) % kImageSize] = (*block)[y][x];
        }
      }
    }
  }
  for (int down = 0; down < kTilesDown; ++down) {
    for (int across = 0; across < kTilesAcross; ++across) {
      Machine().PutImage(place.left + across * kImageSize, place.top + down * kImageSize,
                         tiles[static_cast<std::size_t>(down * kTilesAcross + across)]);
    }
  }
}

void DrawFrame(int onPage, int colour) {
  Platform& platform = Machine();
  const Place place = PlaceOf(onPage);
  for (int k = 0; k < kFrameWidth; ++k) {
    const int out = kFrameGap + k + 1;
    const int left = place.left - out, top = place.top - out;
    const int right = place.left + kThumbnailWidth - 1 + out, bottom = place.top + kThumbnailHeight - 1 + out;
    platform.Line(left, top, right, top, colour);
    platform.Line(right, top, right, bottom, colour);
    platform.Line(right, bottom, left, bottom, colour);
    platform.Line(left, bottom, left, top, colour);
  }
}

int VerdictColour(const LevelEntry& entry) {
  if (!entry.problem.empty() || entry.errors > 0) return kErrorMarkColour;
  return entry.warnings > 0 ? kWarningMarkColour : kHomeMarkColour;
}

// The level's name without ".zml", cut to its place.
std::string ShownLevelName(const std::string& name) {
  constexpr std::size_t kRoom = kSlotColumns - 2;
  std::string shown = name.substr(0, name.size() - std::min(name.size(), kLevelExtension.size()));
  if (shown.size() > kRoom) shown = shown.substr(0, kRoom - 1) + kCutMark;
  return shown;
}

void DrawLevel(const LevelEntry& entry, const ScaledLooks& looks, int onPage) {
  Platform& platform = Machine();
  const Place place = PlaceOf(onPage);
  DrawThumbnail(entry.field, looks, place);
  platform.SetTextColour(kNameColour);
  platform.PrintText(place.textRow + kNameRow, place.textColumn + 1, ShownLevelName(entry.name));
  platform.SetTextColour(VerdictColour(entry));
  platform.PrintText(place.textRow + kVerdictRow, place.textColumn + 1, Verdict(entry));
}

void DrawPage(LevelBrowser& browser, int first) {
  Platform& platform = Machine();
  platform.ClearScreen();
  ReadLevelsOfPage(platform, browser, first);
  const int count = static_cast<int>(browser.levels.size());
  const int pages = std::max(1, (count + kLevelsPerPage - 1) / kLevelsPerPage);
  platform.SetTextColour(kTitleColour);
  platform.PrintText(1, 1, "ZOKII level editor: " + Counted(count, "level", "levels"));
  const std::string page =
      "page " + std::to_string(first / kLevelsPerPage + 1) + " of " + std::to_string(pages);
  platform.PrintText(1, kTextColumns - static_cast<int>(page.size()) + 1, page);
  const ScaledLooks looks;
  for (int k = first; k < std::min(count, first + kLevelsPerPage); ++k)
    DrawLevel(browser.levels[static_cast<std::size_t>(k)], looks, k - first);
}

}  // namespace

void DrawLevels(LevelBrowser& browser, Shown& shown) {
  const int first = FirstLevelShown(browser);
  if (shown.page != Shown::Page::Levels || shown.firstLevel != first) {
    DrawPage(browser, first);
    shown = Shown{};
    shown.page = Shown::Page::Levels;
    shown.bottomRow.assign(kTextColumns, ' ');
    shown.firstLevel = first;
  }
  if (shown.chosenLevel == browser.chosen || browser.levels.empty()) return;
  if (shown.chosenLevel >= 0) DrawFrame(shown.chosenLevel - first, kBlack);
  DrawFrame(browser.chosen - first, kFrameColour);
  shown.chosenLevel = browser.chosen;
}

std::optional<int> LevelAtPixel(const LevelBrowser& browser, const Shown& shown, int x, int y) {
  if (shown.page != Shown::Page::Levels) return std::nullopt;
  const int column = x / (kSlotColumns * kCharWidth);
  const int row = (y / kCharHeight + 1 - kFirstSlotRow);
  if (x < 0 || row < 0 || column >= kThumbnailsAcross || row / kSlotRows >= kThumbnailsDown)
    return std::nullopt;
  const int level = shown.firstLevel + row / kSlotRows * kThumbnailsAcross + column;
  if (level >= static_cast<int>(browser.levels.size())) return std::nullopt;
  return level;
}
