// The game's machine in a web page: the framebuffer on the page's canvas,
// the page's keyboard, and the speaker as a square wave through WebAudio.
// Real time follows machine time by yielding to the browser whenever the
// machine has run ahead, so the game keeps the pace of the PC it was made
// for and the page stays idle while the game waits. The files the game
// writes are kept in the browser's storage and come back with the page.
// Machine time stands still while the page's tab is hidden, while F1's panel
// of the keys shows and while F3 pauses.
//
// The page's own keys never reach the game: F1 shows the keys (unless the
// program tells F1 apart, as the level editor does), F2 switches the status
// line, F3 and Pause pause, F8 whole-number scaling and F9 (or the page's
// sound button) mutes the sound. The document's title shows the level, the
// lives and the dots during play.
//
// The game's page also plays a level opened by a link (#play=), as the keys
// a player would press (link_typist.h), records every run for its "Download
// recording" (page_recording.h), and watches a recording the player gives
// it, as `zokii --watch` does: on the recording's seed and copies of its
// saves, changing nothing in the page's storage; then the game starts again.
// It greets a first visit with a hint of its keys and applies the player's
// key map.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pacer.h"
#include "platform/platform.h"
#include "platform/preferences.h"
#include "platform/replay_script.h"
#include "platform/screen_extras.h"
#include "platform/script_input.h"
#include "platform/speaker.h"
#include "platform/web/link_typist.h"
#include "platform/web/page_recording.h"

inline constexpr int kWebSoundBufferSamples = 1024;  // samples per WebAudio callback
// What the page hands over for its own keys, beside arrows and typed keys.
inline constexpr int kPageStatusLineKey = 1001;  // F2
inline constexpr int kPageMuteKey = 1002;        // F9, or the sound button
inline constexpr int kPageScalingKey = 1003;     // F8
inline constexpr int kPagePauseKey = 1004;       // F3 or Pause

class WebBackend : public Backend, private PacedWindow {
 public:
  WebBackend();

  // Hooks the page's keyboard, canvas and sound to this backend, brings back
  // the files kept from earlier visits and makes the game directory the
  // current one.
  void Open();
  // The game's page, unlike the level editor's, plays the level of a link,
  // records every run from these saves and the player's own levels (the kept
  // files of that extension), and watches the recordings it is given.
  void ServeGamePage(std::vector<std::string_view> saves, std::string_view levelExtension);
  // A run of the program on this platform starts: machine time starts now.
  void Attach(Platform& platform);
  // The run has ended: whether the page runs the program again, on a new
  // platform (a recording to watch was chosen, or a watched one is over).
  bool PlaysOn();
  // The program has ended: the last screen stays, and the page says so.
  void ShowEnd(const Framebuffer& screen, int status);
  // The run so far as a recording (page_recording.h).
  const std::string& RecordingSoFar();

  void MachineTimeAdvanced(MachineUs nowUs, StepKind kind, Framebuffer& screen) override;
  void Deliver(MachineUs nowUs, Platform& platform) override;
  void StartTone(double hertz, double ticks, MachineUs nowUs) override;
  void FileChanged(std::string_view what, std::string_view name, MachineUs nowUs) override;
  void ProgramEnding(int, MachineUs) override {}
  void UnsavedWorkChanged(bool unsaved) override;
  std::uint32_t RandomSeed() override { return seed_; }

 private:
  // The page as its pacer sees it (platform/pacer.h).
  MachineUs RealUs() override;  // real time since machine time started
  void SetRealUs(MachineUs realUs) override;
  bool AwaitEvents(MachineUs waitUs) override;
  void Present(Framebuffer& screen) override;
  bool MorePending(MachineUs realUs) const override;
  MachineUs NextWakeUs(MachineUs realUs) const override;
  void LookAround(MachineUs realUs) override;
  MachineUs LongestRunUs() const override;
  bool AlwaysKeepsPace() const override { return watched_.has_value() || typist_.Busy(); }

  void Show(const Framebuffer& gameScreen, RowBand rows, MachineUs realUs);
  void ShowTitle();
  WindowShows Shows() const;
  void WaitWhileHidden();
  bool TakeStandstillKey(int key, const Platform& platform);
  void StandStill(const Platform& platform);
  void GreetFirstVisit();
  void Keep(const std::vector<Setting>& settings);
  void ToggleStatusLine();
  void ToggleKeyMap();
  void ToggleWholeScaling();
  const KeyMap& KeyMapInUse() const;
  void ToggleMute();
  void DeliverPageKeys(Platform& platform);
  bool TakeRecordingToWatch();
  void StartRun(Platform& platform);
  std::vector<std::string> RecordedFiles() const;

  double epochMs_ = 0;          // the page's clock at machine time 0
  bool keysMayWait_ = true;     // the browser has had a turn since the page's keys were last taken
  bool followPointer_ = false;  // the page reports the pointer
  Platform* platform_ = nullptr;
  std::unique_ptr<std::uint32_t[]> rgba_;       // the canvas's pixels, RGBA in memory order
  Speaker speaker_;                             // read by the page's sound callback
  std::int16_t sound_[kWebSoundBufferSamples];  // the samples handed to it
  Preferences preferences_;                     // the player's window preferences
  bool preferencesFound_ = false;               // the preferences were kept from an earlier visit
  Standstill standstill_;                       // F1's panel and F3's pause
  MachineUs hintUntilUs_ = 0;                   // real time until which a first visit's hint shows
  std::string shownTitle_;                      // what the document's title last added for play
  std::unique_ptr<Framebuffer> picture_;        // the screen with the extras drawn over it
  ScreenExtras shownExtras_;                    // the extras as last presented
  Pacer pacer_{*this};                          // keeps real time in step with machine time
  bool gamePage_ = false;                       // ServeGamePage
  std::vector<std::string_view> saves_;         // the game's saves, which a recording starts from
  std::string_view levelExtension_;             // of the level files among the kept files
  std::uint32_t seed_ = 0;                      // the seed of the run
  LinkTypist typist_;                           // the keys of a level link, while they last
  PageRecording recording_;                     // the game page's run so far
  std::optional<ScriptParse> toWatch_;          // the recording to watch in the next run
  std::optional<ScriptInput> watched_;          // the recording being watched, if any
  bool watchStopped_ = false;                   // the player stopped watching (Esc)
};
