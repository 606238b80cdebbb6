/*
 * Holds the shared hook table; messages go to its hook, else to the release console, else nowhere.
 */
#include "runtime/Files/Graphics_API/WinMetro/GraphicsHooks.h"

#include "runtime/Platform/Console.h"

GraphicsHooks g_GraphicsHooks;

void Graphics_MessageBox(const char* text) {
  if (g_GraphicsHooks.messageBox) {
    g_GraphicsHooks.messageBox(text);
  } else if (g_ReleaseConsole) {
    g_ReleaseConsole->Output("%s\n", text);
  }
}
