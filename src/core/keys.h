// The keyboard. The four arrow keys are events: each press sets
// requestedDirection at the next step of the program's work, whatever the
// program is doing. Other keys wait in the key queue until a screen reads
// them.
//
// Events are delivered by the platform at the end of every operation that
// takes machine time (an image copy, a pixel, a character, a key poll, each
// tick of a wait...): so while a screen is drawn too, never inside one
// operation, and never inside another event's handler.
#pragma once

#include <string>

// Switches the arrow events on and makes blink the blinkTimer's handler
// (once, at program start; the game's handler is BlinkDots).
void InstallEvents(void (*blink)());

// The scan code of the arrow key of a direction; 0 for none.
int ScanCodeOfDirection(char direction);

// The last arrow pressed (requestedDirection), kNoDirection when none.
char LastArrow();
// Forgets the last arrow: a screen that takes arrows as one-shot commands
// does so before it waits for the next press.
void ForgetArrow();
// The last arrow pressed, forgotten as it is taken.
char TakeArrow();

// One waiting key (a character code, kKeyWithoutCharacter for a key without
// one), kNoKey when none is waiting. Never waits.
int ReadKey();
// True when a key is waiting, without removing it.
bool KeyWaiting();
// Polls ReadKey until it returns a key.
int WaitForKey();

// Line input at a text row and column: prints "? ", echoes what is typed
// (Backspace deletes the last character, Esc the whole line), and returns the
// line typed up to Enter. Meanwhile the window blinks a cursor at the typing
// position.
std::string ReadLine(int row, int column);

// Whether a key types a character into a line (ReadLine): a printable
// character, never a control key.
bool IsTypedCharacter(int key);
