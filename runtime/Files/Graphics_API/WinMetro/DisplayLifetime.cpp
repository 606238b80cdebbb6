// Tearing the display down, at shut-down and when the device is lost. A lost device is
// recreated in place: every device object is released and made again from its CPU copy on its
// next use; surfaces are not recreated.
#include "host/gpu/GpuContext.h"
#include "host/gpu/GpuDevice.h"
#include "runtime/Files/Graphics_API/WinMetro/FixedDraw.h"
#include "runtime/Files/Graphics_API/WinMetro/FrameTiming.h"
#include "runtime/Files/Graphics_API/WinMetro/GraphicsHooks.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Display.h"
#include "runtime/Files/Graphics_API/WinMetro/RenderStateManager.h"
#include "runtime/Files/Graphics_API/WinMetro/TexturePage.h"

using namespace host::gpu;

namespace {

void Call(void (*hook)()) {
  if (hook) hook();
}

void ReleaseSwapChain() {
  Release(g_Display.backBufferView);
  Release(g_Display.backBuffer);
  Release(g_Display.swapChain);
  g_Display.backBufferView = nullptr;
  g_Display.backBuffer = nullptr;
  g_Display.swapChain = nullptr;
}

void ReleaseDeviceAndContext() {
  Release(g_Display.context);
  Release(g_Display.device);
  g_Display.context = nullptr;
  g_Display.device = nullptr;
}

// The display mode the window asked for goes with the window: the next start (a restart in the
// same process) creates its window as a first start does, windowed and with no reset pending.
void ForgetDisplayMode() {
  const DisplayState first;
  g_Display.fullscreenRequested = first.fullscreenRequested;
  g_Display.fullscreenApplied = first.fullscreenApplied;
  g_Display.fullscreenIndicator = first.fullscreenIndicator;
  g_Display.modeSwitching = first.modeSwitching;
  g_Display.windowShown = first.windowShown;
  g_Display.windowedWidth = first.windowedWidth;
  g_Display.windowedHeight = first.windowedHeight;
  g_Display.savedClientWidth = first.savedClientWidth;
  g_Display.savedClientHeight = first.savedClientHeight;
  g_Display.startupWindowedWidth = first.startupWindowedWidth;
  g_Display.startupWindowedHeight = first.startupWindowedHeight;
  g_DisplayResetCountdown = 0;
}

void CreateDeviceObjects() {
  GR_D3D_CreateFrameTargets();
  Call(g_GraphicsHooks.initVertexDevice);
  Call(g_GraphicsHooks.createShaderDevice);
  FixedDraw_Init();
  GR_D3D_ProgramsMade();
  Call(g_GraphicsHooks.markDeviceLayerDirty);
}

}  // namespace

void GR_D3D_Release() {
  if (g_Display.whiteTextureIndex >= 0 && g_GraphicsHooks.freeTexture)
    g_GraphicsHooks.freeTexture(g_Display.whiteTextureIndex);
  g_Display.whiteTextureIndex = -1;
  g_Display.whiteTextureEntry = nullptr;
  Call(g_GraphicsHooks.freeAllSurfaces);
  Call(g_GraphicsHooks.releaseScriptVertexBuffers);
  GR_D3D_Shutdown();
  ForgetDisplayMode();
  g_RenderStateManager.EmptyStack();
}

void GR_D3D_Shutdown() {
  GR_D3D_ReleaseFrameTargets();
  Call(g_GraphicsHooks.releaseVertexDevice);
  Call(g_GraphicsHooks.releaseStateObjects);
  FixedDraw_Release();
  ReleaseSwapChain();
  if (g_Display.device) {
    OMSetRenderTargets(g_Display.context, 0, nullptr, nullptr);
    GR_FlushBatch();
    Call(g_GraphicsHooks.freeAllSurfaces);
    ReleaseDeviceAndContext();
    Call(g_GraphicsHooks.releaseShaderDevice);
    TexturePage_FlushAll(true);
  }
  g_Display.sceneOpen = 0;
  g_Display.deviceReady = false;
}

void GR_D3D_RecoverLostDevice() {
  ReleaseSwapChain();
  if (g_Display.context) {
    OMSetRenderTargets(g_Display.context, 0, nullptr, nullptr);
    Flush(g_Display.context);
  }
  Call(g_GraphicsHooks.freeAllSurfaces);
  ReleaseDeviceAndContext();
  GR_D3D_ReleaseFrameTargets();
  Call(g_GraphicsHooks.releaseVertexDevice);
  Call(g_GraphicsHooks.releaseShaderDevice);
  FixedDraw_Release();
  TexturePage_FlushAll(true);
  Call(g_GraphicsHooks.releaseStateObjects);
  g_Display.deviceReady = false;
  g_Display.sceneOpen = 0;
  if (!GR_D3D_CreateDevice()) return;
  GR_D3D_CreateSwapChain();
  CreateDeviceObjects();
  g_Display.deviceReady = true;
  // The new context starts without a viewport of its own.
  GR_SetViewport(g_Display.viewportX, g_Display.viewportY, g_Display.viewportWidth,
                 g_Display.viewportHeight);
}
