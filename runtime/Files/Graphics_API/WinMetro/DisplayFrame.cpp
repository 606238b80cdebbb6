// One frame on the display: the scene around the room drawing, and presenting it: the frame
// target is shown in the window (from itself, or copied onto the back buffer), paced by the
// vertical blank.
#include "host/HostClock.h"
#include "host/gpu/GpuContext.h"
#include "host/gpu/GpuDevice.h"
#include "host/gpu/GpuSwapChain.h"
#include "host/window/HostWindow.h"
#include "runtime/Files/Graphics_API/WinMetro/FixedDraw.h"
#include "runtime/Files/Graphics_API/WinMetro/FrameTiming.h"
#include "runtime/Files/Graphics_API/WinMetro/GraphicsHooks.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Display.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Functions.h"
#include "runtime/Files/Graphics_API/WinMetro/TexturePage.h"
#include "runtime/Files/Graphics_API/WinMetro/VsyncPacing.h"
#include "runtime/Files/Shell/GameWindow.h"
#include "runtime/Platform/MessagePump.h"
#include "runtime/Platform/ProfilerSections.h"

using namespace host::gpu;

namespace {

constexpr uint32_t kFlagShowOnce = 0x4000;
constexpr int kRenderStateBlendEnable = 12;

void Call(void (*hook)()) {
  if (hook) hook();
}

void SetBlending(bool on) {
  if (g_GraphicsHooks.setRenderState)
    g_GraphicsHooks.setRenderState(kRenderStateBlendEnable, on ? 1 : 0);
}

void ShowWindowOnFirstPresent() {
  if (g_Display.windowShown) return;
  g_Display.windowShown = true;
  host::ShowWindow(g_Display.window);
  int rounds = (g_Display.flags & kFlagShowOnce) ? 1 : 10;
  for (int i = 0; i < rounds; ++i) ProcessMessages();
}

// The sync interval of this present; runs the engine's pacing when it paces by vertical blank.
uint32_t ChooseSyncInterval() {
  if (g_SleepTimingForced || g_VSyncTimingUnusable) return g_Display.vsync ? 1 : 0;
  int64_t start = g_PacingPlatform.now();
  bool notWaited = GR_D3D_VsyncPacing();
  g_Display.pacingWait = g_PacingPlatform.now() - start;
  if (!notWaited) return 1;
  return g_VSyncInterval > 0 ? 1 : 0;
}

void HandlePresentResult(HRESULT hr) {
  if (hr == DXGI_ERROR_DEVICE_REMOVED || hr == DXGI_ERROR_DEVICE_RESET) {
    GR_D3D_RecoverLostDevice();
  } else if (hr == DXGI_ERROR_INVALID_CALL) {
    if (!g_GameWindow.hasFocus) return;
    GR_D3D_CreateSwapChain();
    GR_D3D_RecreateFrameTarget();
    host::SleepMicros(1000000);
  } else {
    GR_CHECK(hr, "Present");
  }
}

}  // namespace

bool GR_D3D_StartFrame() {
  if (!g_Display.device) return false;
  ProfilerMarkerScope profile(PROFILER_START_FRAME);
  GR_D3D_BeginScene();
  return true;
}

void GR_D3D_BeginScene() {
  g_Display.inPresent = false;
  if (g_Display.sceneOpen || !g_Display.device) return;
  ++g_Display.frameCount;
  // The frame's drawing is recorded, and left out at its end when it equals the last frame's.
  BeginFrameRecord(g_Display.context);
  Call(g_GraphicsHooks.frameReset);
  GR_BindBlankToAllStages();
  g_Display.frameParity = !g_Display.frameParity;
  GR_SetRenderTarget(0, g_Display.frameTarget);
  g_Display.sceneOpen = 1;
  Call(g_GraphicsHooks.overlayBeginFrame);
}

void GR_D3D_DropUnseenFrames() {
  if (g_Display.context) DropWaitingFrames(g_Display.context);
}

void GR_D3D_EndScene() {
  if (!g_Display.sceneOpen) return;
  Call(g_GraphicsHooks.overlayDraw);
  GR_FlushBatch();
  Call(g_GraphicsHooks.closeBatchStatistics);
  EndFrameRecord(g_Display.context);
  g_Display.sceneOpen = 0;
}

namespace {

// The frame target's texture when the back buffer could take it whole by a copy (single-sampled,
// of the back buffer's size); else null, and only the quad can draw it there.
Texture2D* FrameTargetFittingBackBuffer() {
  const TexturePage* frame = g_Display.frameTarget;
  if (!frame || !frame->device || frame->device->multisampled || !g_Display.backBuffer) return nullptr;
  Texture2DDesc back{};
  GetDesc(g_Display.backBuffer, &back);
  if (back.width != frame->device->desc.width || back.height != frame->device->desc.height) return nullptr;
  return frame->device->texture;
}

// The frame target copied onto a back buffer of its own size, row by row by the device: the same
// picture as the quad, without a full-window pass of pixel shading. False when only the quad can.
bool CopyFrameTargetOntoBackBuffer() {
  Texture2D* frame = FrameTargetFittingBackBuffer();
  if (!frame) return false;
  CopyWholeTexture(g_Display.context, g_Display.backBuffer, frame);
  return true;
}

}  // namespace

// Copies the frame target onto the back buffer: a copy where the sizes match, else one
// full-window quad.
void GR_D3D_BlitFrameTarget() {
  if (CopyFrameTargetOntoBackBuffer()) return;
  GR_PushTargetLevel();
  for (int slot = 3; slot >= 0; --slot) g_TargetLevels[g_CurrentTargetLevel].colour[slot] = nullptr;
  g_TargetLevels[g_CurrentTargetLevel].depth = nullptr;
  GR_BindRenderTargets();
  Matrix4 saved[3] = {g_Transforms[kTransformWorld], g_Transforms[kTransformView],
                      g_Transforms[kTransformProjection]};
  const Matrix4 identity = Matrix_Identity();
  GR_SetMatrices(&identity, &identity, &identity);
  SetBlending(false);
  Call(g_GraphicsHooks.saveDeviceLayer);
  Texture2DDesc back{};
  if (g_Display.backBuffer) GetDesc(g_Display.backBuffer, &back);
  RSSetViewport(g_Display.context, {0, 0, float(back.width), float(back.height), 0, 1});
  RSSetScissorRect(g_Display.context, {0, 0, int32_t(back.width), int32_t(back.height)});
  const FixedTexturedVertex quad[4] = {{0, 1, 0xFFFFFFFF, -1, -1, 0},
                                       {0, 0, 0xFFFFFFFF, -1, 1, 0},
                                       {1, 1, 0xFFFFFFFF, 1, -1, 0},
                                       {1, 0, 0xFFFFFFFF, 1, 1, 0}};
  FixedDraw_TexturedStrip(g_Display.frameTarget, quad, FixedDrawState{});
  GR_FlushBatch();
  GR_SetMatrices(&saved[0], &saved[1], &saved[2]);
  Call(g_GraphicsHooks.restoreDeviceLayer);
  SetBlending(true);
  GR_SetViewport(0, 0, g_Display.windowWidth, g_Display.windowHeight);
  GR_PopTargetLevel();
}

// Off-screen nothing shows the back buffer: the frame target is the finished picture (what
// read-backs and screen saves take), so the full-frame copy is left out.
namespace {
bool PresentsToWindow() { return g_Display.device && IsWindowedDevice(g_Display.device); }

// The frame target's picture as last drawn onto the back buffer, and the back buffer after it.
ContentVersion g_BlitFrom, g_BlitInto;

ContentVersion FramePicture() {
  const TexturePage* frame = g_Display.frameTarget;
  if (!frame || !frame->device) return {};
  return ContentVersionOf(frame->device->multisampled ? frame->device->multisampled
                                                      : frame->device->texture);
}

// Draws the frame target onto the back buffer unless the back buffer holds that picture already
// (a frame that drew nothing new): the present then finds nothing changed to show.
void BlitChangedFrameTarget() {
  const ContentVersion from = FramePicture();
  if (from.serial != 0 && from == g_BlitFrom && ContentVersionOf(g_Display.backBuffer) == g_BlitInto)
    return;
  GR_D3D_BlitFrameTarget();
  g_BlitFrom = from;
  g_BlitInto = ContentVersionOf(g_Display.backBuffer);
}
}  // namespace

// In a window a frame target that fits the back buffer is shown straight from itself: the swap
// chain's own pass to the window takes it, with no copy onto the back buffer before it. Else it is
// drawn onto the back buffer, which is shown.
void GR_D3D_PresentFrame() {
  g_Display.inPresent = true;
  ShowWindowOnFirstPresent();
  Texture2D* picture = PresentsToWindow() ? FrameTargetFittingBackBuffer() : nullptr;
  if (PresentsToWindow() && !picture) BlitChangedFrameTarget();
  g_Display.pacingWait = 0;
  if (g_DisplayResetCountdown != 1 && g_Display.swapChain) {
    uint32_t interval = ChooseSyncInterval();
    HandlePresentResult(picture ? PresentTexture(g_Display.swapChain, picture, interval)
                                : Present(g_Display.swapChain, interval, 0));
  }
  GR_D3D_TrackRefreshRate();
}

bool GR_D3D_Present(bool show) {
  if (!g_Display.device) return false;
  ProfilerMarkerScope profile(PROFILER_END_FRAME);
  GR_D3D_EndScene();
  TexturePage_ReleaseFlushed();
  if (show) {
    int64_t start = g_PacingPlatform.now();
    GR_D3D_PresentFrame();
    g_Display.presentDuration = g_PacingPlatform.now() - start - g_Display.pacingWait;
  } else {
    GR_D3D_VsyncPacing();
    g_Display.presentDuration = 0;
  }
  g_Pacing.lastPresentDuration = g_Display.presentDuration;
  return true;
}

void GR_D3D_ResetFrameState() {
  Call(g_GraphicsHooks.resetDeviceLayer);
  SetBlending(true);
  GR_SetTextureStage(0, nullptr, true);
  if (g_GraphicsHooks.setInterpolationAll)
    g_GraphicsHooks.setInterpolationAll(g_Display.linearFiltering);
  GR_FlushBatch();
  Call(g_GraphicsHooks.applyAllRenderStates);
}
