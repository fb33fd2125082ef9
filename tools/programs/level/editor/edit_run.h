// The level editor's run: the file opened, then the loop that takes the
// author's keys, arrows and pointer one at a time and brings the screen up
// to date after each, until the author leaves.
//
// It runs on any platform (a window, a web page, a headless script) in the
// current directory, which is the game's directory: the level is a file of
// it, and the test game ("t") reads the game's start-up files from it.
//
// The keys: arrows move the cursor, Home, End, Page Up and Page Down jump to
// the field's edges; "w" a wall, "a" a dot, "b" a power pill, "c" the ghost
// start, "h" the home cell, "e" a tunnel end, "g" a block, "d" or Space empty
// floor, a digit that wall piece as it is, each on the cursor's cell; "p"
// painting on and off; "m" mirror painting; "v" a rectangle's corner, then
// "o" its outline, "f" its fill, "y" copy, "x" cut, and "i" paste; "u" undo,
// "r" redo; "s" save; "t" play the level; "l" the browser of levels; "q"
// leave; F1 the help page. Keys, arrows and the pointer are taken in the
// order they came, however fast they come.
#pragma once

#include <string_view>

#include "editor.h"

// Opens editor.fileName (a new level when there is none; the browser of
// levels for an empty name) and runs the editor until the author leaves or
// the machine ends the program; returns the exit status. The editor's state stays readable in `editor`
// meanwhile, for a script's state dumps.
int RunEditor(Platform& platform, Editor& editor);

// Whether the editor takes a file of that name (in the game's character
// set): a plain name of the current directory, in characters the game's name
// entry types (no control characters), that the file system can hold.
bool IsEditableFileName(std::string_view name);

// The name the test game plays the level under: the file's name as it would
// be typed on the level selection (without ".zml"), with ".zml".
std::string PlayedFileName(const std::string& fileName);
