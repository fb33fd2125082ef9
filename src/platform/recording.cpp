#include "platform/recording.h"

#include <cerrno>
#include <cstring>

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
  out_.open(path, std::ios::binary | std::ios::trunc);
  if (!out_) {
    error_ = "cannot write the recording " + path + ": " + std::strerror(errno);
    return false;
  }
  Write(RecordingHeader(seed, saves));
  return Whole();
}

void Recording::Arrow(MachineUs atUs, int scanCode) {
  Write(ScriptEventLine({atUs, ScriptEvent::Kind::Arrow, scanCode, {}, 0}));
}

void Recording::Key(MachineUs atUs, int key) {
  Write(ScriptEventLine({atUs, ScriptEvent::Kind::Key, key, {}, 0}));
}

void Recording::Screenshot(MachineUs atUs, std::string_view file) {
  Write(ScriptEventLine({atUs, ScriptEvent::Kind::Screenshot, 0, std::string(file), 0}));
}

void Recording::End(MachineUs atUs) { Write(ScriptEventLine({atUs, ScriptEvent::Kind::Stop, 0, {}, 0})); }

void Recording::Write(const std::string& lines) {
  if (!out_.is_open() || !error_.empty()) return;
  out_ << lines;
  out_.flush();
  if (!out_) error_ = "the recording " + path_ + " could not be written whole";
}

bool Recording::Whole() const { return out_.is_open() && error_.empty(); }
