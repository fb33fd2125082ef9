#include "platform/headless_backend.h"

namespace {
std::int64_t Milliseconds(MachineUs us) { return us / 1000; }
}  // namespace

void HeadlessBackend::Deliver(MachineUs nowUs, Platform& platform) {
  while (next_ < script_.size() && script_[next_].atUs <= nowUs) {
    // A scripted typist waits while the keyboard buffer is full: the key, and
    // every event after it, wait for a delivery point with room, so no typed
    // character is lost.
    if (script_[next_].kind == ScriptEvent::Kind::Key && platform.KeyQueueFull()) break;
    const ScriptEvent& event = script_[next_++];
    switch (event.kind) {
      case ScriptEvent::Kind::Arrow: platform.PressArrow(event.code); break;
      case ScriptEvent::Kind::Key: platform.TypeKey(event.code); break;
      case ScriptEvent::Kind::Pointer: platform.MovePointer(event.pointer); break;
      case ScriptEvent::Kind::Screenshot:
      case ScriptEvent::Kind::State:
        if (output_) output_(event);
        break;
      case ScriptEvent::Kind::Close: platform.RequestClose(); break;
      case ScriptEvent::Kind::Stop: platform.EndProgram(0);
    }
  }
  if (nowUs >= maxUs_) platform.EndProgram(0);
}

void HeadlessBackend::StartTone(double hertz, double ticks, MachineUs nowUs) {
  if (trace_) *trace_ << Milliseconds(nowUs) << " tone " << hertz << " " << ticks << "\n";
}

void HeadlessBackend::FileChanged(std::string_view what, std::string_view name, MachineUs nowUs) {
  if (trace_) *trace_ << Milliseconds(nowUs) << " " << what << " " << name << "\n";
}

void HeadlessBackend::ProgramEnding(int status, MachineUs nowUs) {
  if (trace_) *trace_ << Milliseconds(nowUs) << " end " << status << "\n";
}
