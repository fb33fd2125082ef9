// The replay script: one timed event per line, "MS EVENT [ARG]". Blank lines
// and lines starting with '#' are skipped; times are whole milliseconds from
// program start and never decrease from line to line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/headless_backend.h"

inline constexpr long long kMaxScriptMs = 1'000'000'000'000;  // milliseconds, about 31 years
inline constexpr std::size_t kMaxScriptLineLength = 4096;     // bytes
inline constexpr std::size_t kMaxScriptEvents = 1'000'000;    // events of one script

struct ScriptParse {
  std::vector<ScriptEvent> events;  // in file order
  int errorLine = 0;                // 0 when the script is good
  std::string error;                // the reason, one line
};

// Parses a whole script. Never throws; on the first malformed line it stops
// and reports that line's number and the reason.
ScriptParse ParseReplayScript(std::string_view text);
