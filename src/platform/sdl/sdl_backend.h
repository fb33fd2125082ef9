// The game's machine on a real desktop: an SDL2 window that shows the
// framebuffer, the keyboard and game controllers, and the speaker as a square
// wave on the sound card. Real time follows machine time by sleeping whenever
// the machine has run ahead, so the game keeps the pace of the PC it was made
// for. A sleep lasts until the next tick change or window event, and the
// sound output rests while the speaker is silent, so an idle game costs next
// to nothing. Machine time stands still while the window is in the
// background, while F1's panel of the keys shows and while F3 pauses.
//
// The window's own keys never reach the game: F1 shows the keys (unless the
// program tells F1 apart, as the level editor does), F2 switches the status
// line, F3 and Pause pause, F8 whole-number scaling, F9 mutes the sound, F11
// and Alt+Enter switch full screen, F12 saves a screenshot. The title bar
// shows the level, the lives and the dots during play. The game's own window
// also remembers its size, place, full screen and scaling, greets a first
// start with a hint of these keys, and applies the player's key map.
#pragma once

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/game_window.h"
#include "platform/pacer.h"
#include "platform/platform.h"
#include "platform/preferences.h"
#include "platform/screen_extras.h"
#include "platform/screen_fit.h"
#include "platform/script_input.h"
#include "platform/sdl/gamepads.h"
#include "platform/sdl/sdl_sound.h"
#include "platform/window_layer.h"

inline constexpr int kEventBufferSize = 256;  // key and pointer events held between delivery points

class SdlBackend : public GameWindow, private PacedWindow {
 public:
  SdlBackend();
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  // The game's own window for a player, before Open: the preferences are
  // read now from the file at path (PlayerPreferencesPath) and kept there; the
  // window opens as the player left it and is kept so at the program's end;
  // a first start (no file yet) shows the hint and writes the file; the key
  // map applies when the file turns it on. A tool's window goes without and
  // reads the current directory's preferences.txt.
  void UsePlayerPreferences(std::string path) override;
  // Opens the window, with its title, and the speaker. False, with the reason
  // in Error(), when there is no display; without a sound device the game
  // runs silent.
  bool Open(const char* title = "ZOKII");
  bool OpenGameWindow() override { return Open(); }
  const std::string& Error() const override { return error_; }
  // The platform whose program ends when the window is closed. Machine time
  // starts now.
  void Attach(Platform& platform) override;
  // Real time since machine time started, in microseconds.
  MachineUs RealElapsedUs() const;
  // The sound output is open: there is a sound card, and the speaker has not
  // been silent long enough for the output to rest.
  bool SoundOpen() const { return sound_.IsOpen(); }

  // The seed of the run (the time of day unless set).
  void SetSeed(std::uint32_t seed) override { seed_ = seed; }
  // Plays a recording instead of the player's input: its events are
  // delivered at their machine times, Esc (or closing the window) ends it,
  // other keys of the game are ignored and no screenshot is written.
  void Watch(std::vector<ScriptEvent> events) override;
  // A line per tone, file change and the end, as zokii-replay's --trace.
  void SetTrace(std::ostream* trace) override { trace_ = trace; }
  // What the player has set in the window (F2, F8, F9), and whether machine
  // time stands still: for the window being in the background, F1's panel or F3.
  const Preferences& WindowPreferences() const { return layer_.preferences; }
  bool Muted() const { return layer_.muted; }
  bool Paused() const { return focusLost_ || minimized_ || layer_.standstill.Any(); }
  const Standstill& StandingStill() const { return layer_.standstill; }
  MachineUs PausedUs() const { return pausedUs_; }  // real time the machine stood still, in all

  void MachineTimeAdvanced(MachineUs nowUs, StepKind kind, Framebuffer& screen) override;
  void Deliver(MachineUs nowUs, Platform& platform) override;
  void StartTone(double hertz, double ticks, MachineUs nowUs) override;
  void FileChanged(std::string_view what, std::string_view name, MachineUs nowUs) override;
  void ProgramEnding(int status, MachineUs nowUs) override;
  std::uint32_t RandomSeed() override { return seed_; }

  // Moves SDL's waiting events into the backend's buffer, where the keys
  // wait for the next delivery point; window events and the window's own
  // keys take effect at once, and a window in the background waits here.
  // Done on its own every few milliseconds while the machine is awake.
  void PumpEvents();
  // Starts the game controllers (Open does it for the game).
  void OpenGamepads() { gamepads_.Open(); }

 private:
  void ReadWindowPreferences();
  bool OpenWindow(const char* title);
  SDL_Rect OpeningPlace() const;
  void NotePlace();
  void KeepPlace();
  void GreetFirstStart();
  // The window as its pacer sees it (platform/pacer.h).
  MachineUs RealUs() override { return LookAtClock(); }
  void SetRealUs(MachineUs realUs) override;
  bool AwaitEvents(MachineUs waitUs) override;
  void Present(Framebuffer& screen) override;
  bool MorePending(MachineUs realUs) const override;
  MachineUs NextWakeUs(MachineUs realUs) const override;
  void LookAround(MachineUs realUs) override;
  void BeforeSleep(MachineUs realUs) override { sound_.RestIfQuiet(realUs); }
  bool AlwaysKeepsPace() const override { return watched_.has_value(); }

  MachineUs LookAtClock();  // reads real time into realUs_
  void TakeEvent(const SDL_Event& event);
  void TakePadRepeat();
  void HandleEvent(const SDL_Event& event);
  void HandleWindowEvent(const SDL_WindowEvent& window);
  bool TakeWindowKey(const SDL_KeyboardEvent& key);
  bool TakeStandstillKey(const SDL_KeyboardEvent& key);
  bool TakesGameInput(const SDL_Event& event) const;
  void BufferEvent(const SDL_Event& event);
  void BufferPadKey(const PadKey& key);
  void WaitWhilePaused();
  void ShowStandingStill();
  void ShowTitle();
  void Keep(const std::vector<Setting>& settings, const char* what);
  void FollowPointer(bool on);
  void BufferPointer(const SDL_Event& event);
  PointerEvent PointerOf(const SDL_MouseMotionEvent& motion) const;
  void ToggleFullScreen(const SDL_KeyboardEvent& key);
  void ToggleStatusLine(const SDL_KeyboardEvent& key);
  void ToggleWholeScaling(const SDL_KeyboardEvent& key);
  void ToggleMute(const SDL_KeyboardEvent& key);
  void ToggleKeyMap();
  void SaveScreenshotOf(const SDL_KeyboardEvent& key, Platform& platform);
  void DeliverWatched(MachineUs nowUs, Platform& platform);
  void DeliverKey(const SDL_KeyboardEvent& key, std::size_t& next, Platform& platform);
  void DeliverText(const char* text, Platform& platform);
  void Show(const Framebuffer& gameScreen, RowBand band);
  void FitToWindow(const SDL_Surface& surface);
  int DrawChangedRuns(const Framebuffer& screen, SDL_Surface* surface, RowBand rows);
  struct Span {
    int first, last;  // columns first to last (exclusive)
  };
  bool RowChange(const Framebuffer& screen, int y, Span& span) const;
  void DrawArea(const Framebuffer& screen, SDL_Surface* surface, int first, int last, Span span);
  void DrawAreaConverted(const Framebuffer& screen, SDL_Surface* surface, int first, int last, Span span);

  std::string error_;
  SDL_Window* window_ = nullptr;
  SDL_Surface* staging_ = nullptr;               // 640 x 480 ARGB, for windows of other pixel formats
  SdlSound sound_;                               // the speaker on the sound card
  std::unique_ptr<Framebuffer> shown_;           // the picture as last presented
  bool redraw_ = true;                           // present the whole screen, changed or not
  ShownSize shownSize_;                          // window pixels the screen is shown at
  int columnEdges_[kScreenWidth + 1] = {};       // window pixels from left_ where each screen column starts
  int rowEdges_[kScreenHeight + 1] = {};         // window pixels from top_ where each screen row starts
  int left_ = 0, top_ = 0;                       // window pixels: where the screen starts
  SDL_Rect changed_[kScreenHeight];              // window areas to update, one per run of changed rows
  std::chrono::steady_clock::time_point epoch_;  // real time at machine time 0
  MachineUs realUs_ = 0;                         // real time at the last look at the clock
  MachineUs lastPumpUs_ = 0;                     // real time of the last look at SDL's events
  SDL_Event events_[kEventBufferSize];           // key and text events, oldest first
  std::size_t eventCount_ = 0;
  bool closed_ = false;         // the window was closed
  bool followPointer_ = false;  // the pointer's events are let into SDL's queue
  Uint32 pointerButtons_ = 0;   // SDL's mask of the pointer buttons held
  Platform* platform_ = nullptr;
  std::uint32_t seed_;                              // the seed of the run
  std::optional<ScriptInput> watched_;              // the recording being watched, if any
  std::ostream* trace_ = nullptr;                   // where the trace goes, if anywhere
  WindowLayer layer_{false};                        // the preferences, F1's panel, F3's pause and the extras
  std::string preferencesPath_ = kPreferencesFile;  // where they are read and kept
  bool preferencesFound_ = false;                   // there was a preferences file at the start
  WindowPlace place_;                               // the window out of full screen, as last seen
  std::string title_;                               // the window's own title
  std::string shownTitle_;                          // the title as last set, with the status of play
  bool focusLost_ = false;                          // the window lost the keyboard focus
  bool minimized_ = false;                          // the window is minimised
  MachineUs pausedUs_ = 0;                          // real time spent paused, in all
  Gamepads gamepads_;                               // the game controllers plugged in
  Pacer pacer_{*this};                              // keeps real time in step with machine time
};
