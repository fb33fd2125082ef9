// Game controllers, through SDL's game controller API, as keys of the
// keyboard: the d-pad and the left stick are the four arrows, repeated while
// held with the PC keyboard's timing; A and Start are Enter; B and Back are
// Esc. A controller types no letters, so names and the hidden codes stay the
// keyboard's. Controllers may be plugged in and out while the game runs.
#pragma once

#include <SDL.h>

#include "platform/controller_timing.h"
#include "platform/machine_model.h"

inline constexpr int kMostPads = 8;  // controllers open at once

// A key a controller pressed, as the keyboard names it.
struct PadKey {
  SDL_Scancode scan = SDL_SCANCODE_UNKNOWN;
  SDL_Keycode sym = SDLK_UNKNOWN;
  bool repeat = false;  // a held arrow's repeat
};

// The arrow a player holds, and when it repeats: first after the delay,
// then once every period, as the keyboard does.
class HeldArrow {
 public:
  void Hold(SDL_Scancode arrow, MachineUs nowUs);
  void Release() { arrow_ = SDL_SCANCODE_UNKNOWN; }
  SDL_Scancode Arrow() const { return arrow_; }
  // The held arrow when a repeat has come due by nowUs (one per call; a late
  // call does not make up for the repeats it missed), else UNKNOWN.
  SDL_Scancode RepeatDue(MachineUs nowUs);
  // When the next repeat comes due; never while no arrow is held.
  MachineUs DueUs() const;

 private:
  SDL_Scancode arrow_ = SDL_SCANCODE_UNKNOWN;
  MachineUs dueUs_ = 0;
};

class Gamepads {
 public:
  Gamepads() = default;
  ~Gamepads();
  Gamepads(const Gamepads&) = delete;
  Gamepads& operator=(const Gamepads&) = delete;

  // Starts SDL's game controller subsystem; the controllers already plugged
  // in then arrive as events. False when it cannot start: the game plays on
  // with the keyboard.
  bool Open();
  // Closes every controller and the subsystem (the destructor does it too).
  void Close();
  // Takes a controller event (others are ignored): the key it presses, if
  // any, in pressed.
  bool Take(const SDL_Event& event, MachineUs nowUs, PadKey& pressed);
  // The repeat of the held arrow, when one is due.
  bool Repeat(MachineUs nowUs, PadKey& pressed);
  // When the held arrow next repeats (a sleep ends then); never while none is held.
  MachineUs NextRepeatUs() const { return held_.DueUs(); }

 private:
  struct Pad {
    SDL_GameController* controller = nullptr;
    SDL_JoystickID id = -1;
    SDL_Scancode dpad = SDL_SCANCODE_UNKNOWN;  // the d-pad button pressed last and still held
    Uint8 dpadHeld = 0;                        // bit per d-pad button held
    int stickX = 0, stickY = 0;                // the left stick's axes
    SDL_Scancode Direction() const;
    void SetDpadButton(int bit, bool down);
  };
  Pad* Find(SDL_JoystickID id);
  void Add(int deviceIndex);
  void Remove(SDL_JoystickID id);
  bool TakeButton(const SDL_ControllerButtonEvent& button, bool down, MachineUs nowUs, PadKey& pressed);
  bool TakeAxis(const SDL_ControllerAxisEvent& axis, MachineUs nowUs, PadKey& pressed);
  bool Steer(Pad& pad, SDL_Scancode before, MachineUs nowUs, PadKey& pressed);

  bool open_ = false;
  Pad pads_[kMostPads];
  SDL_JoystickID heldBy_ = -1;  // the controller whose arrow is held
  HeldArrow held_;
};
