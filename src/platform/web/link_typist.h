// A level opened by a link plays as the player would reach it: from the
// program's start, the keys a player presses to play a self-made level by
// name (any key on the title, down and Enter on the main menu for "Play one
// Level", "s" on the level selection, the name, Enter), typed into the game
// one at a time. Each key waits until the game has only polled the keyboard
// for a while: it then stands at the screen that waits for that key, as a
// player would see it, so the keys land where they would land for a player.
// They reach the game as any key does, so a recording of the run holds them
// and replays exactly.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/platform.h"

// Machine time the game polls the keyboard and does nothing else before the
// next key of the link comes.
inline constexpr MachineUs kLinkKeyIdleUs = 50'000;

class LinkTypist {
 public:
  // The keys that play the level file NAME.zml (levelName without ".zml").
  void Type(std::string_view levelName);
  // Keys of the link are still to come: the player's own wait.
  bool Busy() const { return next_ < presses_.size(); }
  // Machine time has moved on to nowUs by a step of that kind: anything but
  // a key poll (work, a wait's tick, a handler's drawing) is the game busy.
  void Advanced(MachineUs nowUs, StepKind kind) {
    if (kind != StepKind::KeyPoll) lastWorkUs_ = nowUs;
  }
  // The next key, when the game has only polled the keyboard since long enough.
  void Deliver(MachineUs nowUs, Platform& platform);

 private:
  struct Press {
    bool arrow;  // an arrow's scan code, or a typed key
    int code;
  };
  std::vector<Press> presses_;
  std::size_t next_ = 0;
  MachineUs lastWorkUs_ = 0;
};
