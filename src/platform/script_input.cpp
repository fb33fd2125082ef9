/*
 * Works through a script's events in list order up to the given machine time, with next_ keeping
 * the place between calls.
 */
#include "platform/script_input.h"

void ScriptInput::Deliver(MachineUs nowUs, Platform& platform,
                          const std::function<void(const ScriptEvent&)>& output) {
  // Only the front event's time is looked at: one stamped 50 behind one stamped 80 waits until 80.
  while (next_ < events_.size() && events_[next_].atUs <= nowUs) {
    // Tested before next_ moves on, so the key is still in front at the next call.
    if (events_[next_].kind == ScriptEvent::Kind::Key && platform.KeyQueueFull()) break;
    const ScriptEvent& event = events_[next_++];
    switch (event.kind) {
      case ScriptEvent::Kind::Arrow: platform.PressArrow(event.code); break;
      case ScriptEvent::Kind::Key: platform.TypeKey(event.code); break;
      case ScriptEvent::Kind::Pointer: platform.MovePointer(event.pointer); break;
      case ScriptEvent::Kind::Screenshot:
      case ScriptEvent::Kind::State:
        if (output) output(event);
        break;
      case ScriptEvent::Kind::Close: platform.RequestClose(); break;
      case ScriptEvent::Kind::Stop: platform.EndProgram(0);
    }
  }
}
