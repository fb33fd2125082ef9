/*
 * Turns the text of a replay script into a list of timed events, or into one error with its line
 * number. ParseReplayScript cuts the text into lines and hands them in order to one LineParser,
 * which reads the time, then the event name, and leaves the argument to a parser for that event.
 * Those parsers finish in Add, which appends to the shared result, or in Fail, which records the
 * reason and returns false. That false travels back up to the line loop and ends it. The lines
 * must go through the same parser in file order, because it remembers the last time.
 */
#include "replay_script.h"

#include <array>
#include <cstddef>
#include <limits>
#include <string>

namespace {

// Thirteen digits reach at most 9,999,999,999,999, which fits a long long, so testing the digit
// count first keeps the sum in ParseTime from overflowing. The exact limit is tested afterwards.
constexpr std::size_t kMaxTimeDigits = 13;   // digits of kMaxScriptMs
constexpr std::size_t kMaxShownLength = 32;  // characters of script text quoted in a message
constexpr int kFirstPrintable = 32;          // character code: blank
constexpr int kLastAsciiPrintable = 126;     // character code: '~'
constexpr int kFirstLatin1Printable = 160;   // character code: no-break space
constexpr int kLastLatin1 = 255;             // character code
constexpr MachineUs kUsPerMs = 1000;         // microseconds
constexpr int kNotLatin1 = -1;

struct NamedCode {
  std::string_view name;
  int code;
};

constexpr std::array<NamedCode, 4> kArrows = {
    {{"up", kScanUp}, {"down", kScanDown}, {"left", kScanLeft}, {"right", kScanRight}}};
constexpr std::array<NamedCode, 5> kNamedKeys = {
    {{"Enter", kKeyEnter}, {"Esc", kKeyEsc}, {"Backspace", kKeyBackspace}, {"Space", ' '}, {"F1", kKeyF1}}};
constexpr std::array<NamedCode, 2> kPointerButtons = {{{"left", kPointerLeft}, {"right", kPointerRight}}};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Only ASCII letters are folded, whatever the locale, so "ENTER" matches "Enter". Event names do
// not pass through here and must be in lower case.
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
  const unsigned char lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) {
    ++at;
    return lead;
  }
  // Only the lead bytes C2 and C3 encode the codes 128 to 255. For C3 A9 the lead gives 3 << 6 =
  // 192 and the second byte adds 41, which makes 233.
  if ((lead == 0xC2 || lead == 0xC3) && at + 1 < text.size() &&
      (static_cast<unsigned char>(text[at + 1]) & 0xC0) == 0x80) {
    const int code = ((lead & 0x1F) << 6) | (static_cast<unsigned char>(text[at + 1]) & 0x3F);
    at += 2;
    return code;
  }
  // The position stays where it was, so a caller must stop here; going on would meet the same byte
  // forever.
  return kNotLatin1;
}

bool IsPrintable(int code) {
  return (code >= kFirstPrintable && code <= kLastAsciiPrintable) ||
         (code >= kFirstLatin1Printable && code <= kLastLatin1);
}

// Parses the lines of one script, keeping the time of the last event.
class LineParser {
 public:
  explicit LineParser(ScriptParse& result) : result_(result) {}

  // False (with the reason in result_) when the line is malformed.
  bool Parse(std::string_view line, int lineNumber) {
    line_ = lineNumber;
    // This comes before the comment test, so an overlong comment line is refused as well.
    if (line.size() > kMaxScriptLineLength) return Fail("line longer than 4096 bytes");
    std::string_view rest = line;
    while (!rest.empty() && IsBlank(rest.front())) rest.remove_prefix(1);
    if (rest.empty() || rest.front() == '#') return true;
    long long ms = 0;
    if (!ParseTime(rest, ms)) return false;
    // Equal times are accepted, so several events can share one millisecond and keep their file
    // order.
    if (ms < lastMs_) {
      return Fail("time " + std::to_string(ms) + " ms is before the previous event's " +
                  std::to_string(lastMs_) + " ms");
    }
    lastMs_ = ms;
    if (rest.empty() || !IsBlank(rest.front())) return Fail("expected a blank and an event after the time");
    while (!rest.empty() && IsBlank(rest.front())) rest.remove_prefix(1);
    if (rest.empty()) return Fail("expected an event after the time");
    std::size_t wordEnd = 0;
    while (wordEnd < rest.size() && !IsBlank(rest[wordEnd])) ++wordEnd;
    const std::string_view event = rest.substr(0, wordEnd);
    // The argument starts after the one blank that follows the event's name.
    const std::string_view argument = wordEnd < rest.size() ? rest.substr(wordEnd + 1) : std::string_view();
    return ParseEvent(event, argument, ms * kUsPerMs);
  }

  // Public because the line loop also reports through it. Returning false lets a parser fail in a
  // single return statement.
  bool Fail(std::string reason) {
    result_.errorLine = line_;
    result_.error = std::move(reason);
    return false;
  }

 private:
  bool ParseTime(std::string_view& rest, long long& ms) {
    std::size_t digits = 0;
    while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9') ++digits;
    if (digits == 0) return Fail("expected a time in milliseconds, found " + Shown(rest));
    if (digits > kMaxTimeDigits) return Fail("time beyond " + std::to_string(kMaxScriptMs) + " ms");
    // Adds onto the value the caller passes in, which must therefore start at 0.
    for (std::size_t i = 0; i < digits; ++i) ms = ms * 10 + (rest[i] - '0');
    if (ms > kMaxScriptMs) return Fail("time beyond " + std::to_string(kMaxScriptMs) + " ms");
    rest.remove_prefix(digits);
    return true;
  }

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

  // "X Y" and the buttons held, if any: "left", "right" or both.
  bool ParsePointer(std::string_view rest, MachineUs atUs) {
    // The event describes the whole pointer state: a line without button names means that none is
    // held, whatever an earlier line said.
    ScriptEvent event{atUs, ScriptEvent::Kind::Pointer, 0, {}, line_};
    const std::string_view usage = "pointer needs X 0 to 639, Y 0 to 479 and the buttons held (left, right)";
    if (!NextNumber(rest, kScreenWidth - 1, event.pointer.x) ||
        !NextNumber(rest, kScreenHeight - 1, event.pointer.y))
      return Fail(std::string(usage) + ", found " + Shown(rest));
    while (!(rest = TrimBlanks(rest)).empty()) {
      std::size_t wordEnd = 0;
      while (wordEnd < rest.size() && !IsBlank(rest[wordEnd])) ++wordEnd;
      const NamedCode* button = nullptr;
      for (const NamedCode& named : kPointerButtons) {
        if (SameWord(rest.substr(0, wordEnd), named.name)) button = &named;
      }
      if (button == nullptr) return Fail(std::string(usage) + ", found " + Shown(rest));
      // The codes are combined as bits, so "left right" holds both and naming a button twice
      // changes nothing.
      event.pointer.buttons |= button->code;
      rest.remove_prefix(wordEnd);
    }
    return Add(std::move(event));
  }

  // A whole number 0 to most at the start of rest (after blanks).
  static bool NextNumber(std::string_view& rest, int most, int& value) {
    rest = TrimBlanks(rest);
    std::size_t digits = 0;
    value = 0;
    while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9') {
      value = value * 10 + (rest[digits++] - '0');
      // Testing after every digit keeps the value small: with a limit of 639, "640" is refused at
      // its last digit, and a long run of digits cannot overflow.
      if (value > most) return false;
    }
    // The number must end at a blank or at the end of the text, so "12left" is refused instead of
    // being read as 12 and a button.
    if (digits == 0 || (digits < rest.size() && !IsBlank(rest[digits]))) return false;
    rest.remove_prefix(digits);
    return true;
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
      // Names are tried first. Each is longer than one character, so none can hide a
      // single-character key.
      if (SameWord(key, named.name)) return Add({atUs, ScriptEvent::Kind::Key, named.code, {}, line_});
    }
    std::size_t at = 0;
    const int code = key.empty() ? kNotLatin1 : NextLatin1(key, at);
    // A position short of the end means that more than one character was given: for "ab" it stops
    // at 1.
    if (code == kNotLatin1 || at != key.size() || !IsPrintable(code) || code == ' ') {
      return Fail("key needs one printable character or Enter, Esc, Backspace, Space or F1, found " +
                  Shown(key));
    }
    return Add({atUs, ScriptEvent::Kind::Key, code, {}, line_});
  }

  bool ParseType(std::string_view text, MachineUs atUs) {
    if (text.empty()) return Fail("type needs the text to type");
    std::size_t at = 0;
    while (at < text.size()) {
      // Taken before the position moves, so the message counts bytes from 1 and points at the
      // start of the bad character.
      const std::size_t column = at + 1;
      const int code = NextLatin1(text, at);
      if (code == kNotLatin1 || !IsPrintable(code)) {
        return Fail("type: byte " + std::to_string(column) +
                    " of the text is not a printable Latin-1 character (UTF-8)");
      }
      // Each character becomes a key event of its own, all with the time of the line, so typing
      // "abc" uses three of the allowed events.
      if (!Add({atUs, ScriptEvent::Kind::Key, code, {}, line_})) return false;
    }
    return true;
  }

  bool ParseOutput(ScriptEvent::Kind kind, std::string_view event, std::string_view argument,
                   MachineUs atUs) {
    const std::string_view file = TrimBlanks(argument);
    if (file.empty()) return Fail(std::string(event) + " needs a file name");
    for (char c : file) {
      // Bytes from 128 up pass, so UTF-8 file names are accepted, as are blanks inside a name;
      // only those at its ends are trimmed.
      if (static_cast<unsigned char>(c) < kFirstPrintable) {
        return Fail(std::string(event) + ": control character in the file name");
      }
    }
    return Add({atUs, kind, 0, std::string(file), line_});
  }

  bool Add(ScriptEvent event) {
    // Tested before appending, so the list can reach the limit exactly and the next event fails.
    if (result_.events.size() >= kMaxScriptEvents) {
      return Fail("more than " + std::to_string(kMaxScriptEvents) + " events");
    }
    result_.events.push_back(std::move(event));
    return true;
  }

  // Only a reference: the result must outlive the parser, which is why ParseReplayScript declares
  // it first.
  ScriptParse& result_;
  long long lastMs_ = 0;
  int line_ = 0;
};

}  // namespace

ScriptParse ParseReplayScript(std::string_view text) {
  ScriptParse result;
  LineParser parser(result);
  int lineNumber = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    // The last line may lack a newline. The start then lands one past the end of the text, which
    // ends the loop.
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    start = end + 1;
    // Checked before the increment, since a signed int must not overflow. The error then carries
    // the number of the last line parsed.
    if (lineNumber == std::numeric_limits<int>::max()) {
      parser.Fail("too many lines");
      break;
    }
    if (!parser.Parse(line, ++lineNumber)) break;
  }
  // A failing script yields no events at all, not even those from the lines before the error.
  if (result.errorLine != 0) result.events.clear();
  return result;
}
