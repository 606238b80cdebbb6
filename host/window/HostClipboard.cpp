/*
 * Passes clipboard text through SDL, reading and writing it only while the video subsystem is up;
 * without it the calls report no text or failure.
 */
#include "host/window/HostClipboard.h"

#include <SDL.h>

namespace host {

bool ClipboardHasText() {
  return SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_HasClipboardText() == SDL_TRUE;
}

char* GetClipboardText() {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return nullptr;
  return SDL_GetClipboardText();
}

void FreeClipboardText(char* text) {
  if (text) SDL_free(text);
}

bool SetClipboardText(const char* utf8) {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
  return SDL_SetClipboardText(utf8 ? utf8 : "") == 0;
}

}  // namespace host
