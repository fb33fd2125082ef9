// Items of the game's text data files: separators are commas, blanks and
// line breaks; a quoted text runs to the next double quote; an unquoted text
// runs to the next comma or line end. Any byte is safe: nothing is
// interpreted but the separators and the quote. Numbers are written in plain
// decimal, which the reader reads back as the same value.
#include "platform/item_reader.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

constexpr char kComma = ',';
constexpr char kQuote = '"';

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Length of the digits starting at pos.
std::size_t DigitsAt(std::string_view text, std::size_t pos) {
  std::size_t end = pos;
  while (end < text.size() && IsDigit(text[end])) ++end;
  return end - pos;
}

// True when the whole of word is a plain decimal number: an optional sign,
// digits with an optional fraction (at least one digit in all), and an
// optional exponent.
bool IsDecimalNumber(std::string_view word) {
  std::size_t pos = 0;
  if (pos < word.size() && (word[pos] == '+' || word[pos] == '-')) ++pos;
  std::size_t whole = DigitsAt(word, pos);
  pos += whole;
  std::size_t fraction = 0;
  if (pos < word.size() && word[pos] == '.') {
    ++pos;
    fraction = DigitsAt(word, pos);
    pos += fraction;
  }
  if (whole + fraction == 0) return false;
  if (pos < word.size() && (word[pos] == 'e' || word[pos] == 'E')) {
    ++pos;
    if (pos < word.size() && (word[pos] == '+' || word[pos] == '-')) ++pos;
    std::size_t exponent = DigitsAt(word, pos);
    if (exponent == 0) return false;
    pos += exponent;
  }
  return pos == word.size();
}

}  // namespace

bool ItemReader::AtEnd() const {
  std::size_t pos = pos_;
  while (pos < text_.size() && (IsBlank(text_[pos]) || IsLineBreak(text_[pos]))) ++pos;
  return pos >= text_.size();
}

bool ItemReader::NextText(std::string& value) {
  if (AtEnd()) return false;
  while (IsBlank(text_[pos_]) || IsLineBreak(text_[pos_])) ++pos_;
  if (text_[pos_] == kQuote) {
    std::size_t close = text_.find(kQuote, pos_ + 1);
    if (close == std::string_view::npos) close = text_.size();
    value.assign(text_.substr(pos_ + 1, close - pos_ - 1));
    pos_ = close < text_.size() ? close + 1 : close;
    // The separator after the closing quote belongs to this item.
    while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
    if (pos_ < text_.size() && text_[pos_] == kComma) ++pos_;
    return true;
  }
  std::size_t end = pos_;
  while (end < text_.size() && text_[end] != kComma && !IsLineBreak(text_[end])) ++end;
  std::size_t last = end;
  while (last > pos_ && IsBlank(text_[last - 1])) --last;
  value.assign(text_.substr(pos_, last - pos_));
  pos_ = end < text_.size() && text_[end] == kComma ? end + 1 : end;
  return true;
}

bool ItemReader::NextNumber(double& value) {
  if (AtEnd()) return false;
  while (IsBlank(text_[pos_]) || IsLineBreak(text_[pos_])) ++pos_;
  if (text_[pos_] == kQuote) {
    // A quoted text where a number belongs: consume it whole.
    std::string ignored;
    NextText(ignored);
    return false;
  }
  std::size_t end = pos_;
  while (end < text_.size() && text_[end] != kComma && !IsBlank(text_[end]) && !IsLineBreak(text_[end]))
    ++end;
  std::string word(text_.substr(pos_, end - pos_));
  pos_ = end;
  while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
  if (pos_ < text_.size() && text_[pos_] == kComma) ++pos_;
  if (!IsDecimalNumber(word)) return false;
  double read = std::strtod(word.c_str(), nullptr);
  if (!std::isfinite(read)) return false;
  value = read;
  return true;
}

namespace {
constexpr std::size_t kNumberRoom = 1100;               // characters: the longest plain double, with room
constexpr double kFirstOnlyWhole = 9007199254740992.0;  // 2^53
constexpr int kMostSignificantDigits = 17;              // of a double: enough to read back any
}  // namespace

// Written with printf and strtod alone, so that every C++ library gives the
// same text (some lack the floating-point std::to_chars).
std::string PlainDecimal(double value) {
  if (value == 0) return "0";  // also -0
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  char text[kNumberRoom];
  // From 2^53 on every double is whole, and its exact digits are as short as any.
  if (std::fabs(value) >= kFirstOnlyWhole) {
    std::snprintf(text, sizeof text, "%.0f", value);
    return text;
  }
  // The fewest significant digits that read back as the same value...
  for (int precision = 0; precision < kMostSignificantDigits; ++precision) {
    std::snprintf(text, sizeof text, "%.*e", precision, value);
    if (std::strtod(text, nullptr) == value) break;
  }
  // ...written out without the exponent: [-]d[.ddd]e<exponent>.
  std::string_view scientific = text;
  std::string plain = scientific[0] == '-' ? "-" : "";
  if (!plain.empty()) scientific.remove_prefix(1);
  const std::size_t e = scientific.find('e');
  std::string digits(scientific.substr(0, e));
  if (digits.size() > 1) digits.erase(1, 1);                         // the decimal point
  const int point = std::atoi(text + (text[0] == '-') + e + 1) + 1;  // digits before the decimal point
  const int count = static_cast<int>(digits.size());
  if (point <= 0) {
    plain += "0." + std::string(-point, '0') + digits;
  } else if (point >= count) {
    plain += digits + std::string(point - count, '0');
  } else {
    plain += digits.substr(0, point) + "." + digits.substr(point);
  }
  return plain;
}
