// Screenshots: the framebuffer as a 640 x 480 PNG, each pixel the RGB value
// of its palette colour.
#pragma once

#include <string>

#include "platform/framebuffer.h"

// The screen encoded as a PNG file's bytes; empty when encoding failed.
std::string EncodePng(const Framebuffer& screen);

// Replaces the file at path with the screen's PNG, through ReplaceFile. False
// when the file could not be written.
bool WritePng(const Framebuffer& screen, const std::string& path);
