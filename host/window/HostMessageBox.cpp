/*
 * Copies the caller's buttons into SDL's own form and blocks in SDL's modal box until it closes.
 */
#include "host/window/HostMessageBox.h"

#include <SDL.h>

#include "host/window/HostWindow.h"

namespace host {

int ShowMessageBox(const char* title, const char* text, const MessageBoxButton* buttons, int count) {
  // The array below has room for eight buttons, so nine are refused here instead of being written
  // past its end.
  if (count <= 0 || count > 8 || !VideoHasDisplay()) return -1;
  SDL_MessageBoxButtonData data[8];
  for (int i = 0; i < count; ++i) {
    data[i].flags = buttons[i].isDefault ? SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT : 0;
    data[i].buttonid = buttons[i].id;
    data[i].text = buttons[i].text;
  }
  SDL_MessageBoxData box = {};
  box.flags = SDL_MESSAGEBOX_ERROR;
  box.window = nullptr;
  box.title = title;
  box.message = text;
  box.numbuttons = count;
  box.buttons = data;
  int chosen = -1;
  if (SDL_ShowMessageBox(&box, &chosen) != 0) return -1;
  return chosen;
}

}  // namespace host
