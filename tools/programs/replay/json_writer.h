// A small JSON writer for the state dumps of scripted runs: one object,
// members separated by commas and a line break at the top level. Strings are
// the game's Latin-1 text; bytes beyond ASCII become \u00XX escapes, so the
// output is always valid UTF-8.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class JsonWriter {
 public:
  void BeginObject() { Open('{'); }
  void EndObject() { Close('}'); }
  void BeginArray() { Open('['); }
  void EndArray() { Close(']'); }

  void Key(std::string_view name) {
    Separate();
    Quoted(name);
    out_ += ':';
    afterKey_ = true;
  }
  void Number(double value) {
    Separate();
    if (!std::isfinite(value)) {
      out_ += "null";
      return;
    }
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    out_.append(buffer, error == std::errc() ? end : buffer);
  }
  void String(std::string_view text) {
    Separate();
    Quoted(text);
  }
  // A direction or cell code: a one-character string, "" for none.
  void Code(char code) { String(code == '\0' ? std::string_view() : std::string_view(&code, 1)); }
  void Bool(bool value) {
    Separate();
    out_ += value ? "true" : "false";
  }
  // Members: a key and its value.
  void Number(std::string_view name, double value) {
    Key(name);
    Number(value);
  }
  void String(std::string_view name, std::string_view text) {
    Key(name);
    String(text);
  }
  void Code(std::string_view name, char code) {
    Key(name);
    Code(code);
  }
  void Bool(std::string_view name, bool value) {
    Key(name);
    Bool(value);
  }

  std::string Take() { return std::move(out_); }

 private:
  void Open(char bracket) {
    Separate();
    out_ += bracket;
    needsComma_.push_back(false);
  }
  void Close(char bracket) {
    needsComma_.pop_back();
    if (needsComma_.empty()) out_ += '\n';
    out_ += bracket;
    if (needsComma_.empty()) out_ += '\n';
  }
  // Writes the comma before a value or key, unless it follows its key.
  void Separate() {
    if (afterKey_) {
      afterKey_ = false;
      return;
    }
    if (needsComma_.empty()) return;
    if (needsComma_.back()) out_ += ',';
    if (needsComma_.size() == 1) out_ += '\n';
    needsComma_.back() = true;
  }
  void Quoted(std::string_view text) {
    out_ += '"';
    for (unsigned char c : text) Escaped(c);
    out_ += '"';
  }
  void Escaped(unsigned char c) {
    switch (c) {
      case '"': out_ += "\\\""; return;
      case '\\': out_ += "\\\\"; return;
      case '\n': out_ += "\\n"; return;
      case '\r': out_ += "\\r"; return;
      case '\t': out_ += "\\t"; return;
      default: break;
    }
    constexpr int kFirstPrintable = 32;  // character code: blank
    constexpr int kLastAscii = 127;      // character code: DEL
    if (c >= kFirstPrintable && c < kLastAscii) {
      out_ += static_cast<char>(c);
      return;
    }
    char escape[8];
    std::snprintf(escape, sizeof escape, "\\u%04x", c);
    out_ += escape;
  }

  std::string out_;
  std::vector<bool> needsComma_;
  bool afterKey_ = false;
};
