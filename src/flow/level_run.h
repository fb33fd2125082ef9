// The level run driver: a game from StartGame to the main menu or the ending,
// pass by pass. SetUpLevel and ResumeLevel are transfers of control (see
// core/transfer.h); the top-level loop runs them.
#pragma once

[[noreturn]] void StartGame();
[[noreturn]] void SetUpLevel();
[[noreturn]] void ResumeLevel();
[[noreturn]] void RunGameLoop();
// One pass of the game loop, which RunGameLoop runs until a transfer leaves it.
void RunGamePass();
// SetUpLevel's work and ResumeLevel's, without the game loop: the level
// loaded and drawn, the player on its start cell, the ghosts unplaced, no
// direction. The level checker plays trial games from here, pass by pass.
void SetUpLevelForPlay();
// The player figure running along row 8 of the transition backdrop.
void PlayLevelTransition();
