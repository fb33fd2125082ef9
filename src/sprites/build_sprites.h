// The 28 sprite images, drawn with the graphics primitives at start-up.
#pragma once

// Draws, captures and keeps every image; the screen is clear afterwards.
void BuildSprites();
