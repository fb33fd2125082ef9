// The items of a text data file, read and written. Items are separated by
// commas, blanks or line breaks; a text item that starts with a double quote
// runs to the next double quote and may hold commas and blanks. Text items
// that are not quoted run to the next comma or line end, leading blanks
// skipped. Numbers are written in plain decimal.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Bytes: the most an item file may hold. The files the game writes are far
// smaller (a settings line, ten short records), and so are the delivered
// pictures and titles; a larger file is refused rather than read.
inline constexpr std::size_t kItemFileLimit = 1 << 20;

class ItemReader {
 public:
  explicit ItemReader(std::string_view text) : text_(text) {}
  // The next item read as a number. False at the end of the text, or when the
  // item is not a number (the item is consumed either way).
  bool NextNumber(double& value);
  // The next item read as text. False at the end of the text.
  bool NextText(std::string& value);
  bool AtEnd() const;

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

// A number in plain decimal: a whole value as its digits, a fraction in the
// shortest form that reads back the same, never an exponent.
std::string PlainDecimal(double value);
