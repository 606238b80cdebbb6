// A game window on the private display with the display device, the render-state cache, the
// device layer, the shader layer and the vertex batch installed, for the tests that draw in a
// real window (their names end in "OnADisplay"). Open answers false with the reason to skip.
#pragma once
#include <cstring>
#include <string>

#include "host/window/HostWindow.h"
#include "runtime/Files/Graphics_API/WinMetro/FrameTiming.h"
#include "runtime/Files/Graphics_API/WinMetro/GraphicsHooks.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Display.h"
#include "runtime/Files/Graphics_API/WinMetro/RenderStateManager.h"
#include "runtime/Files/Graphics_API/WinMetro/ShaderM.h"
#include "runtime/Files/Graphics_API/WinMetro/StateManager.h"
#include "runtime/Files/Graphics_API/WinMetro/TexturePage.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexBuilder.h"
#include "runtime/Win32/Window.h"
#include "runtime/Win32/WindowHooks.h"
#include "tests/support/TestDisplay.h"

class WindowedDevice {
 public:
  // False with `skip` set when there is no display; a failed window or device start is false
  // with `skip` empty.
  bool Open(int width, int height, std::string* skip) {
    if (!display_.Available()) return *skip = "no display", false;
    host::VideoQuit();
    if (!host::VideoInit(host::VideoDriver::Auto)) return false;
    if (!host::VideoHasDisplay()) {
      host::VideoQuit();
      return *skip = "the display could not be opened", false;
    }
    g_WindowSettings = WindowSettings{};
    g_WindowSettings.windowWidth = width;
    g_WindowSettings.windowHeight = height;
    g_GameWindow = GameWindowState{};
    Window_Create(width, height);
    if (g_GameWindow.handle == nullptr) return false;
    g_Display = DisplayState{};
    g_GraphicsHooks = GraphicsHooks{};
    RenderStateManager_InstallHooks();
    StateManager_InstallHooks();
    ShaderM_InstallHooks();
    VertexBuilder_InstallHooks();
    std::memset(g_TargetLevels, 0, sizeof g_TargetLevels);
    g_CurrentTargetLevel = 0;
    g_SleepTimingForced = 1;
    open_ = GR_D3D_Init(g_GameWindow.handle, width, height, 0);
    return open_;
  }

  ~WindowedDevice() {
    if (!open_) return;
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

 private:
  TestDisplay display_;
  bool open_ = false;
};
