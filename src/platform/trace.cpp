/*
 * Formats each event as one line on the caller's stream, through a shared helper that cuts the
 * time down to milliseconds.
 */
#include "platform/trace.h"

namespace {
constexpr MachineUs kUsPerMs = 1000;  // microseconds
// The division drops the remainder: 1999 gives 1, the same as 1000.
MachineUs Milliseconds(MachineUs us) { return us / kUsPerMs; }
}  // namespace

void TraceTone(std::ostream& trace, MachineUs nowUs, double hertz, double ticks) {
  trace << Milliseconds(nowUs) << " tone " << hertz << " " << ticks << "\n";
}

void TraceFileChange(std::ostream& trace, MachineUs nowUs, std::string_view what, std::string_view name) {
  trace << Milliseconds(nowUs) << " " << what << " " << name << "\n";
}

void TraceEnd(std::ostream& trace, MachineUs nowUs, int status) {
  trace << Milliseconds(nowUs) << " end " << status << "\n";
}
