// libFuzzer target: a level file (with an optional settings line before it)
// played for twelve seconds of machine time or 400 passes.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_bodies.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return RunFuzzBody(FuzzLevelPlay, data, size);
}
