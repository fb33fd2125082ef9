// libFuzzer target: the settings reader (ParseSettings).
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_bodies.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return RunFuzzBody(FuzzSettings, data, size);
}
