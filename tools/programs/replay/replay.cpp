#include "replay.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "flow/program.h"
#include "platform/files.h"
#include "platform/headless_backend.h"
#include "platform/platform.h"
#include "platform/png_writer.h"
#include "platform/replay_script.h"
#include "state_dump.h"

namespace {

constexpr MachineUs kUsPerMs = 1000;    // microseconds
constexpr int kBadInputStatus = 2;      // a malformed script or option, an unreadable script
constexpr int kOutputFailedStatus = 3;  // a screenshot, state or trace file could not be written

void Complain(const std::string& program, const std::string& message) {
  std::cerr << program << ": " << message << "\n";
}

// Writes the file a screenshot or state event asks for, relative to the
// current directory as the script gives it.
bool WriteOutput(const ScriptEvent& event, const Platform& platform, const ScriptedProgram& program) {
  if (event.kind == ScriptEvent::Kind::Screenshot) return WritePng(platform.Screen(), event.file);
  return ReplaceFile(event.file, program.state(platform));
}

// Reads the script and opens the trace; false after a complaint.
bool OpenInputs(const ReplayOptions& options, const ScriptedProgram& program, ScriptParse& script,
                std::ofstream& trace) {
  std::string problem;
  if (!LoadScriptFile(options.scriptFile, script, problem)) {
    Complain(program.name, problem);
    return false;
  }
  if (!options.traceFile.empty()) {
    trace.open(options.traceFile, std::ios::binary | std::ios::trunc);
    if (!trace) {
      Complain(program.name, "cannot write trace " + options.traceFile);
      return false;
    }
  }
  return true;
}

// Whether the trace, if any, was written whole; complains if not.
bool TraceWhole(const ReplayOptions& options, const ScriptedProgram& program, std::ofstream& trace) {
  if (!trace.is_open()) return true;
  trace.close();
  if (trace) return true;
  Complain(program.name, "cannot write trace " + options.traceFile);
  return false;
}

}  // namespace

int RunReplay(const ReplayOptions& options) {
  return RunScripted(options, {"zokii-replay", RunProgram, GameStateJson});
}

int RunScripted(const ReplayOptions& options, const ScriptedProgram& program) {
  ScriptParse script;
  std::ofstream trace;
  if (!OpenInputs(options, program, script, trace)) return kBadInputStatus;
  const std::uint32_t seed = options.seed.value_or(script.seed.value_or(kDefaultScriptSeed));
  HeadlessBackend backend(std::move(script.events), seed, options.maxMs * kUsPerMs);
  Platform platform(backend);
  if (!script.files.empty()) platform.KeepFilesInMemory({script.files.begin(), script.files.end()});
  if (trace.is_open()) backend.SetTrace(&trace);
  bool outputsWritten = true;
  backend.SetOutputHandler([&](const ScriptEvent& event) {
    if (WriteOutput(event, platform, program)) return;
    Complain(program.name, "line " + std::to_string(event.line) + ": cannot write " + event.file);
    outputsWritten = false;
  });
  const int status = program.run(platform);
  outputsWritten = TraceWhole(options, program, trace) && outputsWritten;
  if (status == 0 && !outputsWritten) return kOutputFailedStatus;
  return status;
}
