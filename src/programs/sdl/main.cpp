// zokii: the game in an SDL2 window, in the current directory, which holds
// the data files. Without a display it ends at once with a one-line message.
// The window's preferences are kept beside them, or in $ZOKII_CONFIG_DIR.
//
// With --record the run is written down as a replay script as it plays; with
// --watch a recording plays in the window instead of the player, on its own
// copies of the saves, and every file the game writes stays in memory.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "flow/program.h"
#include "platform/command_line.h"
#include "platform/command_options.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/preferences.h"
#include "platform/recording.h"
#include "platform/replay_script.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/trace.h"

namespace {
constexpr int kNoDisplayStatus = 1;
constexpr int kUsageStatus = kUsageErrorStatus;  // a wrong option, or a recording that cannot be watched
constexpr int kOutputFailedStatus = 3;           // the recording or the trace could not be written whole

void Complain(const std::string& message) {
  std::string line = message;
  for (char& c : line) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  std::fprintf(stderr, "zokii: %s\n", line.c_str());
}

// Reads the recording to watch and opens the trace, before a window opens;
// false after a complaint.
bool OpenInputs(const CommandLine& line, std::optional<ScriptParse>& watched, GrowingFileStream& trace) {
  if (!line.watchFile.empty()) {
    std::string problem;
    if (!LoadScriptFile(line.watchFile, watched.emplace(), problem)) {
      Complain(problem);
      return false;
    }
    if (const std::string warning = ScriptCutWarning(line.watchFile, *watched); !warning.empty())
      Complain(warning);
  }
  if (!line.traceFile.empty() && !trace.Create(line.traceFile, kMaxTraceBytes)) {
    Complain("cannot write the trace " + line.traceFile + ": " + trace.File().Problem());
    return false;
  }
  return true;
}

// A watched recording plays on its own seed and copies of the saves; a
// recorded run starts from the time of day and writes down what happens.
// False after a complaint.
bool WatchOrRecord(const CommandLine& line, std::optional<ScriptParse>& watched, SdlBackend& backend,
                   Platform& platform, Recording& recording) {
  if (watched) {
    backend.SetSeed(watched->seed.value_or(kDefaultScriptSeed));
    platform.KeepFilesInMemory({watched->files.begin(), watched->files.end()});
    backend.Watch(std::move(watched->events));
  } else if (!line.recordFile.empty()) {
    const std::uint32_t seed = TimeOfDaySeed();
    backend.SetSeed(seed);
    if (!recording.Open(line.recordFile, seed, SavedFiles())) {
      Complain(recording.Error());
      return false;
    }
    platform.RecordTo(&recording);
  }
  return true;
}

// Whether the recording and the trace were written whole; complains of each
// that was not.
bool OutputsWhole(const CommandLine& line, const Recording& recording, GrowingFileStream& trace) {
  bool whole = true;
  if (!line.recordFile.empty() && !recording.Whole()) {
    Complain(recording.Error());
    whole = false;
  }
  if (trace.IsOpen() && !trace.Close()) {
    Complain("the trace " + line.traceFile + " could not be written whole: " + trace.File().Problem());
    whole = false;
  }
  return whole;
}

int Play(const CommandLine& line) {
  std::optional<ScriptParse> watched;
  GrowingFileStream trace;
  if (!OpenInputs(line, watched, trace)) return kUsageStatus;
  SdlBackend backend;
  backend.UsePlayerPreferences(PlayerPreferencesPath());
  if (!backend.Open()) {
    Complain(backend.Error());
    return kNoDisplayStatus;
  }
  Platform platform(backend);
  Recording recording;
  if (!WatchOrRecord(line, watched, backend, platform, recording)) return kUsageStatus;
  if (trace.IsOpen()) backend.SetTrace(&trace);
  backend.Attach(platform);
  const int status = RunProgram(platform);
  const bool whole = OutputsWhole(line, recording, trace);
  return status == 0 && !whole ? kOutputFailedStatus : status;
}
}  // namespace

int main(int argc, char** argv) {
  IgnoreFileSizeSignal();
  const CommandLine line = ParseCommandLine({argv + 1, argv + argc});
  switch (line.action) {
    case CommandLine::Action::Play: return Play(line);
    case CommandLine::Action::Help: std::fputs(kGameUsage, stdout); return 0;
    case CommandLine::Action::Version: std::puts("zokii " ZOKII_VERSION); return 0;
    case CommandLine::Action::Wrong: break;
  }
  return UsageError("zokii", line.problem);
}
