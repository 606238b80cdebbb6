// Asking the player for the data file when none is named and a display can show the chooser.
#include <cstdlib>
#include <string>

#include "host/window/HostWindow.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Dialog/Dialogs.h"

bool OS_DisplayAvailable() {
  if (host::VideoHasDisplay()) return true;
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x != nullptr && *x) || (wayland != nullptr && *wayland);
}

char* OS_AskForDataFile() {
  if (!OS_DisplayAvailable()) return nullptr;
  std::string path;
  if (!Dialog_ChooseOpenFile("Game data|*.kvd", "data.kvd", "", "Choose the game data file", &path))
    return nullptr;
  return KVC_StrDup(path.c_str());
}
