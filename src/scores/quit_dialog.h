// The "Sure? (y/n)" question during play, with its hidden codes.
#pragma once

// Returns to the pass after "n"; "y" enters the main menu.
void RunQuitDialog();
