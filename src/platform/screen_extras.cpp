/*
 * Turns what the program and the window have to show into pixels on a copy of the game's screen.
 * Standstill::Take changes the help and pause flags as keys arrive; ExtrasNow combines those flags
 * with the platform's status and cursor at one moment of real time; PictureWithExtras then paints
 * the result. NextExtrasChangeUs follows the same clock rules as ExtrasNow, so a change to the
 * blink or the hint in one must be made in the other. The drawing helpers keep no state between
 * pictures.
 */
#include "platform/screen_extras.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

#include "platform/files.h"

namespace {

constexpr int kCursorHeight = 2;    // pixel rows: an underline at the foot of the character cell
constexpr int kStatusIndent = 2;    // text column where the status line starts
constexpr int kFrameInset = 4;      // pixels from a box's outer cells to its frame
constexpr int kFrameWidth = 2;      // pixels
// The fixed key texts have at most 14 characters, which leaves a gap before the second column.
// DrawHelp does not measure key texts.
constexpr int kPanelKeyWidth = 16;  // text columns of the panel's column of keys
constexpr int kPanelMargin = 2;     // text cells from the panel's edge to its text, the frame's cell included
constexpr int kPanelTitleColour = kWhite;
constexpr int kPanelKeyColour = kYellow;
constexpr int kPanelTextColour = kLightGrey;
constexpr int kPausedColour = kYellow;
constexpr int kPausedRow = 15;  // text row of "Paused (F3)", mid-screen
constexpr std::string_view kPanelTitle = "The keys";
// Only WindowTitle uses this: DrawText takes each byte as one character and would draw the dash as
// three.
constexpr std::string_view kTitleDash = " \xE2\x80\x93 ";  // an en dash between blanks, in UTF-8

// Boxes of text cells on the picture: rows top to bottom, columns left to right, from 1.
struct CellBox {
  // All four edges are inclusive, so a box is right - left + 1 cells wide.
  int top, left, bottom, right;
};

void DrawText(Framebuffer& picture, int row, int column, std::string_view text, int colour) {
  // Text past the last column is dropped, but row and starting column are not checked here. The
  // cast below keeps bytes above 0x7F, such as the hint's dots, from becoming negative character
  // codes.
  for (std::size_t i = 0; i < text.size() && column + static_cast<int>(i) <= kTextColumns; ++i)
    picture.DrawChar(row, column + static_cast<int>(i), static_cast<unsigned char>(text[i]), colour);
}

// Right and bottom are exclusive. The rectangle is clipped to the screen, and its clipped left
// edge must not lie beyond its right one, as std::fill needs an ordered range.
void FillPixels(Framebuffer& picture, int left, int top, int right, int bottom, int colour) {
  for (int y = std::max(top, 0); y < std::min(bottom, kScreenHeight); ++y)
    std::fill(picture.pixels[y] + std::max(left, 0), picture.pixels[y] + std::min(right, kScreenWidth),
              static_cast<std::uint8_t>(colour & kPaletteMask));
}

// A black box of text cells with a frame inside its edge.
void DrawBox(Framebuffer& picture, const CellBox& box, int frameColour) {
  // Cells count from 1 and pixels from 0, so only the near edges subtract one. With rows 16 pixels
  // high, text rows 14 to 16 cover pixel rows 208 to 255, and the frame's horizontal bars fall on
  // 212-213 and 250-251.
  const int left = (box.left - 1) * kCharWidth, right = box.right * kCharWidth;
  const int top = (box.top - 1) * kCharHeight, bottom = box.bottom * kCharHeight;
  FillPixels(picture, left, top, right, bottom, kBlack);
  const int l = left + kFrameInset, r = right - kFrameInset, t = top + kFrameInset, b = bottom - kFrameInset;
  FillPixels(picture, l, t, r, t + kFrameWidth, frameColour);
  FillPixels(picture, l, b - kFrameWidth, r, b, frameColour);
  FillPixels(picture, l, t, l + kFrameWidth, b, frameColour);
  FillPixels(picture, r - kFrameWidth, t, r, b, frameColour);
}

// The column from which a text of that length sits in the middle of the screen.
int CentredColumn(std::size_t length) { return (kTextColumns - static_cast<int>(length)) / 2 + 1; }

void DrawStatusBand(Framebuffer& picture, const ScreenExtras& extras) {
  for (int column = 1; column <= kTextColumns; ++column) picture.DrawChar(kStatusTextRow, column, ' ', 0);
  // The hint wins over the status line while both are due, since they share one row.
  if (extras.hint) {
    DrawText(picture, kStatusTextRow, CentredColumn(kHintText.size()), kHintText, kHintColour);
  } else {
    DrawText(picture, kStatusTextRow, kStatusIndent, StatusText(extras.status), kStatusColour);
  }
}

void DrawCursor(Framebuffer& picture, const LineCursor& cursor) {
  const int left = (cursor.column - 1) * kCharWidth;
  // This is the exclusive lower edge of the cursor's row: for row 3 at 16 pixels it is 48, and the
  // underline fills pixel rows 46 and 47.
  const int bottom = cursor.row * kCharHeight;
  FillPixels(picture, left, bottom - kCursorHeight, left + kCharWidth, bottom, cursor.colour);
}

void DrawPaused(Framebuffer& picture) {
  const int column = CentredColumn(kPausedText.size());
  // Two cells are added on each side of the text, one for the frame and one blank.
  DrawBox(picture,
          {kPausedRow - 1, column - 2, kPausedRow + 1, column + static_cast<int>(kPausedText.size()) + 1},
          kPanelFrameColour);
  DrawText(picture, kPausedRow, column, kPausedText, kPausedColour);
}

// The panel, centred: its title, then a line per key, keys in one column and
// what they do in the next. The frame runs through the outer cells; the text
// keeps a blank cell from it on either side.
void DrawHelp(Framebuffer& picture, const HelpKeys& keys) {
  const std::vector<HelpLine> lines = HelpLines(keys);
  std::size_t widest = kPanelTitle.size();
  for (const HelpLine& line : lines) widest = std::max(widest, kPanelKeyWidth + line.what.size());
  const int width = std::min(static_cast<int>(widest) + 2 * kPanelMargin, kTextColumns);
  // Besides the lines, five rows are needed: frame, title, blank, then blank and frame at the
  // foot. Seventeen lines make 22 rows, the first line at top + 3 and the last at top + 19.
  const int height = std::min(static_cast<int>(lines.size()) + 2 * kPanelMargin + 1, kTextRows);
  const int top = (kTextRows - height) / 2 + 1, left = (kTextColumns - width) / 2 + 1;
  DrawBox(picture, {top, left, top + height - 1, left + width - 1}, kPanelFrameColour);
  const int column = left + kPanelMargin;
  DrawText(picture, top + kPanelMargin - 1, column, kPanelTitle, kPanelTitleColour);
  int row = top + kPanelMargin + 1;
  for (const HelpLine& line : lines) {
    // Matters when the height was cut to the screen: the last lines are dropped rather than drawn
    // over the bottom frame.
    if (row > top + height - kPanelMargin) break;
    DrawText(picture, row, column, line.keys, kPanelKeyColour);
    DrawText(picture, row, column + kPanelKeyWidth, line.what, kPanelTextColour);
    ++row;
  }
}

// The mapped keys of the four arrows, as the panel names them: "W A S D".
std::string MappedArrowNames(const KeyMap& map) {
  std::string names;
  for (int key : {map.up, map.left, map.down, map.right}) {
    // Zero means no key is mapped to that arrow; with none mapped the result is empty, which
    // HelpLines tests for.
    if (key == 0) continue;
    names += (names.empty() ? "" : " ") + MappedKeyName(key);
  }
  return names;
}

// A level name shown in a title: characters the title cannot show become "?".
std::string TitleLevelName(std::string_view level) {
  std::string name(level);
  for (char& c : name) {
    const unsigned char code = static_cast<unsigned char>(c);
    // This must run before FileSystemName: in UTF-8, bytes 0x80 to 0x9F are parts of longer
    // characters, and replacing them would break the title's text.
    if (code < ' ' || (code >= 0x7F && code < 0xA0)) c = '?';
  }
  return FileSystemName(name);
}

}  // namespace

Standstill::Taken Standstill::Take(Key key, bool programTellsF1, bool repeat) {
  switch (key) {
    case Key::F1:
      // This holds even with the panel open, where Esc still closes it.
      if (programTellsF1) return Taken::No;
      if (!repeat) help = !help;
      return Taken::Yes;
    case Key::Esc:
      // Esc does not end a pause: without the panel it goes on to the game.
      if (!help) return Taken::No;
      if (!repeat) help = false;
      return Taken::Yes;
    case Key::Pause:
      if (!repeat) paused = !paused;
      return Taken::Yes;
    case Key::K:
      if (!help) return Taken::No;
      // Nothing changes here; the caller has to act on KeyMapSwitch. Repeats return Yes instead,
      // so holding K does not flip the map back and forth.
      return repeat ? Taken::Yes : Taken::KeyMapSwitch;
    case Key::Other: break;
  }
  return Taken::No;
}

ScreenExtras ExtrasNow(const Platform& platform, const WindowShows& shows, MachineUs realUs) {
  ScreenExtras extras;
  if (shows.statusLine) extras.status = platform.Status();
  const LineCursor& cursor = platform.Cursor();
  // Even quarter seconds are lit: 600,000 / 250,000 gives 2, so the cursor shows; from 750,000 it
  // is dark.
  const bool lit = (realUs / kCursorBlinkUs) % 2 == 0;
  if (cursor.shown && lit && cursor.row >= 1 && cursor.row <= kTextRows && cursor.column >= 1 &&
      cursor.column <= kTextColumns)
    extras.cursor = cursor;
  extras.hint = realUs < shows.hintUntilUs;
  extras.paused = shows.standstill.paused;
  extras.help = shows.standstill.help;
  // Keys are filled in only for an open panel, so a key map change behind a closed one leaves two
  // ScreenExtras equal.
  if (extras.help) extras.keys = shows.keys;
  return extras;
}

MachineUs NextExtrasChangeUs(const Platform& platform, const WindowShows& shows, MachineUs realUs) {
  // The maximum means that nothing changes by time alone; status, pause and panel change only from
  // outside.
  MachineUs next = std::numeric_limits<MachineUs>::max();
  // The result is strictly later than realUs: 600,000 gives 750,000, and 750,000 itself gives
  // 1,000,000.
  if (platform.Cursor().shown) next = (realUs / kCursorBlinkUs + 1) * kCursorBlinkUs;
  if (realUs < shows.hintUntilUs) next = std::min(next, shows.hintUntilUs);
  return next;
}

std::string StatusText(const StatusLine& status) {
  std::string text = "Level " + status.level + "   Lives " + std::to_string(status.livesLeft) + "   Dots " +
                     std::to_string(status.dotsEaten) + "   Ghosts " + std::to_string(status.ghostsEaten);
  // The text starts in column kStatusIndent, and that column counts too, hence the + 1. A long
  // level name pushes the ghosts off the end first.
  const std::size_t room = kTextColumns - kStatusIndent + 1;
  if (text.size() > room) text.resize(room);
  return text;
}

std::string WindowTitle(std::string_view title, const StatusLine& status) {
  std::string text(title);
  if (!status.shown) return text;
  return text.append(kTitleDash)
      .append("Level ")
      .append(TitleLevelName(status.level))
      .append(kTitleDash)
      .append("Lives " + std::to_string(status.livesLeft))
      .append(kTitleDash)
      .append("Dots " + std::to_string(status.dotsEaten));
}

std::vector<HelpLine> HelpLines(const HelpKeys& keys) {
  const KeyMap& map = keys.keyMap;
  std::vector<HelpLine> lines = {
      {"Arrow keys", "steer; move the menu cursors; change options"},
      {"Keypad 8 2 4 6", "the same as the arrow keys"},
  };
  if (map.on && !MappedArrowNames(map).empty())
    lines.push_back({MappedArrowNames(map), "the same, by the key map (they type nothing)"});
  lines.push_back({"Enter", "choose"});
  if (map.on && map.enter != 0) lines.push_back({MappedKeyName(map.enter), "Enter, by the key map"});
  lines.push_back({"Esc", "in play: the quit question \"Sure? (y/n)\""});
  if (map.on && map.esc != 0) lines.push_back({MappedKeyName(map.esc), "Esc, by the key map"});
  lines.insert(lines.end(),
               {
                   {"r", "on the main menu: the credits"},
                   {"s", "on the level selection: a level file by name"},
                   {"", ""},
                   {"F1", "these keys (F1 or Esc closes them)"},
                   {"F2", "the status line on and off"},
                   {"F3, Pause", "pause, and go on"},
                   {"F8", keys.page ? "whole-number scaling on and off (or its button)"
                                    : "whole-number scaling on and off"},
                   {"F9", keys.page ? "the sound off and on (or the Sound button)" : "the sound off and on"},
               });
  if (!keys.page) {
    lines.push_back({"F11, Alt+Enter", "full screen on and off"});
    lines.push_back({"F12", "a screenshot, in the game directory"});
  }
  // The line names what K will do, the opposite of the present state, and lists the mapped arrows
  // even while the map is off.
  if (keys.keyMapSwitch) {
    KeyMap shown = map;
    shown.on = true;
    lines.push_back({"K", std::string(map.on ? "here: the key map off" : "here: the key map on") + " (" +
                              MappedArrowNames(shown) + ")"});
  }
  lines.insert(lines.end(), {
                                {"", ""},
                                {"Controller", "d-pad and left stick: the arrow keys"},
                                {"", "A and Start: Enter; B and Back: Esc"},
                            });
  return lines;
}

const Framebuffer& PictureWithExtras(const Framebuffer& screen, const ScreenExtras& extras,
                                     Framebuffer& picture) {
  // Here picture is left as it was, so callers must use the returned reference, which lives only
  // as long as the argument it refers to.
  if (!extras.Any()) return screen;
  // Copying afresh removes the extras of the previous picture. Screen and picture must be
  // different objects, as memcpy allows no overlap.
  std::memcpy(picture.pixels, screen.pixels, sizeof screen.pixels);
  if (extras.status.shown || extras.hint) DrawStatusBand(picture, extras);
  if (extras.cursor.shown) DrawCursor(picture, extras.cursor);
  if (extras.paused) DrawPaused(picture);
  // Drawn last, so the panel covers the pause box where they overlap.
  if (extras.help) DrawHelp(picture, extras.keys);
  return picture;
}
