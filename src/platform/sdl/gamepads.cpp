/*
 * Turns SDL's controller events into key presses. Take sorts them: plugging in or out fills or
 * frees a slot in pads_, while buttons and stick moves go on to TakeButton and TakeAxis. To steer,
 * both note the pad's Direction, change its state and let Steer compare, so an arrow is pressed
 * only when the resulting direction changes. The controllers share one HeldArrow, and heldBy_
 * names the one that set it last. Repeat has to be called as time passes, since SDL sends no
 * events for a button that is merely held.
 */
#include "platform/sdl/gamepads.h"

#include <cstdlib>
#include <limits>

namespace {

constexpr PadKey kEnter{SDL_SCANCODE_RETURN, SDLK_RETURN, false};
constexpr PadKey kEsc{SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, false};

// The d-pad buttons in the order of their bits in Pad::dpadHeld.
constexpr SDL_GameControllerButton kDpadButtons[] = {
    SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_DPAD_LEFT,
    SDL_CONTROLLER_BUTTON_DPAD_RIGHT};
// Runs parallel to kDpadButtons: one bit number picks the button there and its arrow here, so both
// tables must keep the same order.
constexpr SDL_Scancode kDpadArrows[] = {SDL_SCANCODE_UP, SDL_SCANCODE_DOWN, SDL_SCANCODE_LEFT,
                                        SDL_SCANCODE_RIGHT};

int DpadBit(Uint8 button) {
  for (int bit = 0; bit < 4; ++bit) {
    if (kDpadButtons[bit] == button) return bit;
  }
  return -1;
}

SDL_Keycode ArrowSym(SDL_Scancode arrow) {
  switch (arrow) {
    case SDL_SCANCODE_UP: return SDLK_UP;
    case SDL_SCANCODE_DOWN: return SDLK_DOWN;
    case SDL_SCANCODE_LEFT: return SDLK_LEFT;
    default: return SDLK_RIGHT;
  }
}

}  // namespace

void HeldArrow::Hold(SDL_Scancode arrow, MachineUs nowUs) {
  arrow_ = arrow;
  dueUs_ = nowUs + kPadRepeatDelayUs;
}

SDL_Scancode HeldArrow::RepeatDue(MachineUs nowUs) {
  if (arrow_ == SDL_SCANCODE_UNKNOWN || nowUs < dueUs_) return SDL_SCANCODE_UNKNOWN;
  // Counting from the due time, not from now, keeps a slightly late call from shifting the rhythm.
  // With a period of 100 and a repeat due at 1000, a call at 1030 sets 1100; a call at 1250 would
  // leave 1100, already past, and so sets 1350.
  dueUs_ += kPadRepeatPeriodUs;
  if (dueUs_ <= nowUs) dueUs_ = nowUs + kPadRepeatPeriodUs;
  return arrow_;
}

MachineUs HeldArrow::DueUs() const {
  return arrow_ == SDL_SCANCODE_UNKNOWN ? std::numeric_limits<MachineUs>::max() : dueUs_;
}

Gamepads::~Gamepads() { Close(); }

void Gamepads::Close() {
  // Controllers close before their subsystem quits. Emptied slots and a cleared open_ leave a
  // second call, such as the destructor's, nothing to close.
  for (Pad& pad : pads_) {
    if (pad.controller) SDL_GameControllerClose(pad.controller);
    pad = Pad{};
  }
  held_.Release();
  if (open_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  open_ = false;
}

bool Gamepads::Open() {
  open_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  return open_;
}

// The d-pad wins over the stick; the stick points along its stronger axis.
SDL_Scancode Gamepads::Pad::Direction() const {
  if (dpad != SDL_SCANCODE_UNKNOWN) return dpad;
  // The stick rests only while both axes are inside the zone; beyond it, equal strengths count as
  // vertical.
  if (std::abs(stickX) < kStickDeadZone && std::abs(stickY) < kStickDeadZone) return SDL_SCANCODE_UNKNOWN;
  if (std::abs(stickX) > std::abs(stickY)) return stickX < 0 ? SDL_SCANCODE_LEFT : SDL_SCANCODE_RIGHT;
  return stickY < 0 ? SDL_SCANCODE_UP : SDL_SCANCODE_DOWN;
}

Gamepads::Pad* Gamepads::Find(SDL_JoystickID id) {
  for (Pad& pad : pads_) {
    if (pad.controller && pad.id == id) return &pad;
  }
  return nullptr;
}

void Gamepads::Add(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex) || Find(SDL_JoystickGetDeviceInstanceID(deviceIndex))) return;
  for (Pad& pad : pads_) {
    // The first free slot is taken; with none free the controller is ignored. If opening fails,
    // the slot keeps its null controller and stays free.
    if (pad.controller) continue;
    pad = Pad{};
    pad.controller = SDL_GameControllerOpen(deviceIndex);
    if (pad.controller) pad.id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad.controller));
    return;
  }
}

void Gamepads::Remove(SDL_JoystickID id) {
  Pad* pad = Find(id);
  if (!pad) return;
  SDL_GameControllerClose(pad->controller);
  *pad = Pad{};
  if (heldBy_ == id) held_.Release();
}

// A change of a controller's direction: a new arrow is pressed and held;
// none any more releases the arrow this controller held.
bool Gamepads::Steer(Pad& pad, SDL_Scancode before, MachineUs nowUs, PadKey& pressed) {
  const SDL_Scancode now = pad.Direction();
  if (now == before) return false;
  if (now == SDL_SCANCODE_UNKNOWN) {
    // Another controller may have set the held arrow since; that arrow goes on repeating when this
    // one lets go.
    if (heldBy_ == pad.id) held_.Release();
    return false;
  }
  heldBy_ = pad.id;
  held_.Hold(now, nowUs);
  pressed = {now, ArrowSym(now), false};
  return true;
}

// The d-pad button of that bit pressed or let go: the button pressed last
// and still held steers.
void Gamepads::Pad::SetDpadButton(int bit, bool down) {
  if (down) {
    dpadHeld |= 1 << bit;
    dpad = kDpadArrows[bit];
    return;
  }
  dpadHeld &= ~(1 << bit);
  dpad = SDL_SCANCODE_UNKNOWN;
  for (int other = 0; other < 4; ++other) {
    if (dpadHeld & (1 << other)) dpad = kDpadArrows[other];
  }
}

bool Gamepads::Take(const SDL_Event& event, MachineUs nowUs, PadKey& pressed) {
  switch (event.type) {
    // SDL gives a device index for an added controller but an instance id for a removed one, so
    // Add and Remove take different numbers.
    case SDL_CONTROLLERDEVICEADDED: Add(event.cdevice.which); return false;
    case SDL_CONTROLLERDEVICEREMOVED: Remove(event.cdevice.which); return false;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      return TakeButton(event.cbutton, event.type == SDL_CONTROLLERBUTTONDOWN, nowUs, pressed);
    case SDL_CONTROLLERAXISMOTION: return TakeAxis(event.caxis, nowUs, pressed);
    default: return false;
  }
}

// A d-pad button steers; A and Start are Enter, B and Back are Esc.
bool Gamepads::TakeButton(const SDL_ControllerButtonEvent& button, bool down, MachineUs nowUs,
                          PadKey& pressed) {
  Pad* pad = Find(button.which);
  if (!pad) return false;
  if (const int bit = DpadBit(button.button); bit >= 0) {
    const SDL_Scancode before = pad->Direction();
    pad->SetDpadButton(bit, down);
    return Steer(*pad, before, nowUs, pressed);
  }
  if (!down) return false;
  switch (button.button) {
    case SDL_CONTROLLER_BUTTON_A:
    case SDL_CONTROLLER_BUTTON_START: pressed = kEnter; return true;
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_BACK: pressed = kEsc; return true;
    default: return false;
  }
}

// The left stick steers.
bool Gamepads::TakeAxis(const SDL_ControllerAxisEvent& axis, MachineUs nowUs, PadKey& pressed) {
  Pad* pad = Find(axis.which);
  if (!pad) return false;
  const SDL_Scancode before = pad->Direction();
  // Any other axis changes neither value, so Steer finds the same direction and presses nothing.
  if (axis.axis == SDL_CONTROLLER_AXIS_LEFTX) pad->stickX = axis.value;
  if (axis.axis == SDL_CONTROLLER_AXIS_LEFTY) pad->stickY = axis.value;
  return Steer(*pad, before, nowUs, pressed);
}

bool Gamepads::Repeat(MachineUs nowUs, PadKey& pressed) {
  const SDL_Scancode arrow = held_.RepeatDue(nowUs);
  if (arrow == SDL_SCANCODE_UNKNOWN) return false;
  pressed = {arrow, ArrowSym(arrow), true};
  return true;
}
