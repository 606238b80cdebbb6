// A window on the test display with the graphics device over it and the hooks a run installs,
// for the tests that draw into a real window and read back what it shows.
#pragma once
#include <gtest/gtest.h>

#include <cstring>

#include "host/window/HostWindow.h"
#include "runtime/Files/Graphics_API/WinMetro/FrameTiming.h"
#include "runtime/Files/Graphics_API/WinMetro/GraphicsHooks.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Display.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Functions.h"
#include "runtime/Files/Graphics_API/WinMetro/RenderStateManager.h"
#include "runtime/Files/Graphics_API/WinMetro/ShaderM.h"
#include "runtime/Files/Graphics_API/WinMetro/StateManager.h"
#include "runtime/Files/Graphics_API/WinMetro/TexturePage.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexBuilder.h"
#include "runtime/Files/Shell/WindowHooks.h"
#include "runtime/Win32/Window.h"
#include "tests/support/TestDisplay.h"

namespace test_window {

// Opens a w x h window and its device; null when done, else why the test should be skipped
// (a failure to make the window or device is also reported as a test failure).
inline const char* Open(TestDisplay& display, int w, int h) {
  if (const char* skip = StartTestVideo(display)) return skip;
  g_WindowSettings = WindowSettings{};
  g_WindowSettings.windowWidth = w;
  g_WindowSettings.windowHeight = h;
  g_GameWindow = GameWindowState{};
  Window_Create(w, h);
  if (g_GameWindow.handle == nullptr) {
    ADD_FAILURE() << "no window";
    return "no window";
  }
  g_Display = DisplayState{};
  g_GraphicsHooks = GraphicsHooks{};
  RenderStateManager_InstallHooks();
  StateManager_InstallHooks();
  ShaderM_InstallHooks();
  VertexBuilder_InstallHooks();
  std::memset(g_TargetLevels, 0, sizeof g_TargetLevels);
  g_CurrentTargetLevel = 0;
  g_SleepTimingForced = 1;
  if (!GR_D3D_Init(g_GameWindow.handle, w, h, 0)) {
    ADD_FAILURE() << "no device over the window";
    return "no device";
  }
  return nullptr;
}

// Releases the device, the textures and pages, the window and the video system.
inline void Close() {
  VertexBuilder_Shutdown();
  Texture_FreeAll();
  GR_D3D_Release();
  std::memset(g_TargetLevels, 0, sizeof g_TargetLevels);
  while (g_TexturePages) TexturePage_Free(g_TexturePages);
  g_GraphicsHooks = GraphicsHooks{};
  Window_Destroy(g_GameWindow.handle);
  host::VideoQuit();
  g_SleepTimingForced = 0;
}

// Closes the window and its device when the test ends, on every way out of it.
struct CloseAtEnd {
  ~CloseAtEnd() { Close(); }
};

}  // namespace test_window
