// The window the game program plays in, as its main sees it
// (programs/windowed_game.h): the SDL window, or a new backend's.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/replay_script.h"

// What a window backend does for the game's main beside being a backend.
class GameWindow : public Backend {
 public:
  // Keeps the window's preferences (F2, F8, its size and place) at path.
  virtual void UsePlayerPreferences(std::string path) = 0;
  // Opens the window and its sound; false, with the reason in Error(), when
  // there is no display.
  virtual bool OpenGameWindow() = 0;
  virtual const std::string& Error() const = 0;
  // The seed of the run (the time of day unless set).
  virtual void SetSeed(std::uint32_t seed) = 0;
  // Plays a recording's events instead of the player's input.
  virtual void Watch(std::vector<ScriptEvent> events) = 0;
  // A line per tone, file change and the end, as zokii-replay's --trace.
  virtual void SetTrace(std::ostream* trace) = 0;
  // The platform whose program ends when the window is closed: machine time
  // starts now.
  virtual void Attach(Platform& platform) = 0;
};
