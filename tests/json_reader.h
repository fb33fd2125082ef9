// A tiny JSON reader for the tests, enough to check the replay runner's state
// dumps: objects, arrays, strings (Latin-1, \u00XX escapes decoded to one
// byte), numbers, true, false and null.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// Turns JSON text into a tree of values by recursive descent, one character of lookahead choosing
// the kind of each value. ParseJson runs a JsonReader over the text; nested values are read
// straight into their parent's items or members, and a single position moves forward through the
// text. A false from a nested read ends the whole read, leaving the tree part-filled.
struct Json {
  enum class Type { Null, Bool, Number, String, Array, Object } type = Type::Null;
  bool boolean = false;  // Bool
  double number = 0;
  std::string text;  // String: Latin-1 (\u00XX escapes decoded to one byte)
  std::vector<Json> items;
  std::map<std::string, Json> members;
  const Json& operator[](const std::string& key) const {
    // An absent key gives a shared Null value, so chained lookups such as a["x"]["y"] work without
    // adding members.
    static const Json kMissing;
    auto found = members.find(key);
    return found == members.end() ? kMissing : found->second;
  }
  // An index past the end throws std::out_of_range, unlike an absent key.
  const Json& operator[](std::size_t i) const { return items.at(i); }
};

class JsonReader {
 public:
  // Keeps only a view, so the text must outlive the reader.
  explicit JsonReader(std::string_view text) : text_(text) {}
  bool Read(Json& value) {
    if (!Value(value)) return false;
    Blanks();
    // Anything but blanks after the first value fails, as in "1 2".
    return at_ == text_.size();
  }

 private:
  void Blanks() {
    while (at_ < text_.size() && std::strchr(" \t\r\n", text_[at_])) ++at_;
  }
  bool Take(char c) {
    Blanks();
    if (at_ >= text_.size() || text_[at_] != c) return false;
    ++at_;
    return true;
  }
  // Leaves the position alone on a mismatch, so the caller can try another word.
  bool Word(std::string_view word) {
    if (text_.substr(at_, word.size()) != word) return false;
    at_ += word.size();
    return true;
  }
  bool Value(Json& value) {
    Blanks();
    if (at_ >= text_.size()) return false;
    const char c = text_[at_];
    if (c == '{') return Object(value);
    if (c == '[') return Array(value);
    if (c == '"') {
      value.type = Json::Type::String;
      return String(value.text);
    }
    if (Word("true") || Word("false")) {
      value.type = Json::Type::Bool;
      // c was read before Word moved on, so it still tells which word matched.
      value.boolean = c == 't';
      return true;
    }
    if (Word("null")) return true;
    char* end = nullptr;
    // strtod needs a terminated string, which a view does not promise; the copy is limited to 40
    // characters.
    const std::string rest(text_.substr(at_, 40));
    value.number = std::strtod(rest.c_str(), &end);
    if (end == rest.c_str()) return false;
    value.type = Json::Type::Number;
    at_ += static_cast<std::size_t>(end - rest.c_str());
    return true;
  }
  bool String(std::string& out) {
    if (!Take('"')) return false;
    while (at_ < text_.size() && text_[at_] != '"') {
      const unsigned char c = static_cast<unsigned char>(text_[at_++]);
      if (c < 0x20 || c >= 0x80) return false;  // the dump escapes these
      if (c != '\\') {
        out += static_cast<char>(c);
        continue;
      }
      if (at_ >= text_.size()) return false;
      const char e = text_[at_++];
      if (e == 'u') {
        if (at_ + 4 > text_.size()) return false;
        const long code = std::strtol(std::string(text_.substr(at_, 4)).c_str(), nullptr, 16);
        at_ += 4;
        out += static_cast<char>(code);
      } else if (e == 'n' || e == 'r' || e == 't') {
        out += e == 'n' ? '\n' : e == 'r' ? '\r' : '\t';
      } else if (e == '"' || e == '\\' || e == '/') {
        out += e;
      } else {
        return false;
      }
    }
    return Take('"');
  }
  bool Array(Json& value) {
    value.type = Json::Type::Array;
    Take('[');
    if (Take(']')) return true;
    // A comma must be followed by a value, so "[1,]" fails.
    do {
      value.items.emplace_back();
      if (!Value(value.items.back())) return false;
    } while (Take(','));
    return Take(']');
  }
  bool Object(Json& value) {
    value.type = Json::Type::Object;
    Take('{');
    if (Take('}')) return true;
    do {
      std::string key;
      Blanks();
      if (!String(key) || !Take(':')) return false;
      if (value.members.count(key)) return false;  // keys are unique
      if (!Value(value.members[key])) return false;
    } while (Take(','));
    return Take('}');
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

inline Json ParseJson(const std::string& text) {
  Json value;
  // A failed EXPECT does not stop the test, so the caller still gets whatever was read.
  EXPECT_TRUE(JsonReader(text).Read(value)) << "not valid JSON:\n" << text.substr(0, 400);
  return value;
}
