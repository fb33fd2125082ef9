// Screenshots for players: F12 saves the screen as the next free
// "zokii-NNNN.png" in the game directory.
#pragma once

#include <string>

#include "platform/framebuffer.h"

inline constexpr int kLastScreenshotNumber = 9999;  // NNNN runs from 0001 to this

// Writes the screen as a 640 x 480 PNG of its palette colours under the
// lowest number whose file is not in directory yet; a file already there is
// never overwritten. Returns the file name, or an empty string when every
// number is taken or the file could not be written (nothing is then left).
std::string SaveScreenshot(const Framebuffer& screen, const std::string& directory = ".");
