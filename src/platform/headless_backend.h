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
#include "platform/replay_script.h"
#include "platform/script_input.h"

class HeadlessBackend : public Backend {
 public:
  HeadlessBackend() = default;
  HeadlessBackend(std::vector<ScriptEvent> script, std::uint32_t seed, MachineUs maxUs)
      : script_(std::move(script)), seed_(seed), maxUs_(maxUs) {}

  // Runs a screenshot or state event (the replay runner writes the file).
  void SetOutputHandler(std::function<void(const ScriptEvent&)> handler) { output_ = std::move(handler); }
  void SetTrace(std::ostream* trace) { trace_ = trace; }
  // Adds events to the end of the script (tests feed input as they go).
  void Append(ScriptEvent event) { script_.Append(std::move(event)); }

  void MachineTimeAdvanced(MachineUs, StepKind, Framebuffer&) override {}
  // Fault injection for the tests of the saves: the hook says at each step of
  // a file write whether it goes on.
  void SetWriteStepHook(WriteStepHook hook) { writeStepHook_ = std::move(hook); }
  bool WriteStepPasses(WriteStep step) override { return !writeStepHook_ || writeStepHook_(step); }
  void Deliver(MachineUs nowUs, Platform& platform) override;
  void StartTone(double hertz, double ticks, MachineUs nowUs) override;
  void FileChanged(std::string_view what, std::string_view name, MachineUs nowUs) override;
  void ProgramEnding(int status, MachineUs nowUs) override;
  std::uint32_t RandomSeed() override { return seed_; }

 private:
  ScriptInput script_;
  std::uint32_t seed_ = 1;
  MachineUs maxUs_ = 3'600'000'000;
  std::function<void(const ScriptEvent&)> output_;
  std::ostream* trace_ = nullptr;
  WriteStepHook writeStepHook_;
};
