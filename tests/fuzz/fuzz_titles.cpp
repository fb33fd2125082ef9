// libFuzzer target: the level titles reader (ParseLevelTitles).
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_bodies.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return RunFuzzBody(FuzzLevelTitles, data, size);
}
