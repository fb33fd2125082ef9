// What the SDL window and the web page share between the game's screen and
// their own drawing, keys and clock: the player's window preferences and the
// switches of them (F2, F8, the key map; F9's mute), F1's panel and F3's pause, a first
// start's hint, and the extras drawn over the picture, with what a sleeping
// window must wake for. A backend keeps the settings where it keeps files.
#pragma once

#include <memory>

#include "platform/framebuffer.h"
#include "platform/key_map.h"
#include "platform/machine_model.h"
#include "platform/platform.h"
#include "platform/preferences.h"
#include "platform/screen_extras.h"

class WindowLayer {
 public:
  // page: the web page, whose F1 panel lists the browser's keys.
  explicit WindowLayer(bool page);

  Preferences preferences;     // the player's window preferences
  bool playersWindow = false;  // the game's own window (or page), not a tool's: its key map and hint apply
  Standstill standstill;       // F1's panel and F3's pause
  bool muted = false;          // F9: the tones go on unheard (the game's own sound setting stays)

  // A run of the program on this platform starts.
  void Attach(const Platform& platform) { platform_ = &platform; }
  // The key map that applies: the player's, in the game's own window.
  const KeyMap& KeyMapInUse() const;
  // A first start's hint shows from now on for a while; the setting to keep,
  // so that the next start knows it has been shown.
  Setting Greet();

  // F2's, F8's and K's switches: each returns the setting to keep.
  Setting SwitchStatusLine();
  Setting SwitchWholeScaling();
  Setting SwitchKeyMap();
  // F9's switch: whether the sound is muted now (never kept).
  bool SwitchMute() { return muted = !muted; }

  // Whether the extras would look other than as last presented.
  bool ExtrasChanged(MachineUs realUs) const;
  // The real time after realUs at which the extras next change by themselves.
  MachineUs NextChangeUs(MachineUs realUs) const;
  // The picture to present at realUs: the game's screen with the extras over
  // it. rows, the rows changed since the last present, becomes every row when
  // the extras changed; while it stays empty there is nothing to show.
  const Framebuffer& Picture(const Framebuffer& screen, MachineUs realUs, RowBand& rows);

 private:
  WindowShows Shows() const;

  const bool page_;
  const Platform* platform_ = nullptr;
  MachineUs hintUntilUs_ = 0;             // real time until which a first start's hint shows
  std::unique_ptr<Framebuffer> picture_;  // the screen with the extras drawn over it
  ScreenExtras shownExtras_;              // the extras as last presented
};
