// The status line: what the window shows under the field while a game runs
// (level, lives, dots and ghosts eaten), read off the game state whenever the
// window presents a picture. It is never drawn into the game's screen.
#pragma once

// Hands the status line's source to the machine (once, at program start).
void InstallStatusLine();
