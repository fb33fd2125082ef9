// How a held arrow of a game controller repeats and where its stick starts
// to point: the same in the desktop window and in the web page (whose touch
// pad repeats the same way).
#pragma once

#include "platform/machine_model.h"

inline constexpr MachineUs kPadRepeatDelayUs = 500'000;  // real time before a held arrow repeats
inline constexpr MachineUs kPadRepeatPeriodUs = 91'743;  // real time between repeats: 10.9 a second
// A stick nearer its centre than kStickDeadZone of kStickFullScale points nowhere.
inline constexpr int kStickDeadZone = 16'000;
inline constexpr int kStickFullScale = 32'767;  // a stick pushed all the way
