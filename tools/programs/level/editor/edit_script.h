// The level editor driven by a script: the same events, screenshots, state
// dumps and stop as zokii-replay's scripts, on the headless machine, so that
// tests and bug reports drive the editor exactly as they drive the game.
#pragma once

#include <string>

#include "editor.h"
#include "replay.h"

// Runs the editor on the level file (a plain name in the current directory)
// from the script; returns the exit status, as zokii-replay does.
int RunEditorScript(const ReplayOptions& options, const std::string& levelFile);

// What a state event writes: the editor's state as one JSON object, or the
// game's state while the test game runs.
std::string EditorStateJson(const Editor& editor, const Platform& platform);
