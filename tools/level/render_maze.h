// Draws a level-format file's maze as the game shows it, into a PNG.
#pragma once

#include <string>
#include <string_view>

// Builds the sprites on a headless machine, loads the bytes with the game's
// loader and draws the maze on a clear screen. False when the PNG could not
// be written.
bool RenderMazeToPng(std::string_view bytes, const std::string& pngPath);
