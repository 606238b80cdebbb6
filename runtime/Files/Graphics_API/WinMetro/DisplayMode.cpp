// The deferred work of a window resize and of switching between windowed and fullscreen: the
// window's style, place and size, the swap chain and the frame target.
#include "host/window/HostWindow.h"
#include "runtime/Files/Graphics_API/WinMetro/FrameTiming.h"
#include "runtime/Files/Graphics_API/WinMetro/GraphicsHooks.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Display.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Functions.h"
#include "runtime/Files/Graphics_API/WinMetro/TexturePage.h"
#include "runtime/Files/Shell/GameWindow.h"
#include "runtime/Platform/Console.h"

namespace {

// Carries out a pending size or mode change. The decision is made from the fullscreen request, the
// mode already applied and any saved client size, all kept in g_Display. The window is then styled
// and sized, and the swap chain and frame target are remade. The render size comes last, because
// it is clamped to the maximum set along the way. A saved size of -1 means none is waiting.
constexpr uint32_t kOpaqueBlack = 0xFF000000u;

void Log(const char* text) {
  if (g_DebugConsole) g_DebugConsole->Output("%s", text);
}

// Centres the window's client area on its monitor.
void CentreWindow(int width, int height) {
  host::Window* window = g_Display.window;
  if (!host::IsWindow(window)) return;
  host::DisplayRect monitor;
  // Without monitor bounds the offsets below come out as 0, so the window lands at 0,0.
  if (!host::GetDisplayBounds(host::WindowDisplayIndex(window), &monitor))
    monitor = {0, 0, width, height};
  host::SetWindowTopmost(window, false);
  host::SetWindowClientSize(window, width, height);
  // A 1280-wide window on a 1920-wide monitor starting at x 1920 goes to 1920 + 640 / 2 = 2240.
  host::SetWindowPosition(window, monitor.x + (monitor.width - width) / 2,
                          monitor.y + (monitor.height - height) / 2);
}

}  // namespace

bool GR_D3D_ResetDisplay() {
  if (g_GraphicsHooks.freeAllSurfaces) g_GraphicsHooks.freeAllSurfaces();
  GR_D3D_ApplyDisplayMode();
  GR_D3D_Clear(kOpaqueBlack, 1.0f, 0, 3);
  bool generation2 = g_GraphicsHooks.layoutGeneration2 && g_GraphicsHooks.layoutGeneration2();
  if (generation2) {
    if (g_GraphicsHooks.applyAllRenderStates) g_GraphicsHooks.applyAllRenderStates();
  } else {
    GR_D3D_ResetFrameState();
  }
  return true;
}

// Applies the saved client size without remaking the swap chain, and leaves it saved; it does
// nothing while fullscreen is requested.
void GR_D3D_RestoreWindowSize() {
  if (g_Display.fullscreenRequested || g_Display.savedClientWidth < 0 ||
      g_Display.savedClientHeight < 0)
    return;
  host::Window* window = g_Display.window;
  if (host::IsWindow(window)) {
    // The position is read before the resize and put back after it, so the window keeps its place.
    int x = 0, y = 0;
    host::GetWindowPosition(window, &x, &y);
    host::SetWindowTopmost(window, false);
    host::SetWindowClientSize(window, g_Display.savedClientWidth, g_Display.savedClientHeight);
    host::SetWindowPosition(window, x, y);
  }
  GR_D3D_SetRenderSize(g_Display.savedClientWidth, g_Display.savedClientHeight);
}

void GR_D3D_ApplyDisplayMode() {
  DisplayState& d = g_Display;
  // Lets ChooseSyncInterval use the engine's pacing again, unless sleep timing is forced.
  g_VSyncTimingUnusable = 0;
  const bool fullscreen = d.fullscreenRequested;
  bool wasFullscreen = d.fullscreenApplied;
  const bool staysFullscreen = fullscreen && d.fullscreenApplied;
  // Leaving fullscreen for the first time in a game that started fullscreen returns to the
  // size it asked for at start-up.
  if (!fullscreen && d.startupWindowedWidth != -1) {
    // A size saved since start-up wins over the start-up size.
    if (d.savedClientWidth == -1) {
      d.savedClientWidth = d.startupWindowedWidth;
      d.savedClientHeight = d.startupWindowedHeight;
    }
    // Cleared so this happens once; wasFullscreen is forced so that the windowed style is set
    // below.
    d.startupWindowedWidth = d.startupWindowedHeight = -1;
    wasFullscreen = true;
  }
  const bool hasSaved = d.savedClientWidth != -1 && d.savedClientHeight != -1;
  // Staying fullscreen ignores the saved size, which is also kept at the end for the later switch
  // to a window.
  const int targetWidth = hasSaved && !staysFullscreen ? d.savedClientWidth : d.windowWidth;
  const int targetHeight = hasSaved && !staysFullscreen ? d.savedClientHeight : d.windowHeight;
  // True when the window needs no resizing: a 1280x720 window with 800x600 saved gives false, with
  // 1280x720 saved true.
  const bool keepsPlace =
      (targetWidth == d.windowWidth && targetHeight == d.windowHeight) || staysFullscreen;
  d.modeSwitching = true;

  if (!fullscreen) {
    if (wasFullscreen)
      host::SetWindowStyle(d.window, g_GameWindow.windowedStyle | host::kStyleVisible);
    d.fullscreenIndicator = 0;
    if (!hasSaved && !keepsPlace) {
      d.maxWidth = d.windowedWidth;
      d.maxHeight = d.windowedHeight;
    }
    d.windowWidth = hasSaved ? d.savedClientWidth : d.windowedWidth;
    d.windowHeight = hasSaved ? d.savedClientHeight : d.windowedHeight;
    d.windowedWidth = d.windowWidth;
    d.windowedHeight = d.windowHeight;
    // The maximum must follow the new size before GR_D3D_SetRenderSize runs, or a larger window
    // would be rendered at the old limit.
    if (!keepsPlace) {
      d.maxWidth = d.windowWidth;
      d.maxHeight = d.windowHeight;
    }
    GR_D3D_CreateSwapChain();
    if (!keepsPlace) {
      Log("Resizing window...");
      CentreWindow(d.windowWidth, d.windowHeight);
    }
    if (g_GraphicsHooks.keepWindowOnScreen) g_GraphicsHooks.keepWindowOnScreen();
  } else if (!staysFullscreen) {
    d.fullscreenIndicator = 1;
    host::SetWindowStyle(d.window, g_GameWindow.fullscreenStyle | host::kStyleVisible);
    int mw = 0, mh = 0;
    GR_D3D_GetMonitorSize(&mw, &mh);
    d.windowWidth = d.maxWidth = d.displayWidth = mw;
    d.windowHeight = d.maxHeight = d.displayHeight = mh;
    // Remembered as the windowed size, which a later return to a window uses when no size is
    // saved.
    if (hasSaved) {
      d.windowedWidth = d.savedClientWidth;
      d.windowedHeight = d.savedClientHeight;
    }
    if (!keepsPlace) {
      Log("Resizing fullscreen window...");
      CentreWindow(d.windowWidth, d.windowHeight);
    }
    GR_D3D_CreateSwapChain();
  } else {
    GR_D3D_CreateSwapChain();
  }

  GR_D3D_RecreateFrameTarget();
  GR_D3D_SetRenderSize(d.windowWidth, d.windowHeight);
  GR_D3D_Clear(kOpaqueBlack, 1.0f, 0, 3);
  if (!staysFullscreen) d.savedClientWidth = d.savedClientHeight = -1;
  d.modeSwitching = false;
}

// Also true after the request is withdrawn, until GR_D3D_ApplyDisplayMode clears the indicator.
bool Window_IsFullscreen() {
  return g_Display.fullscreenRequested || g_Display.fullscreenIndicator != 0;
}
