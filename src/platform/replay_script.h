// The replay script: what a run was given, one line at a time. zokii-replay
// plays it headless, `zokii --watch` in a window, and `zokii --record`
// writes one.
//
// A script may open with header lines: "seed N", the seed of the run, and
// "file NAME BYTES", the contents of a file the run reads instead of the
// directory's (several lines for one name are joined). Then come the events,
// one a line, "MS EVENT [ARG]", MS being the machine time in milliseconds,
// with up to three decimals (microseconds), never decreasing from line to
// line. Blank lines and lines starting with '#' are skipped anywhere.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/machine_model.h"
#include "platform/pointer.h"

// A script comes from anyone (a recording attached to a bug report), so
// everything in it is bounded.
inline constexpr long long kMaxScriptMs = 1'000'000'000'000;  // milliseconds, about 31 years
inline constexpr std::size_t kMaxScriptLineLength = 4096;     // bytes
inline constexpr std::size_t kMaxScriptEvents = 1'000'000;    // events of one script
inline constexpr std::size_t kMaxScriptLines = 2'000'000;     // lines, blank and comment lines too
inline constexpr std::size_t kMaxScriptFiles = 200'000;       // names of "file" lines
inline constexpr std::size_t kMaxScriptOutputs = 1000;        // "screenshot" and "state" lines
inline constexpr std::size_t kMaxScriptBytes = 16 << 20;      // bytes: a larger script is refused
inline constexpr std::size_t kMaxScriptOutputBytes = 64
                                                     << 20;  // bytes its screenshots and states write in all
inline constexpr std::uint32_t kDefaultScriptSeed = 1;       // the seed of a script without one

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

// A file a script brings along: its name and contents.
using ScriptFile = std::pair<std::string, std::string>;

struct ScriptParse {
  std::vector<ScriptEvent> events;    // in file order
  std::optional<std::uint32_t> seed;  // the "seed" line, if any
  std::vector<ScriptFile> files;      // the "file" lines, one entry per name, in order of first mention
  int errorLine = 0;                  // 0 when the script is good
  std::string error;                  // the reason, one line
  int cutLine = 0;                    // LoadScriptFile: a last line without its line end, left out; 0 none
};

// A name a screenshot or state event may write: a plain file name of the
// current directory (Platform::IsPlainFileName), no control characters, at
// most kMaxFileNameBytes bytes.
bool IsScriptOutputName(std::string_view name);

// Parses a whole script. Never throws; on the first malformed line it stops
// and reports that line's number and the reason.
ScriptParse ParseReplayScript(std::string_view text);
// Reads and parses a script file of at most kMaxScriptBytes; false, with
// the reason in one line ("cannot read script PATH", "PATH: script larger
// than 16 MiB", "PATH:LINE: REASON"), when it cannot be used. A last line
// without its line end is what a recording cut short (a full disk, a kill)
// leaves: it is left out, and cutLine says which it was.
bool LoadScriptFile(const std::string& path, ScriptParse& script, std::string& problem);
// The warning for a script whose last line was left out ("PATH:LINE: ..."),
// or an empty string.
std::string ScriptCutWarning(const std::string& path, const ScriptParse& script);

// The lines a recording writes, each ended by a line feed, which parse back
// to exactly what they were made from.
std::string ScriptSeedLine(std::uint32_t seed);
std::string ScriptFileLines(std::string_view name, std::string_view contents);
std::string ScriptEventLine(const ScriptEvent& event);
// A machine time as a script writes it: whole milliseconds, or three decimals.
std::string ScriptTime(MachineUs us);
