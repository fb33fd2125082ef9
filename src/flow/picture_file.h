// The 50 x 50 picture files ("datae04.dat", "datae05.dat").
#pragma once

#include <string_view>

// Reads 2,500 colour numbers, column by column, into picture. A file that is
// missing or holds too few numbers stops the program with a file error.
void ReadPicture(std::string_view fileName);
// The same reading from a file's contents; false when it holds too few numbers.
bool ParsePicture(std::string_view text);
// The palette colour of a picture value: rounded halves to even and bounded
// to 0..15, so that no value read from a file can name a colour that does not
// exist (a value that is not a number at all counts as black).
int PictureColour(double value);
