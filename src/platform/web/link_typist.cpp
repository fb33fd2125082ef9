#include "platform/web/link_typist.h"

namespace {

constexpr int kTitleKey = ' ';  // any key ends the title; it is thrown away
constexpr int kSelfMadeLevelKey = 's';

}  // namespace

void LinkTypist::Type(std::string_view levelName) {
  presses_ = {{false, kTitleKey}, {true, kScanDown}, {false, kKeyEnter}, {false, kSelfMadeLevelKey}};
  for (const char letter : levelName) presses_.push_back({false, static_cast<unsigned char>(letter)});
  presses_.push_back({false, kKeyEnter});
  next_ = 0;
}

void LinkTypist::Deliver(MachineUs nowUs, Platform& platform) {
  if (!Busy() || nowUs - lastWorkUs_ < kLinkKeyIdleUs) return;
  const Press press = presses_[next_++];
  if (press.arrow) {
    platform.PressArrow(press.code);
  } else {
    platform.TypeKey(press.code);
  }
  lastWorkUs_ = nowUs;  // the next key waits for the game to answer this one
}
