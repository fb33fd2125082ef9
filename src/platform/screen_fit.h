// The size at which a window shows the 640 x 480 screen in the room it has,
// in the window's own (device) pixels, and which window pixels each screen
// pixel covers. The pixels stay square and the picture 4:3; nearest-neighbour
// scaling keeps them crisp, so only the palette's colours are ever shown.
// At a fractional scale the screen pixels are spread unevenly by one window
// pixel at most. The SDL window and the web page both fit the screen this way.
#pragma once

#include "platform/framebuffer.h"

struct ShownSize {
  int width = kScreenWidth;    // window pixels across
  int height = kScreenHeight;  // window pixels down
  bool operator==(const ShownSize&) const = default;
};

// The largest 4:3 size that fits the room; with whole-number scaling the
// largest whole multiple of the screen's size that fits (the largest size
// that fits when not even one does).
ShownSize FitScreen(int roomWidth, int roomHeight, bool wholeScaling);

// The first window pixel, counted from the picture's edge, of screen pixel
// `pixel` (0 to `screen`, the screen's width or height) in a picture `shown`
// window pixels across: screen pixel p covers ShownEdge(p) to
// ShownEdge(p + 1) - 1.
int ShownEdge(int pixel, int shown, int screen);
// The screen pixel that covers window pixel `offset` (from the picture's
// edge); below 0 or from `screen` on outside the picture.
int ScreenPixelAt(int offset, int shown, int screen);
