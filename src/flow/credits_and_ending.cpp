// Placeholder until this part is built.
#include "flow/credits_and_ending.h"
#include "flow/transfer.h"

void ShowCredits() {}
void ShowEnding() { throw ProgramEnd{0}; }
void DrawScaledPicture(double, double, double, double) {}
void FillPixelBlock(double, double, double, double, double) {}
