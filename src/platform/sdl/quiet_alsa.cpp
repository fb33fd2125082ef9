#include "platform/sdl/quiet_alsa.h"

#include <dlfcn.h>

namespace {

// libasound's error handler and the call that sets it (alsa/error.h): taken
// from the library at run time, as SDL takes the rest, so that neither the
// build nor the game needs ALSA's headers or the library.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt,
                                  ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler handler);

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

void SetHandler(void* library, AlsaErrorHandler handler) {
  if (!library) return;
  // A null handler gives ALSA back its own, which prints to standard error.
  if (auto set = reinterpret_cast<SetAlsaErrorHandler>(dlsym(library, "snd_lib_error_set_handler"))) {
    set(handler);
  }
}

}  // namespace

QuietAlsa::QuietAlsa() : library_(dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL)) {
  SetHandler(library_, IgnoreAlsaError);
}

QuietAlsa::~QuietAlsa() {
  if (!library_) return;
  SetHandler(library_, nullptr);
  dlclose(library_);
}
