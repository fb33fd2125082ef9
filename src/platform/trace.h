// The trace of a run: a line per machine event, "MS tone HZ TICKS",
// "MS write NAME", "MS delete NAME" and "MS end STATUS", MS being the machine
// time in whole milliseconds. Two runs that trace the same did the same.
#pragma once

#include <ostream>
#include <string_view>

#include "platform/machine_model.h"

void TraceTone(std::ostream& trace, MachineUs nowUs, double hertz, double ticks);
void TraceFileChange(std::ostream& trace, MachineUs nowUs, std::string_view what, std::string_view name);
void TraceEnd(std::ostream& trace, MachineUs nowUs, int status);
