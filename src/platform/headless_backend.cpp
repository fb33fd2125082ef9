/*
 * Passes scripted input on, and reports tones, file changes and the end only while a trace is set.
 */
#include "platform/headless_backend.h"

#include "platform/trace.h"

void HeadlessBackend::Deliver(MachineUs nowUs, Platform& platform) {
  script_.Deliver(nowUs, platform, output_);
  // The script goes first, so events due at the limit precede the end.
  if (nowUs >= maxUs_) platform.EndProgram(0);
}

void HeadlessBackend::StartTone(double hertz, double ticks, MachineUs nowUs) {
  if (trace_) TraceTone(*trace_, nowUs, hertz, ticks);
}

void HeadlessBackend::FileChanged(std::string_view what, std::string_view name, MachineUs nowUs) {
  if (trace_) TraceFileChange(*trace_, nowUs, what, name);
}

void HeadlessBackend::ProgramEnding(int status, MachineUs nowUs) {
  if (trace_) TraceEnd(*trace_, nowUs, status);
}
