// The credits screen and the ending sequence.
#pragma once

// Returns when Esc is pressed.
void ShowCredits();
// Ends the program.
[[noreturn]] void ShowEnding();
// Draws picture enlarged: each picture pixel a block of (blockWidth + 1) x
// (blockHeight + 1) pixels.
void DrawScaledPicture(double left, double top, double blockWidth, double blockHeight);
// Fills (x - width, y - height) to (x, y) in the colour, unless it is 0.
void FillPixelBlock(double x, double y, double colour, double width, double height);
