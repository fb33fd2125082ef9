// Transfers of control. The main menu entry, SetUpLevel and ResumeLevel
// abandon whatever is running, with all its pending work: they are thrown as a
// Transfer and caught by the top-level loop over screen states, which starts
// the named state afresh. Nothing returns to the requester.
#pragma once

// The states of the top-level loop: the three entries that other places
// request, and the two ways a run starts (the whole program's start-up, and
// the one level the level editor's test game plays).
enum class NextState { Startup, SingleLevel, MainMenu, SetUpLevel, ResumeLevel };

struct Transfer {
  NextState next;
};

[[noreturn]] inline void EnterMainMenu() { throw Transfer{NextState::MainMenu}; }
[[noreturn]] inline void EnterSetUpLevel() { throw Transfer{NextState::SetUpLevel}; }
[[noreturn]] inline void EnterResumeLevel() { throw Transfer{NextState::ResumeLevel}; }
