// The floor for tools/dev/bench: the least a window of the game's kind can
// cost while idle. A 640 x 480 SDL window, drawn through its surface as the
// game's is, that blocks in SDL's wait for events and flips a block once a
// second, nothing else. Every idle figure of the game stands beside it.
//
// Usage: floor_window   (needs DISPLAY; the window's title is "ZOKII floor";
// it runs until the window is closed or the process is ended)
#include <SDL.h>

#include <cstdio>

namespace {

constexpr int kWidth = 640, kHeight = 480;  // pixels, as the game's screen
constexpr int kBlock = 30;                  // pixels, the side of the block, a cell of the game's maze
constexpr Uint32 kBlinkMs = 1000;           // milliseconds between two flips of the block

// The block on or off, and the window shown where it changed.
void Flip(SDL_Window* window, bool on) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (!surface) return;
  SDL_Rect block{kBlock, kBlock, kBlock, kBlock};
  SDL_FillRect(surface, &block,
               on ? SDL_MapRGB(surface->format, 255, 255, 85) : SDL_MapRGB(surface->format, 0, 0, 0));
  SDL_UpdateWindowSurfaceRects(window, &block, 1);
}

}  // namespace

int main() {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");  // as the game on X11
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "floor_window: no display: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window =
      SDL_CreateWindow("ZOKII floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight, 0);
  if (!window) {
    std::fprintf(stderr, "floor_window: no window: %s\n", SDL_GetError());
    return 1;
  }
  bool on = false;
  Uint32 nextFlipMs = SDL_GetTicks() + kBlinkMs;
  for (;;) {
    const Uint32 nowMs = SDL_GetTicks();
    SDL_Event event;
    const int waitMs = nowMs < nextFlipMs ? static_cast<int>(nextFlipMs - nowMs) : 0;
    if (SDL_WaitEventTimeout(&event, waitMs)) {
      if (event.type == SDL_QUIT) break;
      continue;
    }
    on = !on;
    Flip(window, on);
    nextFlipMs += kBlinkMs;
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
