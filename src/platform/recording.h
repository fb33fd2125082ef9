// A recording: the run written down as a replay script while it plays, so
// that zokii-replay (or `zokii --watch`) runs it again to the pixel. The file
// opens with the seed and the saves the run starts from; then every arrow and
// every key the game was given, each screenshot and the end follow, each at
// the machine time of the step where it was delivered. Every line reaches the
// file as it is written, so a run that crashes leaves its recording up to
// then. A recording holds no more than a script may (kMaxScriptBytes, and
// kMaxScriptEvents events), so that whatever it holds replays.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "platform/replay_script.h"

// The lines a recording opens with: the seed, and the files of the current
// directory named in saves as they are now (one missing, or larger than the
// game reads, is left out).
std::string RecordingHeader(std::uint32_t seed, const std::vector<std::string_view>& saves);

class Recording : public InputLog {
 public:
  // Creates the file as a GrowingFile (replacing whatever had that name,
  // never writing through it) and writes its header (RecordingHeader).
  // False, with the reason in Error(), when it cannot be written.
  bool Open(const std::string& path, std::uint32_t seed, const std::vector<std::string_view>& saves);
  // Each writes one event. After a failed write, or once the recording is
  // full, the rest is dropped.
  void Arrow(MachineUs atUs, int scanCode) override;
  void Key(MachineUs atUs, int key) override;
  void Screenshot(MachineUs atUs, std::string_view file) override;
  void End(MachineUs atUs) override;
  // Whether everything so far reached the file (Error() says why not).
  bool Whole() const;
  const std::string& Error() const { return error_; }

 private:
  void WriteEvent(const ScriptEvent& event);
  void Write(const std::string& lines);

  std::string path_;
  GrowingFile out_;
  std::size_t events_ = 0;
  std::string error_;
};
