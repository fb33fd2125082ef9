// A script's events handed to the machine when their time has come: the
// input of the headless backend, and of a recording watched in the window.
#pragma once

#include <functional>
#include <vector>

#include "platform/platform.h"
#include "platform/replay_script.h"

class ScriptInput {
 public:
  ScriptInput() = default;
  explicit ScriptInput(std::vector<ScriptEvent> events) : events_(std::move(events)) {}

  // Adds an event to the end (tests feed input as they go).
  void Append(ScriptEvent event) { events_.push_back(std::move(event)); }

  // Delivers, in order, every event due at nowUs: arrows, keys, the pointer
  // and a close to the platform, screenshots and state dumps to output
  // (skipped when it is empty); a stop ends the program. A scripted typist waits while the key
  // queue is full: the key, and every event after it, wait for a delivery
  // point with room, so no typed character is lost.
  void Deliver(MachineUs nowUs, Platform& platform, const std::function<void(const ScriptEvent&)>& output);

 private:
  std::vector<ScriptEvent> events_;
  std::size_t next_ = 0;
};
