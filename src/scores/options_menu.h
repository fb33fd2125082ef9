// The options menu, where lives, ghosts, sound, blood and turbo are changed.
#pragma once

// Ends with SaveSettings and a main menu entry.
[[noreturn]] void RunOptionsMenu();
