// The browser of levels on the screen: a page of thumbnails, each the level's
// field drawn with the game's own sprites scaled down, its name and the
// level checker's verdict under it, the chosen one framed.
#pragma once

#include <optional>

#include "editor.h"

// Brings the screen up to the browser's state: the page of the chosen level
// drawn afresh when another page (or nothing of the browser) is shown, else
// only the frame moved. The levels of the page are read as it is drawn.
void DrawLevels(LevelBrowser& browser, Shown& shown);

// The level whose place on the page shown holds the screen pixel, if any.
std::optional<int> LevelAtPixel(const LevelBrowser& browser, const Shown& shown, int x, int y);
