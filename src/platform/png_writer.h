// Screenshots: the framebuffer as a 640 x 480 PNG, each pixel the RGB value
// of its palette colour.
#pragma once

#include <string>

#include "platform/framebuffer.h"

// Writes the screen to path (replacing any file there). False when the file
// could not be written.
bool WritePng(const Framebuffer& screen, const std::string& path);
