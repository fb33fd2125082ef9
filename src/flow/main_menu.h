// The main menu, the hub every screen and game comes back to.
#pragma once

// The main menu entry: runs the menu and the item chosen. Ends with a
// transfer of control or the end of the program.
[[noreturn]] void RunMainMenu();
