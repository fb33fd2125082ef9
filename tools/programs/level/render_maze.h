// Draws a level-format file's maze as the game shows it, into a PNG.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "draw_marks.h"
#include "platform/framebuffer.h"

// Builds the sprites on a headless machine, loads the bytes with the game's
// loader and draws the maze on a clear screen, and the marks over it when
// there are any. The screen as drawn.
std::unique_ptr<Framebuffer> RenderMaze(std::string_view bytes, const std::optional<MazeMarks>& marks);

// The same screen as a PNG. False when the PNG could not be written.
bool RenderMazeToPng(std::string_view bytes, const std::optional<MazeMarks>& marks,
                     const std::string& pngPath);
