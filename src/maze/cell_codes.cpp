// The table of cell codes. Lookups go through an index of all 256 byte
// values, so that the step rules of the player and the ghosts cost one array
// read per cell.
#include "maze/cell_codes.h"

#include <array>
#include <cstdint>

#include "core/game_state.h"
#include "core/sprites.h"
#include "maze/grid.h"

namespace {

template <Image Sprites::*kSprite>
const Image* Sprite(const Sprites& sprites, char) {
  return &(sprites.*kSprite);
}

const Image* WallPiece(const Sprites& sprites, char code) { return &sprites.wallImage[code - '0']; }

constexpr bool kEnters = true;  // the player's and the ghosts' columns of a row
constexpr bool kBlocked = false;

// Code range, name, player, ghosts, image, editor key, checker's word.
constexpr CellCodeRow kRows[] = {
    {kCellNeverWritten, kCellNeverWritten, "nothing", kBlocked, kBlocked, nullptr, '\0', "nothing"},
    {kCellNothing, kCellNothing, "nothing", kBlocked, kBlocked, nullptr, '\0',
     "nothing (a cell the file left out)"},
    {'0', '9', "wall piece \"%\"", kBlocked, kBlocked, WallPiece, kCodeIsItsKey, "\"%\" (a wall piece)"},
    {':', '@', "floor", kEnters, kEnters, nullptr, '\0', "\"%\" (floor)"},
    {kCellDot, kCellDot, "a dot", kEnters, kEnters, Sprite<&Sprites::dotImage>, 'a', "\"%\" (a dot)"},
    {kCellPowerPill, kCellPowerPill, "a power pill", kEnters, kEnters, Sprite<&Sprites::powerPillImage>, 'b',
     "\"%\" (a power pill)"},
    {kCellGhostStart, kCellGhostStart, "the ghost start", kBlocked, kBlocked,
     Sprite<&Sprites::ghostStartImage>, 'c', "\"%\" (the ghost start)"},
    {kCellFloor, kCellFloor, "empty floor", kEnters, kEnters, nullptr, 'd', "\"%\" (empty floor)"},
    {kCellTunnel, kCellTunnel, "a tunnel end", kEnters, kEnters, nullptr, 'e', "\"%\" (a tunnel end)"},
    {kCellBloodStain, kCellBloodStain, "a blood stain", kEnters, kEnters, Sprite<&Sprites::bloodStainImage>,
     '\0', "\"%\" (a blood stain)"},
    {kCellBlock, kCellBlock, "a block", kBlocked, kBlocked, Sprite<&Sprites::blockImage>, 'g',
     "\"%\" (a solid block)"},
    {kCellHome, kCellHome, "the home cell", kEnters, kEnters, nullptr, 'h', "\"%\" (the home cell)"},
};

// Characters no grid holds: those below ":" block like the walls, the rest
// are floor, as the step rule has it.
constexpr CellCodeRow OtherCharacters(bool enters) {
  return {'\1', '\377', "floor", enters, enters, nullptr, '\0', "\"%\" (floor)"};
}
constexpr CellCodeRow kOtherBlocking = OtherCharacters(kBlocked);
constexpr CellCodeRow kOtherOpen = OtherCharacters(kEnters);
constexpr char kFirstOpenCharacter = ':';

constexpr std::uint8_t kNoRow = 0xff;
constexpr int kByteValues = 256;

constexpr std::array<std::uint8_t, kByteValues> IndexRows() {
  std::array<std::uint8_t, kByteValues> index{};
  index.fill(kNoRow);
  for (std::uint8_t k = 0; k < std::size(kRows); ++k) {
    for (int code = static_cast<unsigned char>(kRows[k].first);
         code <= static_cast<unsigned char>(kRows[k].last); ++code)
      index[static_cast<std::size_t>(code)] = k;
  }
  return index;
}
constexpr std::array<std::uint8_t, kByteValues> kRowOfCode = IndexRows();

}  // namespace

std::span<const CellCodeRow> CellCodeRows() { return kRows; }

const CellCodeRow& CellCodeOf(char code) {
  const auto byte = static_cast<unsigned char>(code);
  const std::uint8_t row = kRowOfCode[byte];
  if (row != kNoRow) return kRows[row];
  return byte < static_cast<unsigned char>(kFirstOpenCharacter) ? kOtherBlocking : kOtherOpen;
}

std::string WithCode(const char* text, char code) {
  std::string out;
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c == '%') {
      out += code;
    } else {
      out += *c;
    }
  }
  return out;
}
