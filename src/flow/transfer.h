// Transfers of control. The main menu entry, SetUpLevel and ResumeLevel
// abandon whatever is running, with all its pending work: they are thrown as a
// Transfer and caught by the top-level loop over screen states, which starts
// the named state afresh. Nothing returns to the requester.
#pragma once

enum class NextState { MainMenu, SetUpLevel, ResumeLevel };

struct Transfer {
  NextState next;
};

// The end of the program, with its exit status. Caught by the program's main.
struct ProgramEnd {
  int status;
};

// The machine's user asked to close the program while it holds unsaved work
// (Platform::HoldUnsavedWork). Thrown by the machine at the end of a step, as
// ProgramEnd is, and caught by the program that holds the work, which asks.
struct CloseRequest {};

[[noreturn]] inline void EnterMainMenu() { throw Transfer{NextState::MainMenu}; }
[[noreturn]] inline void EnterSetUpLevel() { throw Transfer{NextState::SetUpLevel}; }
[[noreturn]] inline void EnterResumeLevel() { throw Transfer{NextState::ResumeLevel}; }
