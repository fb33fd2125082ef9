// The game's machine on a real desktop: an SDL2 window that shows the
// framebuffer, the keyboard, and the speaker as a square wave on the sound
// card. Real time follows machine time by sleeping whenever the machine has
// run ahead, so the game keeps the pace of the PC it was made for.
#pragma once

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/platform.h"
#include "platform/speaker.h"

inline constexpr int kEventBufferSize = 256;  // key and pointer events held between delivery points

class SdlBackend : public Backend {
 public:
  SdlBackend();
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  // Opens the window, with its title, and the speaker. False, with the reason
  // in Error(), when there is no display; without a sound device the game
  // runs silent.
  bool Open(const char* title = "ZOKII");
  const std::string& Error() const { return error_; }
  // The platform whose program ends when the window is closed. Machine time
  // starts now.
  void Attach(Platform& platform);
  // Real time since machine time started, in microseconds.
  MachineUs RealElapsedUs() const;

  void MachineTimeAdvanced(MachineUs nowUs, const Framebuffer& screen) override;
  void Deliver(MachineUs nowUs, Platform& platform) override;
  void StartTone(double hertz, double ticks, MachineUs nowUs) override;
  void FileChanged(std::string_view, std::string_view, MachineUs) override {}
  void ProgramEnding(int, MachineUs) override {}
  std::uint32_t RandomSeed() override { return TimeOfDaySeed(); }

  // Moves SDL's waiting events into the backend's buffer, where the keys
  // wait for the next delivery point; window events take effect at once.
  // Done on its own every few milliseconds.
  void PumpEvents();

  // The sound card's callback: the speaker's next samples (the speaker is
  // shared with the sound card's thread, always under the device's lock).
  static void FillSpeaker(void* speaker, Uint8* stream, int bytes);

 private:
  bool OpenWindow(const char* title);
  void OpenSpeaker();
  bool TickChanged(MachineUs nowUs);
  MachineUs LookAtClock();  // reads real time into realUs_
  void SleepUntil(MachineUs targetUs, const Framebuffer& screen);
  void FollowPointer(bool on);
  void BufferPointer(const SDL_Event& event);
  PointerEvent PointerOf(const SDL_MouseMotionEvent& motion) const;
  void ToggleFullScreen(const SDL_KeyboardEvent& key);
  void SaveScreenshotOf(const SDL_KeyboardEvent& key, const Platform& platform);
  void DeliverKey(const SDL_KeyboardEvent& key, std::size_t& next, Platform& platform);
  void DeliverText(const char* text, Platform& platform);
  void PresentIfChanged(const Framebuffer& screen);
  struct Span {
    int first, last;  // columns first to last (exclusive)
  };
  bool RowChange(const Framebuffer& screen, int y, Span& span) const;
  void DrawArea(const Framebuffer& screen, SDL_Surface* surface, int first, int last, Span span);
  void DrawAreaConverted(const Framebuffer& screen, SDL_Surface* surface, int first, int last, Span span);

  std::string error_;
  SDL_Window* window_ = nullptr;
  SDL_Surface* staging_ = nullptr;  // 640 x 480 ARGB, for windows of other pixel formats
  SDL_AudioDeviceID audio_ = 0;
  Speaker speaker_;
  std::unique_ptr<Framebuffer> shown_;           // the screen as last presented
  bool screenTouched_ = true;                    // the screen may have changed since the last present
  MachineUs lastNowUs_ = 0;                      // machine time at the last advance
  bool redraw_ = true;                           // present the whole screen, changed or not
  int scale_ = 1;                                // window pixels per screen pixel
  int left_ = 0, top_ = 0;                       // window pixels: where the screen starts
  SDL_Rect changed_[kScreenHeight];              // window areas to update, one per run of changed rows
  std::chrono::steady_clock::time_point epoch_;  // real time at machine time 0
  MachineUs realUs_ = 0;                         // real time at the last look at the clock
  MachineUs nextLookUs_ = 0;                     // machine time of the next look at the clock
  MachineUs lastPresentUs_ = 0;                  // real time of the last present
  MachineUs lastPumpUs_ = 0;                     // real time of the last look at SDL's events
  std::int64_t lastTick_ = 0;                    // tick counter at the last tick change seen
  MachineUs nearNextTickUs_ = 0;                 // machine time from which the counter may change
  SDL_Event events_[kEventBufferSize];           // key and text events, oldest first
  std::size_t eventCount_ = 0;
  bool closed_ = false;         // the window was closed
  bool followPointer_ = false;  // the pointer's events are let into SDL's queue
  Uint32 pointerButtons_ = 0;   // SDL's mask of the pointer buttons held
  Platform* platform_ = nullptr;
};
