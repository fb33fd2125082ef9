// The level run driver: a game from StartGame to the main menu or the ending,
// pass by pass. SetUpLevel and ResumeLevel are transfers of control (see
// flow/transfer.h); the top-level loop runs them.
#pragma once

[[noreturn]] void StartGame();
[[noreturn]] void SetUpLevel();
[[noreturn]] void ResumeLevel();
[[noreturn]] void RunGameLoop();
// The player figure running along row 8 of the transition backdrop.
void PlayLevelTransition();
