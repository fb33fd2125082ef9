// A recording: the run written down as a replay script while it plays, so
// that zokii-replay (or `zokii --watch`) runs it again to the pixel. The file
// opens with the seed and the saves the run starts from; then every arrow and
// every key the game was given, each screenshot and the end follow, each at
// the machine time of the step where it was delivered. Every line is flushed
// as it is written, so a run that crashes leaves its recording up to then.
#pragma once

#include <cstdint>
#include <fstream>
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
  // Creates the file (replacing one of that name) and writes its header
  // (RecordingHeader). False, with the reason in Error(), when it cannot be
  // written.
  bool Open(const std::string& path, std::uint32_t seed, const std::vector<std::string_view>& saves);
  // Each writes one event. After a failed write the rest is dropped.
  void Arrow(MachineUs atUs, int scanCode) override;
  void Key(MachineUs atUs, int key) override;
  void Screenshot(MachineUs atUs, std::string_view file) override;
  void End(MachineUs atUs) override;
  // Whether everything so far reached the file (Error() says why not).
  bool Whole() const;
  const std::string& Error() const { return error_; }

 private:
  void Write(const std::string& lines);

  std::string path_;
  std::ofstream out_;
  std::string error_;
};
