// The replay's state dump: the whole game state as one JSON object, every
// variable under its own name, with the screen, the machine time and the
// passes of the game loop.
#pragma once

#include <string>

class Platform;

// The state of the running game (the global game) on that platform.
std::string GameStateJson(const Platform& platform);
