// Transfers of control. The main menu entry, SetUpLevel and ResumeLevel
// abandon whatever is running, with all its pending work: they are thrown as a
// Transfer and caught by the top-level loop over screen states, which starts
// the named state afresh. Nothing returns to the requester.
#pragma once

enum class NextState { MainMenu, SetUpLevel, ResumeLevel };

struct Transfer {
  NextState next;
};

[[noreturn]] inline void EnterMainMenu() { throw Transfer{NextState::MainMenu}; }
[[noreturn]] inline void EnterSetUpLevel() { throw Transfer{NextState::SetUpLevel}; }
[[noreturn]] inline void EnterResumeLevel() { throw Transfer{NextState::ResumeLevel}; }
