#include <string>
#include <vector>

#include "game/Main.h"
#include "platform/InstanceLock.h"
#include "platform/NumRules.h"

int TavrinMain(int argc, char** argv) {
  // a second copy ends at once, without a window or a message; a lock that
  // cannot be had at all is logged and the game runs
  TInstanceLock lock("hTavrinrun");
  if (lock.HeldElsewhere()) return 0;

  std::vector<std::string> args(argv + 1, argv + argc);
  Randomize();
  TPlatformWindow window;
  if (!window.Open("Tavrin")) return 1;
  int rc = 0;
  {
    TMainForm form(&window);
    if (form.FormCreate(args)) {
      window.Show();
      form.Run();
    } else {
      rc = 1;
    }
    form.FormDestroy();
  }
  PlatformShutdown();
  return rc;
}
