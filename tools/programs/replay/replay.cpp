#include "replay.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>
#include <set>

#include "flow/program.h"
#include "platform/files.h"
#include "platform/headless_backend.h"
#include "platform/platform.h"
#include "platform/png_writer.h"
#include "platform/replay_script.h"
#include "platform/trace.h"
#include "state_dump.h"

namespace {

constexpr MachineUs kUsPerMs = 1000;    // microseconds
constexpr int kBadInputStatus = 2;      // a malformed script or option, an unreadable script
constexpr int kOutputFailedStatus = 3;  // a screenshot, state or trace file could not be written

void Complain(const std::string& program, const std::string& message) {
  std::cerr << program << ": " << message << "\n";
}

bool IsOutput(const ScriptEvent& event) {
  return event.kind == ScriptEvent::Kind::Screenshot || event.kind == ScriptEvent::Kind::State;
}

// A script writes only files it makes itself: the first output event that
// names something already in the current directory, or nullptr.
const ScriptEvent* OutputOverWhatIsThere(const std::vector<ScriptEvent>& events) {
  std::set<std::string> looked;
  for (const ScriptEvent& event : events) {
    if (!IsOutput(event) || !looked.insert(event.file).second) continue;
    struct stat info {};
    if (::lstat(event.file.c_str(), &info) == 0 || errno != ENOENT) return &event;
  }
  return nullptr;
}

// What the run's screenshot and state files have written so far.
struct Outputs {
  std::set<std::string> made;  // the names this run created
  std::size_t bytes = 0;       // bytes written in all
  bool whole = true;           // every one was written
};

// Writes an output file: the first time the run writes a name it creates
// the file, exclusively, and every write then replaces it through
// ReplaceFile. False when that failed.
bool WriteOutput(const std::string& name, std::string_view bytes, Outputs& outputs) {
  const bool first = !outputs.made.contains(name);
  if (first && CreateNewFile(name) != NewFile::Made) return false;
  outputs.made.insert(name);
  if (!bytes.empty() && ReplaceFile(name, bytes)) return true;
  if (first) {
    ::unlink(name.c_str());
    outputs.made.erase(name);
  }
  return false;
}

// Reads the script and looks at what it would write; false after a
// complaint. A last line that a cut left without its line end is a warning.
bool ReadScript(const ReplayOptions& options, const ScriptedProgram& program, ScriptParse& script) {
  std::string problem;
  if (!LoadScriptFile(options.scriptFile, script, problem)) {
    Complain(program.name, problem);
    return false;
  }
  if (const std::string warning = ScriptCutWarning(options.scriptFile, script); !warning.empty())
    Complain(program.name, warning);
  if (const ScriptEvent* output = OutputOverWhatIsThere(script.events)) {
    Complain(program.name, options.scriptFile + ":" + std::to_string(output->line) + ": " + output->file +
                               " is there already, and a script writes only new files (remove it, or "
                               "replay in another directory)");
    return false;
  }
  return true;
}

// Opens the trace, if the run has one; false after a complaint.
bool OpenTrace(const ReplayOptions& options, const ScriptedProgram& program, GrowingFileStream& trace) {
  if (options.traceFile.empty() || trace.Create(options.traceFile, kMaxTraceBytes)) return true;
  Complain(program.name, "cannot write trace " + options.traceFile + ": " + trace.File().Problem());
  return false;
}

// Whether the trace, if any, was written whole; complains if not.
bool TraceWhole(const ReplayOptions& options, const ScriptedProgram& program, GrowingFileStream& trace) {
  if (!trace.IsOpen() || trace.Close()) return true;
  Complain(program.name, "cannot write trace " + options.traceFile + ": " + trace.File().Problem());
  return false;
}

}  // namespace

int RunReplay(const ReplayOptions& options) {
  return RunScripted(options, {"zokii-replay", RunProgram, GameStateJson});
}

int RunScripted(const ReplayOptions& options, const ScriptedProgram& program) {
  ScriptParse script;
  GrowingFileStream trace;
  if (!ReadScript(options, program, script) || !OpenTrace(options, program, trace)) return kBadInputStatus;
  const std::uint32_t seed = options.seed.value_or(script.seed.value_or(kDefaultScriptSeed));
  HeadlessBackend backend(std::move(script.events), seed, options.maxMs * kUsPerMs);
  Platform platform(backend);
  if (!script.files.empty()) platform.KeepFilesInMemory({script.files.begin(), script.files.end()});
  if (trace.IsOpen()) backend.SetTrace(&trace);
  Outputs outputs;
  // Every output is bounded: past kMaxScriptOutputBytes the run ends.
  backend.SetOutputHandler([&](const ScriptEvent& event) {
    const std::string bytes =
        event.kind == ScriptEvent::Kind::Screenshot ? EncodePng(platform.Screen()) : program.state(platform);
    if (bytes.size() > kMaxScriptOutputBytes - outputs.bytes) {
      Complain(program.name, options.scriptFile + ":" + std::to_string(event.line) +
                                 ": the screenshot and state files would pass " +
                                 SizeText(kMaxScriptOutputBytes) + "; the run stops here");
      platform.EndProgram(kBadInputStatus);
    }
    outputs.bytes += bytes.size();
    if (WriteOutput(event.file, bytes, outputs)) return;
    Complain(program.name, "line " + std::to_string(event.line) + ": cannot write " + event.file);
    outputs.whole = false;
  });
  const int status = program.run(platform);
  const bool outputsWritten = TraceWhole(options, program, trace) && outputs.whole;
  if (status == 0 && !outputsWritten) return kOutputFailedStatus;
  return status;
}
