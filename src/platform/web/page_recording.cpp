#include "platform/web/page_recording.h"

#include <algorithm>

#include "platform/recording.h"
#include "platform/replay_script.h"

namespace {

// Room kept for the stop line that ends every recording handed over.
constexpr std::size_t kStopLineRoom = 64;

}  // namespace

void PageRecording::Start(std::uint32_t seed, const std::vector<std::string_view>& files) {
  text_ = RecordingHeader(seed, files);
  soFar_.clear();
  events_ = 0;
  ended_ = full_ = false;
  lastUs_ = 0;
}

void PageRecording::Arrow(MachineUs atUs, int scanCode) {
  Add({atUs, ScriptEvent::Kind::Arrow, scanCode, {}, 0});
}

void PageRecording::Key(MachineUs atUs, int key) { Add({atUs, ScriptEvent::Kind::Key, key, {}, 0}); }

void PageRecording::Screenshot(MachineUs atUs, std::string_view file) {
  Add({atUs, ScriptEvent::Kind::Screenshot, 0, std::string(file), 0});
}

void PageRecording::End(MachineUs atUs) {
  Add({atUs, ScriptEvent::Kind::Stop, 0, {}, 0});
  ended_ = !full_;
}

// An event that would take the recording past what zokii-replay reads
// (its size, its number of events) is left out, with every later one.
void PageRecording::Add(const ScriptEvent& event) {
  if (full_ || ended_) return;
  const std::string line = ScriptEventLine(event);
  if (text_.size() + line.size() + kStopLineRoom > kMaxScriptBytes || events_ + 2 > kMaxScriptEvents) {
    full_ = true;
    return;
  }
  text_ += line;
  ++events_;
  lastUs_ = event.atUs;
}

const std::string& PageRecording::SoFar(MachineUs nowUs) {
  soFar_ = text_;
  if (!ended_)
    soFar_ +=
        ScriptEventLine({full_ ? lastUs_ : std::max(nowUs, lastUs_), ScriptEvent::Kind::Stop, 0, {}, 0});
  return soFar_;
}
