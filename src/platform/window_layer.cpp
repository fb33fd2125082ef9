/*
 * Works out the extras afresh from the preferences, the standstill, the hint's end and the
 * attached platform whenever it is asked, and remembers only those last presented. Picture alone
 * updates that memory, so ExtrasChanged stays true until a picture is taken. Before Attach there
 * are no extras.
 */
#include "platform/window_layer.h"

#include <limits>

WindowLayer::WindowLayer(bool page) : page_(page), picture_(std::make_unique<Framebuffer>()) {}

const KeyMap& WindowLayer::KeyMapInUse() const {
  // Static, because a reference to it is returned and must outlive the call.
  static const KeyMap kNone;
  return playersWindow ? preferences.keyMap : kNone;
}

Setting WindowLayer::Greet() {
  // A point on the real-time clock, not a span counted from this call.
  hintUntilUs_ = kHintUs;
  return StatusLineSetting(preferences.statusLine);
}

Setting WindowLayer::SwitchStatusLine() {
  preferences.statusLine = !preferences.statusLine;
  return StatusLineSetting(preferences.statusLine);
}

Setting WindowLayer::SwitchWholeScaling() {
  preferences.wholeScaling = !preferences.wholeScaling;
  return WholeScalingSetting(preferences.wholeScaling);
}

Setting WindowLayer::SwitchKeyMap() {
  preferences.keyMap.on = !preferences.keyMap.on;
  return KeyMapSetting(preferences.keyMap.on);
}

WindowShows WindowLayer::Shows() const {
  return {preferences.statusLine, hintUntilUs_, standstill, {page_, playersWindow, KeyMapInUse()}};
}

bool WindowLayer::ExtrasChanged(MachineUs realUs) const {
  return platform_ && ExtrasNow(*platform_, Shows(), realUs) != shownExtras_;
}

MachineUs WindowLayer::NextChangeUs(MachineUs realUs) const {
  // Without a platform nothing changes by itself, so the largest time sets no wake.
  return platform_ ? NextExtrasChangeUs(*platform_, Shows(), realUs) : std::numeric_limits<MachineUs>::max();
}

const Framebuffer& WindowLayer::Picture(const Framebuffer& screen, MachineUs realUs, RowBand& rows) {
  const ScreenExtras extras = platform_ ? ExtrasNow(*platform_, Shows(), realUs) : ScreenExtras{};
  if (extras != shownExtras_) rows = {0, kScreenHeight};  // what the extras covered shows again
  // Reached with empty rows only when the extras equal those last shown, so the memory needs no
  // update.
  if (rows.Empty()) return screen;
  shownExtras_ = extras;
  // The extras go onto the picture shown, never into the game's screen.
  return PictureWithExtras(screen, extras, *picture_);
}
