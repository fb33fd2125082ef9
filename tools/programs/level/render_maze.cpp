// The maze of a file drawn by the game's own code: its sprites, its loader and
// its maze drawing, on a headless machine whose screen is then saved.
#include "render_maze.h"

#include "core/game_state.h"
#include "maze/draw_maze.h"
#include "maze/level_loader.h"
#include "platform/headless_backend.h"
#include "platform/platform.h"
#include "platform/png_writer.h"
#include "sprites/build_sprites.h"

std::unique_ptr<Framebuffer> RenderMaze(std::string_view bytes, const std::optional<MazeMarks>& marks) {
  HeadlessBackend backend;
  auto platform = std::make_unique<Platform>(backend);  // the framebuffer is large: not on the stack
  ResetGame(*platform);
  BuildSprites();
  LoadLevelFromBytes(bytes);
  platform->ClearScreen();
  DrawMaze();
  if (marks) DrawMazeMarks(*marks);
  auto screen = std::make_unique<Framebuffer>(platform->Screen());
  game.run.platform = nullptr;
  return screen;
}

bool RenderMazeToPng(std::string_view bytes, const std::optional<MazeMarks>& marks,
                     const std::string& pngPath) {
  return WritePng(*RenderMaze(bytes, marks), pngPath);
}
