// The run of the game page written down as it plays, in the page's memory,
// as `zokii --record` writes it (platform/recording.h): the seed, the saves
// and the player's own levels the run starts from, then every arrow and key
// the game was given, each at its machine time. The page's "Download
// recording" hands it over, ended at the moment of the download, so that
// zokii-replay plays it to that moment.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "platform/replay_script.h"

class PageRecording : public InputLog {
 public:
  // Starts afresh with the header of a run of this seed from these files of
  // the current directory.
  void Start(std::uint32_t seed, const std::vector<std::string_view>& files);
  void Arrow(MachineUs atUs, int scanCode) override;
  void Key(MachineUs atUs, int key) override;
  void Screenshot(MachineUs atUs, std::string_view file) override;
  void End(MachineUs atUs) override;

  // The recording up to machine time nowUs: a run that goes on ends there
  // with a stop (a full recording, at its last event).
  const std::string& SoFar(MachineUs nowUs);
  // No more fits: what a replay reads has its bounds (platform/replay_script.h).
  bool Full() const { return full_; }

 private:
  void Add(const ScriptEvent& event);

  std::string text_;   // the header and the events so far
  std::string soFar_;  // what SoFar handed over last
  std::size_t events_ = 0;
  bool ended_ = false;  // the run's own end is written
  bool full_ = false;
  MachineUs lastUs_ = 0;  // machine time of the last event
};
