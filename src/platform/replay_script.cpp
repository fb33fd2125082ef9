/*
 * Reads and writes the text form of a replay script. LoadScriptFile takes in the bytes, leaves out
 * an unfinished last line and calls ParseReplayScript, which feeds LineParser line by line up to
 * the end or the first error. The parser keeps what spans lines: the latest time, the count of
 * outputs and where the bytes of each named file gather. The functions that make script lines go
 * the other way with the same tables and escapes, so a change to the syntax has to be made on both
 * sides.
 */
#include "platform/replay_script.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <fstream>
#include <limits>
#include <string>
#include <unordered_map>

#include "platform/platform.h"

namespace {

constexpr std::size_t kMaxTimeDigits = 13;       // digits of kMaxScriptMs
constexpr std::size_t kMaxDecimals = 3;          // digits after the point: microseconds
constexpr std::size_t kMaxSeedDigits = 10;       // digits of the largest seed
constexpr std::size_t kMaxCodeDigits = 3;        // digits of the largest key code
constexpr std::size_t kMaxCoordinateDigits = 3;  // digits of the largest pointer coordinate
constexpr std::size_t kMaxShownLength = 32;      // characters of script text quoted in a message
constexpr int kFirstPrintable = 32;              // character code: blank
constexpr int kLastAsciiPrintable = 126;         // character code: '~'
constexpr int kFirstLatin1Printable = 160;       // character code: no-break space
constexpr int kLastLatin1 = 255;                 // character code
constexpr int kTab = 9;                          // character code
constexpr int kDelete = 127;                     // character code: a control character
constexpr MachineUs kUsPerMs = 1000;             // microseconds
constexpr std::uint64_t kMaxSeed = std::numeric_limits<std::uint32_t>::max();
// Negative, so that it cannot be taken for a character code.
constexpr int kNotLatin1 = -1;
constexpr int kHexBase = 16;

struct NamedCode {
  std::string_view name;
  int code;
};

constexpr std::array<NamedCode, 4> kArrows = {
    {{"up", kScanUp}, {"down", kScanDown}, {"left", kScanLeft}, {"right", kScanRight}}};
// Used both ways: ParseKey takes these names in any letter case, and KeyName writes them as they
// are spelt here.
constexpr std::array<NamedCode, 10> kNamedKeys = {{{"Enter", kKeyEnter},
                                                   {"Esc", kKeyEsc},
                                                   {"Backspace", kKeyBackspace},
                                                   {"Space", ' '},
                                                   {"Tab", kTab},
                                                   {"F1", kKeyF1},
                                                   {"Home", kKeyHome},
                                                   {"End", kKeyEnd},
                                                   {"PageUp", kKeyPageUp},
                                                   {"PageDown", kKeyPageDown}}};
constexpr std::array<NamedCode, 2> kPointerButtons = {{{"left", kPointerLeft}, {"right", kPointerRight}}};
constexpr std::string_view kShiftWord = "shift";   // "pointer X Y ... shift": Shift held
constexpr std::string_view kKeyCodeWord = "code";  // "key code N": any key code 1 to 256

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Folds A to Z only, whatever the locale, so "ESC" equals "Esc"; other bytes must match exactly.
bool SameWord(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The first word of text, and the text after the one blank that follows it.
std::pair<std::string_view, std::string_view> SplitWord(std::string_view text) {
  std::size_t end = 0;
  while (end < text.size() && !IsBlank(text[end])) ++end;
  // Only one blank is dropped, because further ones can belong to the argument: "type", two blanks
  // and "a" leave a blank and "a", and both are typed.
  return {text.substr(0, end), end < text.size() ? text.substr(end + 1) : std::string_view()};
}

// Script text as it may appear in a one-line message: printable ASCII only.
std::string Shown(std::string_view text) {
  std::string shown;
  for (std::size_t i = 0; i < text.size() && i < kMaxShownLength; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    shown.push_back(c >= kFirstPrintable && c <= kLastAsciiPrintable ? static_cast<char>(c) : '?');
  }
  if (text.size() > kMaxShownLength) shown += "...";
  return "\"" + shown + "\"";
}

// The next character of UTF-8 text as a Latin-1 code, or kNotLatin1.
int NextLatin1(std::string_view text, std::size_t& at) {
  // The caller makes sure that at lies inside the text. It moves past the character on success and
  // stays put on kNotLatin1.
  const unsigned char lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) {
    ++at;
    return lead;
  }
  if ((lead == 0xC2 || lead == 0xC3) && at + 1 < text.size() &&
      (static_cast<unsigned char>(text[at + 1]) & 0xC0) == 0x80) {
    // The codes 128 to 255 take two bytes with lead C2 or C3. C3 A9 gives 3 << 6 | 0x29 = 0xE9, an
    // e with an acute accent.
    const int code = ((lead & 0x1F) << 6) | (static_cast<unsigned char>(text[at + 1]) & 0x3F);
    at += 2;
    return code;
  }
  return kNotLatin1;
}

// The gap between the two ranges, 127 to 159, holds control characters.
bool IsPrintable(int code) {
  return (code >= kFirstPrintable && code <= kLastAsciiPrintable) ||
         (code >= kFirstLatin1Printable && code <= kLastLatin1);
}

// A whole decimal number of at most maxDigits digits, digits only.
bool ParseDigits(std::string_view text, std::size_t maxDigits, std::uint64_t& value) {
  // The limit on digits keeps the value from overflowing, as the longest number asked for here has
  // 13. Leading zeros count, so "0001" is too long for a key code of 3 digits.
  if (text.empty() || text.size() > maxDigits) return false;
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return true;
}

// Takes both letter cases, though Escaped writes lower case; -1 means no hex digit.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The bytes of a "file" line: printable ASCII as it stands, and the escapes
// \\, \r, \n, \t and \xHH. False on a bad escape or a raw control byte.
bool Unescape(std::string_view text, std::string& bytes) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c != '\\') {
      if (c < kFirstPrintable || c > kLastAsciiPrintable) return false;
      bytes.push_back(static_cast<char>(c));
      continue;
    }
    // A backslash that ends the text has nothing to escape.
    if (++i == text.size()) return false;
    switch (text[i]) {
      case '\\': bytes.push_back('\\'); break;
      case 'r': bytes.push_back('\r'); break;
      case 'n': bytes.push_back('\n'); break;
      case 't': bytes.push_back('\t'); break;
      case 'x': {
        // i stands on the x, so both digits need i + 2 inside the text: \x41 gives 4 * 16 + 1 =
        // 65, the letter A, while \x4 at the end is refused.
        if (i + 2 >= text.size()) return false;
        const int high = HexDigit(text[i + 1]), low = HexDigit(text[i + 2]);
        if (high < 0 || low < 0) return false;
        bytes.push_back(static_cast<char>(high * kHexBase + low));
        // Passes the two digits; the loop's own step passes the x.
        i += 2;
        break;
      }
      default: return false;
    }
  }
  return true;
}

// A file name a "file" line may give: a plain name without blanks.
bool IsScriptFileName(std::string_view name) {
  if (!Platform::IsPlainFileName(name)) return false;
  for (char c : name) {
    // The cast matters where char is signed: without it a byte above 127 would be negative and
    // refused along with blanks and control characters.
    if (static_cast<unsigned char>(c) <= kFirstPrintable) return false;
  }
  return true;
}

// Parses the lines of one script, keeping the time of the last event.
class LineParser {
 public:
  explicit LineParser(ScriptParse& result) : result_(result) {}

  // False (with the reason in result_) when the line is malformed.
  bool Parse(std::string_view line, int lineNumber) {
    line_ = lineNumber;
    if (line.size() > kMaxScriptLineLength) return Fail("line longer than 4096 bytes");
    std::string_view rest = line;
    while (!rest.empty() && IsBlank(rest.front())) rest.remove_prefix(1);
    if (rest.empty() || rest.front() == '#') return true;
    // A digit opens an event line; a line that starts with anything else has to be a header line.
    if (rest.front() < '0' || rest.front() > '9') return ParseHeader(rest);
    MachineUs atUs = 0;
    if (!ParseTime(rest, atUs)) return false;
    // Equal times are allowed and keep the order of the script. The keys of one "type" line rely
    // on this in recordings, where they follow each other at one time.
    if (atUs < lastUs_) {
      return Fail("time " + ScriptTime(atUs) + " ms is before the previous event's " + ScriptTime(lastUs_) +
                  " ms");
    }
    lastUs_ = atUs;
    // ParseTime stops at the first character that is not part of the number, so "12x arrow up" is
    // caught here.
    if (rest.empty() || !IsBlank(rest.front())) return Fail("expected a blank and an event after the time");
    while (!rest.empty() && IsBlank(rest.front())) rest.remove_prefix(1);
    if (rest.empty()) return Fail("expected an event after the time");
    // The argument is passed on untrimmed, because blanks at either end of a "type" text are keys
    // to press.
    const auto [event, argument] = SplitWord(rest);
    return ParseEvent(event, argument, atUs);
  }

  // Returns false so that a check can note its reason and leave in one statement. A line number
  // other than 0 is how the callers of the parser know that it failed.
  bool Fail(std::string reason) {
    result_.errorLine = line_;
    result_.error = std::move(reason);
    return false;
  }

 private:
  // "seed N" and "file NAME BYTES", before the first event.
  bool ParseHeader(std::string_view rest) {
    const auto [word, argument] = SplitWord(rest);
    if (word != "seed" && word != "file") {
      return Fail("expected a time in milliseconds, found " + Shown(rest));
    }
    // The seed and the files describe the state a run starts from, so they are refused once an
    // event is in.
    if (!result_.events.empty()) return Fail(std::string(word) + " must come before the first event");
    if (word == "seed") return ParseSeed(TrimBlanks(argument));
    return ParseFile(argument);
  }

  bool ParseSeed(std::string_view number) {
    if (result_.seed) return Fail("a second seed");
    std::uint64_t seed = 0;
    // Ten digits reach 9999999999, beyond 32 bits, so the range is tested before the cast.
    if (!ParseDigits(number, kMaxSeedDigits, seed) || seed > kMaxSeed) {
      return Fail("seed needs a whole number 0 to 4294967295, found " + Shown(number));
    }
    result_.seed = static_cast<std::uint32_t>(seed);
    return true;
  }

  bool ParseFile(std::string_view argument) {
    const auto [name, escaped] = SplitWord(argument);
    if (!IsScriptFileName(name)) return Fail("file needs a plain file name, found " + Shown(name));
    // The size is read before the entry is added, so a new name gets the index its entry is about
    // to take. A known name keeps its index, and its bytes grow with each further line.
    const auto [entry, isNew] = fileIndex_.try_emplace(std::string(name), result_.files.size());
    if (isNew && result_.files.size() == kMaxScriptFiles) {
      return Fail("more than " + std::to_string(kMaxScriptFiles) + " file names");
    }
    if (isNew) result_.files.emplace_back(std::string(name), std::string());
    // Looked up anew for each line, since emplace_back may move the entries. Unescape appends to
    // what is there; bytes of a line that fails halfway go when ParseReplayScript clears the
    // result.
    std::string* contents = &result_.files[entry->second].second;
    if (!Unescape(escaped, *contents)) {
      return Fail("file: the bytes after the name are printable ASCII and \\\\, \\r, \\n, \\t, \\xHH only");
    }
    return true;
  }

  // MS or MS.FFF: whole milliseconds, and up to three decimals.
  bool ParseTime(std::string_view& rest, MachineUs& atUs) {
    std::size_t digits = 0;
    while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9') ++digits;
    if (digits == 0) return Fail("expected a time in milliseconds, found " + Shown(rest));
    std::uint64_t ms = 0;
    // The digits are limited before the value is compared, so a very long number is reported as
    // beyond the limit and cannot wrap round to a small one.
    if (!ParseDigits(rest.substr(0, digits), kMaxTimeDigits, ms) || ms > kMaxScriptMs) {
      return Fail("time beyond " + std::to_string(kMaxScriptMs) + " ms");
    }
    rest.remove_prefix(digits);
    atUs = static_cast<MachineUs>(ms) * kUsPerMs;
    if (rest.empty() || rest.front() != '.') return true;
    rest.remove_prefix(1);
    std::size_t decimals = 0;
    while (decimals < rest.size() && rest[decimals] >= '0' && rest[decimals] <= '9') ++decimals;
    // A fourth decimal is refused, not rounded: times are held in whole microseconds.
    if (decimals == 0 || decimals > kMaxDecimals) {
      return Fail("expected one to three decimals of a millisecond after the point");
    }
    MachineUs fraction = 0;
    // Missing decimals count as zeros: "12.5" runs through 5, 50 and 500 and makes 12500
    // microseconds, while "12.005" makes 12005.
    for (std::size_t i = 0; i < kMaxDecimals; ++i)
      fraction = fraction * 10 + (i < decimals ? rest[i] - '0' : 0);
    rest.remove_prefix(decimals);
    // The limit itself passed the test above, so a fraction of zeros after it is fine and a larger
    // one goes beyond it.
    if (fraction > 0 && ms == static_cast<std::uint64_t>(kMaxScriptMs)) {
      return Fail("time beyond " + std::to_string(kMaxScriptMs) + " ms");
    }
    atUs += fraction;
    return true;
  }

  // Event words must be in lower case, unlike the names of arrows, keys and buttons. Arguments are
  // trimmed here for most events; ParseOutput trims its own, and ParseType takes the text with its
  // blanks.
  bool ParseEvent(std::string_view event, std::string_view argument, MachineUs atUs) {
    if (event == "arrow") return ParseArrow(TrimBlanks(argument), atUs);
    if (event == "key") return ParseKey(TrimBlanks(argument), atUs);
    if (event == "type") return ParseType(argument, atUs);
    if (event == "screenshot") return ParseOutput(ScriptEvent::Kind::Screenshot, event, argument, atUs);
    if (event == "state") return ParseOutput(ScriptEvent::Kind::State, event, argument, atUs);
    if (event == "pointer") return ParsePointer(TrimBlanks(argument), atUs);
    if (event == "close") {
      if (!TrimBlanks(argument).empty()) return Fail("close takes no argument");
      return Add({atUs, ScriptEvent::Kind::Close, 0, {}, line_});
    }
    if (event == "stop") {
      if (!TrimBlanks(argument).empty()) return Fail("stop takes no argument");
      return Add({atUs, ScriptEvent::Kind::Stop, 0, {}, line_});
    }
    return Fail("unknown event " + Shown(event) +
                " (expected arrow, key, type, pointer, screenshot, state, close or stop)");
  }

  bool ParseArrow(std::string_view direction, MachineUs atUs) {
    for (const NamedCode& arrow : kArrows) {
      if (SameWord(direction, arrow.name))
        return Add({atUs, ScriptEvent::Kind::Arrow, arrow.code, {}, line_});
    }
    return Fail("arrow needs up, down, left or right, found " + Shown(direction));
  }

  bool ParseKey(std::string_view key, MachineUs atUs) {
    for (const NamedCode& named : kNamedKeys) {
      if (SameWord(key, named.name)) return Add({atUs, ScriptEvent::Kind::Key, named.code, {}, line_});
    }
    // Gives a spelling to keys with neither a name nor a printable character. The single key "c"
    // does not match, as SameWord compares the lengths first.
    if (const auto [word, number] = SplitWord(key); SameWord(word, kKeyCodeWord)) {
      std::uint64_t code = 0;
      // Three digits reach 999, so the range has to be tested as well.
      if (!ParseDigits(TrimBlanks(number), kMaxCodeDigits, code) || code < 1 ||
          code > static_cast<std::uint64_t>(kKeyWithoutCharacter)) {
        return Fail("key code needs a whole number 1 to 256, found " + Shown(number));
      }
      return Add({atUs, ScriptEvent::Kind::Key, static_cast<int>(code), {}, line_});
    }
    std::size_t at = 0;
    // NextLatin1 reads a byte at once, so an empty key must not get there.
    const int code = key.empty() ? kNotLatin1 : NextLatin1(key, at);
    // The one character must be the whole key: "ab" decodes its a and leaves at on 1 of 2, which
    // is refused.
    if (code == kNotLatin1 || at != key.size() || !IsPrintable(code) || code == ' ') {
      return Fail(
          "key needs one printable character, Enter, Esc, Backspace, Space, Tab, F1, Home, End, PageUp, "
          "PageDown or code N, found " +
          Shown(key));
    }
    return Add({atUs, ScriptEvent::Kind::Key, code, {}, line_});
  }

  // "X Y" and the buttons held, if any: "left", "right" or both.
  bool ParsePointer(std::string_view rest, MachineUs atUs) {
    ScriptEvent event{atUs, ScriptEvent::Kind::Pointer, 0, {}, line_};
    const std::string usage =
        "pointer needs X 0 to 639, Y 0 to 479 and the buttons held (left, right), and shift when held";
    // The bounds are one below the screen's size, as pixels count from 0. rest moves on only past
    // a number that was taken, so for "10 500" the message quotes "500".
    if (!NextNumber(rest, kScreenWidth - 1, event.pointer.x) ||
        !NextNumber(rest, kScreenHeight - 1, event.pointer.y))
      return Fail(usage + ", found " + Shown(rest));
    // The words may come in any order and may repeat: "right shift left" sets both button bits, 2
    // | 1 = 3, and shift.
    while (!(rest = TrimBlanks(rest)).empty()) {
      const auto [word, after] = SplitWord(rest);
      if (SameWord(word, kShiftWord)) {
        event.pointer.shift = true;
        rest = after;
        continue;
      }
      // word comes from a structured binding, which not every compiler lets a lambda capture
      // directly, hence its own copy in word = word.
      const auto button =
          std::find_if(kPointerButtons.begin(), kPointerButtons.end(),
                       [word = word](const NamedCode& named) { return SameWord(word, named.name); });
      if (button == kPointerButtons.end()) return Fail(usage + ", found " + Shown(rest));
      event.pointer.buttons |= button->code;
      rest = after;
    }
    return Add(std::move(event));
  }

  // A whole number 0 to most at the start of rest (after blanks), ended by a
  // blank or the end.
  static bool NextNumber(std::string_view& rest, int most, int& value) {
    // Blanks before the number are trimmed here, so X and Y may stand further apart than one
    // blank.
    const auto [word, after] = SplitWord(TrimBlanks(rest));
    std::uint64_t number = 0;
    if (!ParseDigits(word, kMaxCoordinateDigits, number) || number > static_cast<std::uint64_t>(most))
      return false;
    value = static_cast<int>(number);
    rest = after;
    return true;
  }

  bool ParseType(std::string_view text, MachineUs atUs) {
    if (text.empty()) return Fail("type needs the text to type");
    std::size_t at = 0;
    while (at < text.size()) {
      // Noted before NextLatin1, which moves at even past a control character that is then
      // refused. It counts bytes from 1, not characters.
      const std::size_t column = at + 1;
      const int code = NextLatin1(text, at);
      if (code == kNotLatin1 || !IsPrintable(code)) {
        return Fail("type: byte " + std::to_string(column) +
                    " of the text is not a printable Latin-1 character (UTF-8)");
      }
      // Each character is a key event of its own with the line's time, so "type abc" takes three
      // of the script's kMaxScriptEvents.
      if (!Add({atUs, ScriptEvent::Kind::Key, code, {}, line_})) return false;
    }
    return true;
  }

  // An output names a new file of the current directory, and a script has
  // at most kMaxScriptOutputs of them.
  bool ParseOutput(ScriptEvent::Kind kind, std::string_view event, std::string_view argument,
                   MachineUs atUs) {
    const std::string_view file = TrimBlanks(argument);
    if (file.empty()) return Fail(std::string(event) + " needs a file name");
    for (char c : file) {
      // IsScriptOutputName refuses these as well; they are tested first to get a message of their
      // own, without quoting the name.
      if (static_cast<unsigned char>(c) < kFirstPrintable || c == kDelete) {
        return Fail(std::string(event) + ": control character in the file name");
      }
    }
    if (!IsScriptOutputName(file)) {
      return Fail(std::string(event) + " needs a plain file name of the current directory (no /, \\ or :, " +
                  "at most " + std::to_string(kMaxFileNameBytes) + " bytes), found " + Shown(file));
    }
    if (++outputs_ > kMaxScriptOutputs) {
      return Fail("more than " + std::to_string(kMaxScriptOutputs) + " screenshot and state lines");
    }
    return Add({atUs, kind, 0, std::string(file), line_});
  }

  // Events enter the result only through here, so the limit holds for every kind, keys from a
  // "type" line included.
  bool Add(ScriptEvent event) {
    if (result_.events.size() >= kMaxScriptEvents) {
      return Fail("more than " + std::to_string(kMaxScriptEvents) + " events");
    }
    result_.events.push_back(std::move(event));
    return true;
  }

  // Filled in place and not owned: it has to outlive the parser, as it does in ParseReplayScript.
  ScriptParse& result_;
  std::unordered_map<std::string, std::size_t> fileIndex_;  // a "file" name's place in result_.files
  std::size_t outputs_ = 0;                                 // screenshot and state lines so far
  // Microseconds; starts at 0, so the first event may have any time within the limit.
  MachineUs lastUs_ = 0;
  int line_ = 0;
};

// A line that holds more than blanks and a comment.
bool HoldsSomething(std::string_view line) {
  line = TrimBlanks(line);
  return !line.empty() && line.front() != '#';
}

// A key as a "key" line names it.
std::string KeyName(int code) {
  // The names come before the printable characters because of the blank: written bare it would be
  // trimmed away on reading, so it goes out as "Space".
  for (const NamedCode& named : kNamedKeys) {
    if (named.code == code) return std::string(named.name);
  }
  if (IsPrintable(code)) {
    if (code <= kLastAsciiPrintable) return std::string(1, static_cast<char>(code));
    // The reverse of NextLatin1: 0xE9 >> 6 is 3, giving C3, and its low six bits, 0x29, give A9.
    return {static_cast<char>(0xC0 | code >> 6), static_cast<char>(0x80 | (code & 0x3F))};
  }
  return std::string(kKeyCodeWord) + " " + std::to_string(code);
}

// "X Y" and the buttons held, as a "pointer" line gives them.
std::string PointerText(const PointerEvent& pointer) {
  std::string text = std::to_string(pointer.x) + " " + std::to_string(pointer.y);
  for (const NamedCode& button : kPointerButtons) {
    // The buttons come out in the table's order, whatever order a script had them in.
    if (pointer.buttons & button.code) text += " " + std::string(button.name);
  }
  if (pointer.shift) text += " " + std::string(kShiftWord);
  return text;
}

std::string ScriptName(const ScriptEvent& event) {
  for (const NamedCode& arrow : kArrows) {
    if (arrow.code == event.code) return std::string(arrow.name);
  }
  return "code " + std::to_string(event.code);
}

// Bytes as a "file" line holds them; a blank or tab that ends the line is
// escaped too, so that no editor's trimming changes the file.
std::string Escaped(std::string_view bytes) {
  constexpr const char* kHex = "0123456789abcdef";
  std::string escaped;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    // Concerns the piece given, which becomes one script line, and not the end of the whole file.
    const bool last = i + 1 == bytes.size();
    if (c == '\\') {
      escaped += "\\\\";
    } else if (c == '\r') {
      escaped += "\\r";
    } else if (c == '\n') {
      escaped += "\\n";
    } else if (c == '\t') {
      escaped += "\\t";
    } else if (c >= kFirstPrintable && c <= kLastAsciiPrintable && !(last && c == ' ')) {
      escaped.push_back(static_cast<char>(c));
    } else {
      // High digit first: byte 0x1B becomes \x1b, and a blank at the end becomes \x20. Bytes above
      // 126 come here too, which keeps the line in ASCII as Unescape demands.
      escaped += {'\\', 'x', kHex[c >> 4], kHex[c & 0xF]};
    }
  }
  return escaped;
}

}  // namespace

bool IsScriptOutputName(std::string_view name) {
  if (!Platform::IsPlainFileName(name) || name.size() > kMaxFileNameBytes) return false;
  for (char c : name) {
    // A blank, 32, passes this test, though IsScriptFileName refuses it: an output name runs to
    // the end of its line, so a blank inside does not end it.
    if (static_cast<unsigned char>(c) < kFirstPrintable || c == kDelete) return false;
  }
  return true;
}

ScriptParse ParseReplayScript(std::string_view text) {
  ScriptParse result;
  LineParser parser(result);
  std::size_t lineNumber = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    // A last line without a line feed is parsed like the others here; only LoadScriptFile treats
    // it as cut.
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    // Takes off the carriage return of a CR LF line end, which would otherwise count as part of a
    // name or a typed text.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // A line feed at the very end puts start at text.size(), so no empty line is counted after it.
    start = end + 1;
    // Tested before the next line is parsed, so a script of exactly kMaxScriptLines lines still
    // passes.
    if (lineNumber == kMaxScriptLines) {
      parser.Fail("more than " + std::to_string(kMaxScriptLines) + " lines");
      // Fail noted the last line parsed; the one too many is the next.
      result.errorLine = static_cast<int>(lineNumber) + 1;
      break;
    }
    if (!parser.Parse(line, static_cast<int>(++lineNumber))) break;
  }
  // All or nothing: what stood before the bad line goes too, so a caller cannot replay the front
  // part of a broken script. The error and its line number stay.
  if (result.errorLine != 0) {
    result.events.clear();
    result.files.clear();
    result.seed.reset();
  }
  return result;
}

std::string ScriptTime(MachineUs us) {
  std::string text = std::to_string(us / kUsPerMs);
  const MachineUs fraction = us % kUsPerMs;
  if (fraction == 0) return text;
  std::string decimals = std::to_string(fraction);
  // The fraction is padded on the left: 12005 splits into 12 and 5 and becomes "12.005", where
  // "12.5" would read back as 12500. Zeros at the end stay, as in "12.500".
  return text + "." + std::string(kMaxDecimals - decimals.size(), '0') + decimals;
}

std::string ScriptSeedLine(std::uint32_t seed) { return "seed " + std::to_string(seed) + "\n"; }

// One line per line of the file, so that a recording stays readable; an
// empty file is one line with nothing after the name.
std::string ScriptFileLines(std::string_view name, std::string_view contents) {
  constexpr std::size_t kBytesPerLine = 512;  // bytes: a line of the file beyond this is split
  std::string lines;
  const std::string head = "file " + std::string(name) + " ";
  do {
    std::size_t end = contents.find('\n');
    // The line feed belongs to the piece, so a line of text ends in \n within its script line.
    end = end == std::string_view::npos ? contents.size() : end + 1;
    // A line of 1200 bytes gives pieces of 512, 512 and 176, which ParseFile joins again. With
    // four characters for a \xHH, a piece takes at most 2048 of the 4096 bytes a script line may
    // have, which leaves room for the name.
    end = std::min(end, kBytesPerLine);
    lines += head + Escaped(contents.substr(0, end)) + "\n";
    contents.remove_prefix(end);
  } while (!contents.empty());
  return lines;
}

std::string ScriptEventLine(const ScriptEvent& event) {
  std::string line = ScriptTime(event.atUs) + " ";
  // There is no kind for "type": its characters were stored as keys and come out as one "key" line
  // each.
  switch (event.kind) {
    case ScriptEvent::Kind::Arrow: line += "arrow " + ScriptName(event); break;
    case ScriptEvent::Kind::Key: line += "key " + KeyName(event.code); break;
    case ScriptEvent::Kind::Pointer: line += "pointer " + PointerText(event.pointer); break;
    case ScriptEvent::Kind::Screenshot: line += "screenshot " + event.file; break;
    case ScriptEvent::Kind::State: line += "state " + event.file; break;
    case ScriptEvent::Kind::Close: line += "close"; break;
    case ScriptEvent::Kind::Stop: line += "stop"; break;
  }
  return line + "\n";
}

bool LoadScriptFile(const std::string& path, ScriptParse& script, std::string& problem) {
  std::ifstream in(path, std::ios::binary);
  std::string text;
  char buffer[65536];
  // The last read usually falls short and fails the stream, yet its bytes count, hence the look at
  // gcount.
  while (in && (in.read(buffer, sizeof buffer) || in.gcount() > 0)) {
    // Tested before the append, so the text in memory stays within the limit however large the
    // file is.
    if (text.size() + static_cast<std::size_t>(in.gcount()) > kMaxScriptBytes) {
      problem = path + ": script larger than 16 MiB";
      return false;
    }
    text.append(buffer, static_cast<std::size_t>(in.gcount()));
  }
  // A file that did not open has not reached its end either, so this covers it along with a failed
  // read. An empty file does reach its end and goes on as an empty script.
  if (!in.eof() || in.bad()) {
    problem = "cannot read script " + path;
    return false;
  }
  // A last line without its line end is what a cut leaves (a full disk, a
  // kill): "12632.905 arrow" of "12632.905 arrow up", or "1000 key E" of
  // "1000 key Esc". It is left out, whatever it holds.
  const std::size_t lastEnd = text.rfind('\n');
  // Without a line feed the unfinished line starts at 0, and the whole text is left out.
  const std::size_t lastStart = lastEnd == std::string::npos ? 0 : lastEnd + 1;
  int cutLine = 0;
  if (HoldsSomething(std::string_view(text).substr(lastStart))) {
    // Two finished lines before the cut give 2 + 1 = 3. It is counted before the text is
    // shortened, though the line feeds stay the same.
    cutLine = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    text.resize(lastStart);
  }
  script = ParseReplayScript(text);
  // Set after the parse, whose result replaces the whole of script. When a finished line is wrong,
  // that error is the one to report and the cut is not mentioned.
  script.cutLine = script.errorLine == 0 ? cutLine : 0;
  if (script.errorLine == 0) return true;
  problem = path + ":" + std::to_string(script.errorLine) + ": " + script.error;
  return false;
}

std::string ScriptCutWarning(const std::string& path, const ScriptParse& script) {
  // An empty text means there is nothing to warn of.
  if (script.cutLine == 0) return {};
  return path + ":" + std::to_string(script.cutLine) +
         ": warning: the last line has no line end (a recording cut short?); it is left out";
}
