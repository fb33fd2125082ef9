// The trace of a run: a line per machine event, "MS tone HZ TICKS",
// "MS write NAME", "MS delete NAME" and "MS end STATUS", MS being the machine
// time in whole milliseconds. Two runs that trace the same did the same.
#pragma once

#include <cstddef>
#include <ostream>
#include <string_view>

#include "platform/machine_model.h"

// The most a trace file holds, in bytes (an hour of play traces a few MB);
// a run that would trace more says its trace was not written whole.
inline constexpr std::size_t kMaxTraceBytes = 64 << 20;

void TraceTone(std::ostream& trace, MachineUs nowUs, double hertz, double ticks);
void TraceFileChange(std::ostream& trace, MachineUs nowUs, std::string_view what, std::string_view name);
void TraceEnd(std::ostream& trace, MachineUs nowUs, int status);
