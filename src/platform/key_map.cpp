/*
 * Turns typed keys into the arrows, Enter or Esc they are mapped to, and converts between mapped
 * keys and their names. Typed keys and parsed names are both folded to lower case, so that they
 * compare equal.
 */
#include "platform/key_map.h"

#include "platform/platform.h"

namespace {

constexpr int kFirstPrintable = '!';  // printable ASCII, the blank aside
constexpr int kLastPrintable = '~';
constexpr std::string_view kSpaceName = "space";

// Letters map in either case: the key, not the case it types in.
int Folded(int key) { return key >= 'A' && key <= 'Z' ? key - 'A' + 'a' : key; }

}  // namespace

MappedKey MapTypedKey(const KeyMap& map, int typedKey) {
  if (!map.on || typedKey == kNoKey) return {false, typedKey};
  const int key = Folded(typedKey);
  // The first match wins, so a key set for two actions takes the earlier one here: up before down,
  // left, right, Enter and Esc.
  if (key == map.up) return {true, kScanUp};
  if (key == map.down) return {true, kScanDown};
  if (key == map.left) return {true, kScanLeft};
  if (key == map.right) return {true, kScanRight};
  if (key == map.enter) return {false, kKeyEnter};
  if (key == map.esc) return {false, kKeyEsc};
  // The key as typed, not the folded one: an unmapped 'Q' stays 'Q'.
  return {false, typedKey};
}

void TypeMappedKey(Platform& platform, const KeyMap& map, int typedKey) {
  const MappedKey mapped = MapTypedKey(map, typedKey);
  if (mapped.arrow) {
    platform.PressArrow(mapped.code);
  } else {
    platform.TypeKey(mapped.code);
  }
}

std::optional<int> ParseMappedKey(std::string_view name) {
  if (name == kSpaceName) return ' ';
  if (name.size() != 1) return std::nullopt;
  const int key = static_cast<unsigned char>(name[0]);
  if (key < kFirstPrintable || key > kLastPrintable) return std::nullopt;
  return Folded(key);
}

std::string MappedKeyName(int key) {
  if (key == ' ') return "Space";
  if (key >= 'a' && key <= 'z') return std::string(1, static_cast<char>(key - 'a' + 'A'));
  return std::string(1, static_cast<char>(key));
}
