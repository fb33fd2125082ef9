// Helpers for the tests of the settings, scores and dialog screens.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/game_state.h"
#include "platform/framebuffer.h"
#include "platform/platform.h"
#include "test_support.h"

// Runs work and returns the status the program ended with, or -1 when it did
// not end.
template <typename Work>
int EndStatusOf(Work work) {
  try {
    work();
  } catch (const ProgramEnd& end) {
    return end.status;
  }
  return -1;
}
