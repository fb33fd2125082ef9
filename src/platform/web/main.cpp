// zokii in a web page: the game on the page's canvas, in /zokii, which holds
// the delivered files preloaded with the page and the files kept from the
// player's earlier visits.
#include "flow/program.h"
#include "platform/platform.h"
#include "platform/web/web_backend.h"

int main() {
  WebBackend backend;
  backend.UsePlayerPreferences();
  backend.Open();
  Platform platform(backend);
  backend.Attach(platform);
  const int status = RunProgram(platform);
  backend.ShowEnd(platform.Screen(), status);
  return status;
}
