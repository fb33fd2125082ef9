// A machine without a window or a speaker: machine time only adds up, input
// comes from a script of timed events, and tones and file changes go to an
// optional trace. The same script and seed give the same run, instantly.
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/platform.h"

struct ScriptEvent {
  enum class Kind { Arrow, Key, Pointer, Screenshot, State, Close, Stop };
  MachineUs atUs = 0;  // delivered at the end of the first step that ends at or after this time
  Kind kind = Kind::Stop;
  int code = 0;          // Arrow: scan code; Key: key code
  std::string file;      // Screenshot, State: the file to write
  int line = 0;          // line of the script it came from
  PointerEvent pointer;  // Pointer: where it is and the buttons held

  ScriptEvent() = default;
  ScriptEvent(MachineUs at, Kind what, int keyCode, std::string outputFile, int scriptLine,
              PointerEvent pointerAt = {})
      : atUs(at),
        kind(what),
        code(keyCode),
        file(std::move(outputFile)),
        line(scriptLine),
        pointer(pointerAt) {}
};

class HeadlessBackend : public Backend {
 public:
  HeadlessBackend() = default;
  HeadlessBackend(std::vector<ScriptEvent> script, std::uint32_t seed, MachineUs maxUs)
      : script_(std::move(script)), seed_(seed), maxUs_(maxUs) {}

  // Runs a screenshot or state event (the replay runner writes the file).
  void SetOutputHandler(std::function<void(const ScriptEvent&)> handler) { output_ = std::move(handler); }
  void SetTrace(std::ostream* trace) { trace_ = trace; }
  // Adds events to the end of the script (tests feed input as they go).
  void Append(ScriptEvent event) { script_.push_back(std::move(event)); }

  void MachineTimeAdvanced(MachineUs, const Framebuffer&) override {}
  void Deliver(MachineUs nowUs, Platform& platform) override;
  void StartTone(double hertz, double ticks, MachineUs nowUs) override;
  void FileChanged(std::string_view what, std::string_view name, MachineUs nowUs) override;
  void ProgramEnding(int status, MachineUs nowUs) override;
  std::uint32_t RandomSeed() override { return seed_; }

 private:
  std::vector<ScriptEvent> script_;
  std::size_t next_ = 0;
  std::uint32_t seed_ = 1;
  MachineUs maxUs_ = 3'600'000'000;
  std::function<void(const ScriptEvent&)> output_;
  std::ostream* trace_ = nullptr;
};
