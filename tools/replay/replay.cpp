/*
 * Runs a program on the headless backend from a script file and turns the outcome into an exit
 * status. The script is read and parsed in full before anything starts, then the trace is opened,
 * and only then are the backend and the platform built and the program run. While it runs,
 * screenshot and state events come back through the output handler, which writes their files. A
 * failed output does not stop the run; it is remembered and changes the status at the end.
 */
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
#include "replay_script.h"
#include "state_dump.h"

namespace {

constexpr std::streamoff kMaxScriptBytes = 16 << 20;  // bytes: a script larger than this is refused
constexpr MachineUs kUsPerMs = 1000;                  // microseconds
constexpr int kBadInputStatus = 2;                    // a malformed script or option, an unreadable script
constexpr int kOutputFailedStatus = 3;  // a screenshot, state or trace file could not be written

void Complain(const std::string& program, const std::string& message) {
  std::cerr << program << ": " << message << "\n";
}

bool ReadScript(const std::string& path, std::string& text, const std::string& program) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream contents;
  char buffer[65536];
  std::streamoff total = 0;
  // The last read usually comes up short and fails, yet gcount still tells how many bytes arrived:
  // 70,000 bytes come as 65,536 and then 4,464. The next read gets none and ends the loop.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    total += in.gcount();
    if (total > kMaxScriptBytes) {
      Complain(program, path + ": script larger than 16 MiB");
      return false;
    }
    contents.write(buffer, in.gcount());
  }
  if (in.bad()) return false;
  text = contents.str();
  return true;
}

// Writes the file a screenshot or state event asks for, relative to the
// current directory as the script gives it.
bool WriteOutput(const ScriptEvent& event, const Platform& platform, const ScriptedProgram& program) {
  if (event.kind == ScriptEvent::Kind::Screenshot) return WritePng(platform.Screen(), event.file);
  return ReplaceFile(event.file, program.state(platform));
}

}  // namespace

int RunReplay(const ReplayOptions& options) {
  return RunScripted(options, {"zokii-replay", RunProgram, GameStateJson});
}

int RunScripted(const ReplayOptions& options, const ScriptedProgram& program) {
  std::string text;
  if (!ReadScript(options.scriptFile, text, program.name)) {
    Complain(program.name, "cannot read script " + options.scriptFile);
    return kBadInputStatus;
  }
  ScriptParse script = ParseReplayScript(text);
  if (script.errorLine != 0) {
    Complain(program.name, options.scriptFile + ":" + std::to_string(script.errorLine) + ": " + script.error);
    return kBadInputStatus;
  }
  std::ofstream trace;
  if (!options.traceFile.empty()) {
    // Opening truncates an earlier trace, so this waits until the script has parsed; a malformed
    // script leaves the old trace as it was.
    trace.open(options.traceFile, std::ios::binary | std::ios::trunc);
    if (!trace) {
      Complain(program.name, "cannot write trace " + options.traceFile);
      return kBadInputStatus;
    }
  }

  HeadlessBackend backend(std::move(script.events), options.seed, options.maxMs * kUsPerMs);
  Platform platform(backend);
  if (trace.is_open()) backend.SetTrace(&trace);
  bool outputsWritten = true;
  // The handler holds references to locals of this function, so it must not be called after
  // RunScripted returns.
  backend.SetOutputHandler([&](const ScriptEvent& event) {
    if (WriteOutput(event, platform, program)) return;
    Complain(program.name, "line " + std::to_string(event.line) + ": cannot write " + event.file);
    outputsWritten = false;
  });
  const int status = program.run(platform);
  if (trace.is_open()) {
    // Closing flushes what is still buffered, so a late write error, such as a full disk, shows
    // only after this call.
    trace.close();
    if (!trace) {
      Complain(program.name, "cannot write trace " + options.traceFile);
      outputsWritten = false;
    }
  }
  // A nonzero status of the program itself wins over the output failure.
  if (status == 0 && !outputsWritten) return kOutputFailedStatus;
  return status;
}
