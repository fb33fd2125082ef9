// The caught sequence, the lives display and the game over.
#pragma once

// Never returns: ResumeLevel with a life less, or the main menu.
[[noreturn]] void HandlePlayerCaught();
