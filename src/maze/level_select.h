// The level selection screen of "Play one Level".
#pragma once

// Pages through levels 001 to 020 by title, or takes a typed file name; leaves
// the choice in levelFileName and customLevel (and the level digits).
void SelectLevel();
