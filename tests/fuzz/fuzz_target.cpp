// A libFuzzer target: the body of kFuzzTargets named by ZOKII_FUZZ_TARGET,
// which the build sets for each target.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_bodies.h"

namespace {
constexpr FuzzBody BodyNamed(std::string_view name) {
  for (const FuzzTarget& target : kFuzzTargets) {
    if (target.name == name) return target.body;
  }
  return nullptr;
}
constexpr FuzzBody kBody = BodyNamed(ZOKII_FUZZ_TARGET);
static_assert(kBody != nullptr, "ZOKII_FUZZ_TARGET names no target of kFuzzTargets");
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return RunFuzzBody(kBody, data, size);
}
