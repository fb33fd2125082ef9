// ALSA, the sound library SDL falls back on when no sound server answers,
// prints a line of its own for every step of a failed search for a sound
// card: eight lines at every start on a machine without one. While a
// QuietAlsa lives, ALSA prints nothing; the game says in one line of its own
// what it means for the player.
#pragma once

class QuietAlsa {
 public:
  QuietAlsa();
  ~QuietAlsa();
  QuietAlsa(const QuietAlsa&) = delete;
  QuietAlsa& operator=(const QuietAlsa&) = delete;

 private:
  void* library_ = nullptr;  // libasound, which SDL loads too; null where there is none
};
