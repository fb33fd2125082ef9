/*
 * Writes a run down as script lines while it plays. Open comes first, since Write drops what it
 * gets while no file is open; after that each event becomes a ScriptEvent, is counted in
 * WriteEvent and reaches the file through Write. The first error during the run stays in error_
 * and stops later writes, so Whole can be asked at any moment.
 */
#include "platform/recording.h"

#include "platform/item_reader.h"
#include "platform/platform.h"

std::string RecordingHeader(std::uint32_t seed, const std::vector<std::string_view>& saves) {
  std::string header = "# ZOKII recording: replay it with zokii-replay, watch it with zokii --watch\n";
  header += ScriptSeedLine(seed);
  for (std::string_view name : saves) {
    if (const FileRead save = Platform::ReadMachineFile(name, kItemFileLimit); save.Found()) {
      header += ScriptFileLines(FileSystemName(name), save.bytes);
    }
  }
  return header;
}

bool Recording::Open(const std::string& path, std::uint32_t seed,
                     const std::vector<std::string_view>& saves) {
  path_ = path;
  if (!out_.Create(path, kMaxScriptBytes)) {
    error_ = "cannot write the recording " + path + ": " + out_.Problem();
    return false;
  }
  Write(RecordingHeader(seed, saves));
  // Write words its error for a run cut short; here the recording did not even begin, so the
  // message is replaced.
  if (!Whole()) error_ = "cannot write the recording " + path + ": " + out_.Problem();
  return Whole();
}

void Recording::Arrow(MachineUs atUs, int scanCode) {
  WriteEvent({atUs, ScriptEvent::Kind::Arrow, scanCode, {}, 0});
}

void Recording::Key(MachineUs atUs, int key) { WriteEvent({atUs, ScriptEvent::Kind::Key, key, {}, 0}); }

void Recording::Screenshot(MachineUs atUs, std::string_view file) {
  WriteEvent({atUs, ScriptEvent::Kind::Screenshot, 0, std::string(file), 0});
}

void Recording::End(MachineUs atUs) { WriteEvent({atUs, ScriptEvent::Kind::Stop, 0, {}, 0}); }

// A recording full of events ends there, as one that a script can hold.
void Recording::WriteEvent(const ScriptEvent& event) {
  // Setting the error makes the Write below drop this event and those that follow, so the file
  // holds no more than kMaxScriptEvents.
  if (events_ == kMaxScriptEvents && error_.empty()) {
    error_ = "the recording " + path_ + " could not be written whole: more than " +
             std::to_string(kMaxScriptEvents) + " events";
  }
  ++events_;
  Write(ScriptEventLine(event));
}

void Recording::Write(const std::string& lines) {
  if (!out_.IsOpen() || !error_.empty()) return;
  if (!out_.Append(lines))
    error_ = "the recording " + path_ + " could not be written whole: " + out_.Problem();
}

bool Recording::Whole() const { return out_.IsOpen() && error_.empty(); }
