// Clearing the targets of the current render-target level: with the device's clears when the
// viewport covers the whole target, otherwise by drawing a quad over the viewport, so that
// pixels outside it are kept.
#include "host/gpu/GpuContext.h"
#include "runtime/Files/Graphics_API/WinMetro/FixedDraw.h"
#include "runtime/Files/Graphics_API/WinMetro/GraphicsHooks.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Display.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Functions.h"
#include "runtime/Files/Graphics_API/WinMetro/TexturePage.h"

using namespace host::gpu;

namespace {

constexpr int kClearColour = 1;
constexpr int kClearDepthStencil = 2;

void DrawClear(TexturePage* const* targets, int count, uint32_t colour, float depth, int flags) {
  Matrix4 saved[3] = {g_Transforms[kTransformWorld], g_Transforms[kTransformView],
                      g_Transforms[kTransformProjection]};
  const Matrix4 identity = Matrix_Identity();
  GR_SetMatrices(&identity, &identity, &identity);
  if (g_GraphicsHooks.saveDeviceLayer) g_GraphicsHooks.saveDeviceLayer();
  FixedDrawState state;
  state.colourWriteMask = (flags & kClearColour) ? 0xF : 0;
  state.depthAlways = (flags & kClearDepthStencil) != 0;
  bool several = count > 1;
  if (several) GR_PushTargetLevel();
  if (g_GraphicsHooks.suspendShader) g_GraphicsHooks.suspendShader();
  const FixedColourVertex quad[4] = {{-1, -1, depth, colour},
                                     {-1, 1, depth, colour},
                                     {1, -1, depth, colour},
                                     {1, 1, depth, colour}};
  for (int i = 0; i < (several ? count : 1); ++i) {
    if (several) {
      for (int slot = 1; slot < 4; ++slot)
        g_TargetLevels[g_CurrentTargetLevel].colour[slot] = nullptr;
      GR_SetRenderTarget(0, targets[i]);
    }
    FixedDraw_ColourStrip(quad, state);
    GR_FlushBatch();
  }
  if (several) GR_PopTargetLevel();
  GR_SetMatrices(&saved[0], &saved[1], &saved[2]);
  if (g_GraphicsHooks.restoreDeviceLayer) g_GraphicsHooks.restoreDeviceLayer();
  if (g_GraphicsHooks.resumeShader) g_GraphicsHooks.resumeShader();
}

// Whether a whole clear would find every target already as it would leave it: each colour page
// holding the colour (when colour is cleared) and the depth buffer freshly cleared (when depth
// is), so that the clear can be left out. The back buffer is never known.
bool AlreadyCleared(TexturePage* const* pages, int pageCount, const TexturePage* depthPage,
                    bool depthBound, uint32_t colour, int flags) {
  if (pageCount == 0) return false;
  if (flags & kClearColour) {
    for (int i = 0; i < pageCount; ++i) {
      uint32_t held = 0;
      if (!TexturePage_SolidColour(pages[i], &held) || held != colour) return false;
    }
  }
  return !(flags & kClearDepthStencil) || !depthBound || (depthPage->device->flags & kDeviceDepthCleared);
}

}  // namespace

bool GR_D3D_Clear(uint32_t colour, float depth, int, int flags) {
  if (!g_Display.device || flags == 0) return false;
  const RenderTargetLevel& level = g_TargetLevels[g_CurrentTargetLevel];
  TexturePage* pages[4] = {};
  RenderTargetView* views[4] = {};
  int pageCount = 0;
  for (TexturePage* page : level.colour) {
    if (!page) continue;
    TexturePage_EnsureDevice(page, false, -1, nullptr, 0, 0);
    if (!page->device || !page->device->targetView) continue;
    pages[pageCount] = page;
    views[pageCount++] = page->device->targetView;
  }
  DepthStencilView* depthView = nullptr;
  if (level.depth) {
    TexturePage_EnsureDevice(level.depth, false, -1, nullptr, 0, 0);
    if (level.depth->device) depthView = level.depth->device->depthView;
  }
  // Without a page of our own the back buffer is the one target, at the window's size.
  int viewCount = pageCount;
  int targetWidth = g_Display.windowWidth, targetHeight = g_Display.windowHeight;
  if (pageCount == 0) {
    views[viewCount++] = g_Display.backBufferView;
  } else {
    targetWidth = pages[0]->width;
    targetHeight = pages[0]->height;
  }
  bool whole = g_Display.viewportX == 0 && g_Display.viewportY == 0 &&
               g_Display.viewportWidth == targetWidth && g_Display.viewportHeight == targetHeight;
  if (whole && AlreadyCleared(pages, pageCount, level.depth, depthView != nullptr, colour, flags)) {
    // Nothing has touched the targets since the same clear: a frame that draws nothing clears
    // nothing.
  } else if (whole) {
    if (g_GraphicsHooks.saveDeviceLayer) g_GraphicsHooks.saveDeviceLayer();
    if (flags & kClearColour) {
      const float rgba[4] = {float(colour & 0xFF) / 255.0f, float((colour >> 8) & 0xFF) / 255.0f,
                             float((colour >> 16) & 0xFF) / 255.0f, float(colour >> 24) / 255.0f};
      for (int i = 0; i < viewCount; ++i) ClearRenderTargetView(g_Display.context, views[i], rgba);
      for (int i = 0; i < pageCount; ++i) TexturePage_SetSolid(pages[i], colour);
    }
    if ((flags & kClearDepthStencil) && depthView) {
      ClearDepthStencilView(g_Display.context, depthView, kClearDepth | kClearStencil, 1.0f, 0);
      level.depth->device->flags |= kDeviceDepthCleared;
    }
    if (g_GraphicsHooks.restoreDeviceLayer) g_GraphicsHooks.restoreDeviceLayer();
  } else {
    DrawClear(pages, pageCount, colour, depth, flags);
  }
  g_LastClearColour = colour;
  ++g_ClearCount;
  return true;
}
