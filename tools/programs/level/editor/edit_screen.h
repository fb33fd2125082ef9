// The level editor's screen: the field drawn with the game's own sprites at
// the game's own places, the marks the game does not draw (the home cell, the
// tunnel ends, the cells of the checker's findings, the cursor), and the
// bottom text row below the field for the findings, messages and questions.
// Or, instead, the help page or the browser of levels.
#pragma once

#include <optional>
#include <string>

#include "editor.h"

// Brings the screen up to the editor's state, drawing only what changed since
// the last call: the field and its bottom row, or the help page with the
// keys, the pointer and every finding. After the help page, or when the
// shown page is None, the screen is drawn afresh.
void DrawEditor(Editor& editor);

// The cell a finding names, if it names one.
std::optional<Cell> CellOfFinding(const Finding& finding);

// Prints the bottom row's text (cut to fit, the tag at its right end) in the
// colour, where it differs from what the row shows.
void DrawBottomRow(Shown& shown, const std::string& text, int colour, const std::string& tag = "");

// The bottom row's text, as it stands: a question, else a message, else the
// finding of the cursor's cell, else the first finding, else the keys.
std::string BottomRowText(const Editor& editor);
