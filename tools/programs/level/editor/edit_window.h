// The level editor in the game's own window (the SDL backend), scaled as the
// game's.
#pragma once

#include <string>

// Opens the window and runs the editor on the level file (a plain name in the
// current directory); returns the exit status, 1 without a display.
int RunEditorInWindow(const std::string& levelFile);
