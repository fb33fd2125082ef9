// Items of the game's text data files, read the way the game has always read
// them: separators are commas, blanks and line breaks; a quoted text runs to
// the next double quote; an unquoted text runs to the next comma or line end.
// Any byte is safe: nothing is interpreted but the separators and the quote.
#include "platform/item_reader.h"

#include <cmath>
#include <cstdlib>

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
