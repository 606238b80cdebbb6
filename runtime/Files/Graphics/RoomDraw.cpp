// The per-frame room draw: application-surface upkeep, Pre-Draw, each visible view onto the
// application surface (or the whole room when views are off), Post-Draw, the surface stretched
// into the window, then the GUI events under the GUI transform and the cursor sprite.
#include "runtime/Files/Graphics/RoomDraw.h"

#include <cstring>

#include "host/gpu/GpuContext.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Graphics/Camera.h"
#include "runtime/Files/Graphics/DrawShapes.h"
#include "runtime/Files/Graphics/Graphics_Window.h"
#include "runtime/Files/Graphics/LayerDraw.h"
#include "runtime/Files/Graphics/RoomDrawState.h"
#include "runtime/Files/Graphics/Surface.h"
#include "runtime/Files/Graphics/WindowViews.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Display.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Functions.h"
#include "runtime/Files/Graphics_API/WinMetro/RenderStateManager.h"
#include "runtime/Files/Graphics_API/WinMetro/ShaderM.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureAccess.h"
#include "runtime/Files/Graphics_API/WinMetro/TexturePage.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexBuilder.h"
#include "runtime/Files/Object/Event.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Files/Room/Room_Main.h"
#include "runtime/Files/Run/RunGlobals.h"
#include "runtime/Files/Runner/DataFileHeader.h"
#include "runtime/Files/Shell/ShellServices.h"
#include "runtime/Files/Sprite/Sprite.h"
#include "runtime/Files/Variable/VariableSeams.h"
#include "runtime/Files/Variable/Variable_BuiltIn.h"

namespace {

constexpr int32_t kNoSurface = int32_t(0xFEEEDEADu);

struct WindowSize {
  int32_t w = 0, h = 0;
};

WindowSize Window() {
  WindowSize size;
  Window_GetBackBufferSize(&size.w, &size.h);
  return size;
}

void ClearToWindowColour() { Draw_Clear(Window_GetColour()); }

void CurrentClip(float rect[4]) {
  rect[0] = g_Display.clipLeft;
  rect[1] = g_Display.clipTop;
  rect[2] = g_Display.clipRight;
  rect[3] = g_Display.clipBottom;
}

void SetFlatView(float x, float y, float w, float h) {
  if (LayoutGeneration2) {
    DefaultCamera_SetView(x, y, w, h, 0);
  } else {
    GR_SetView(x, y, w, h, 0);
  }
}

// Creates, resizes or frees the application surface as the switches ask, then latches in-use.
void KeepAppSurface(const WindowSize& window) {
  RoomDrawState& s = g_RoomDraw;
  if (s.appSurfaceEnabled) {
    if (!s.appSurfaceInUse && s.savedWidth > 0) Surface_SetAppSurfaceSize(s.savedWidth, s.savedHeight);
    if (s.appSurfaceId < 0 || !Surface_Exists(s.appSurfaceId)) {
      int32_t w = 0, h = 0;
      Surface_GetAppSurfaceSize(&w, &h);
      s.appSurfaceId = kNoSurface;
      const int32_t id = Surface_Create(w, h, -1);
      if (id >= 0) {
        s.appSurfaceId = id;
        Surface_SetAppSurfaceSize(w, h);
      }
    }
    if (s.pendingResize) {
      s.pendingResize = false;
      if (Surface_Exists(s.appSurfaceId)) Surface_Resize(s.appSurfaceId, s.pendingWidth, s.pendingHeight);
      Surface_SetAppSurfaceSize(s.pendingWidth, s.pendingHeight);
    }
  } else {
    Surface_SetAppSurfaceSize(window.w, window.h);
    if (Surface_Exists(s.appSurfaceId)) Surface_Free(s.appSurfaceId, true);
    s.appSurfaceId = kNoSurface;
  }
  s.appSurfaceInUse = s.appSurfaceEnabled;
  g_ViewRecords.appSurfaceEnabled = s.appSurfaceEnabled;
  g_ViewRecords.appSurfaceInUse = s.appSurfaceInUse;
}

void DrawView(RoomView* view) {
  RoomDrawState& s = g_RoomDraw;
  const float scaleX = s.portScaleX, scaleY = s.portScaleY;
  CCamera* camera = LayoutGeneration2 ? g_CameraManager.GetCamera(view->cameraId) : nullptr;
  s.viewHasTarget = false;
  if (view->surfaceId != -1 && Surface_Exists(view->surfaceId)) {
    VertexBuilder_Flush();
    if (LayoutGeneration2) g_CameraManager.SetActive(view->cameraId);
    if (Surface_SetTarget(0, view->surfaceId)) {
      s.viewHasTarget = true;
      GR_SetViewport(0, 0, Surface_GetWidth(view->surfaceId), Surface_GetHeight(view->surfaceId));
    }
  }
  if (!s.viewHasTarget) {
    GR_SetViewport(int32_t(float(view->portX) * scaleX), int32_t(float(view->portY) * scaleY),
                   int32_t(float(view->portWidth) * scaleX), int32_t(float(view->portHeight) * scaleY));
  }
  if (LayoutGeneration2) {
    g_CameraManager.SetActive(view->cameraId);
    if (camera != nullptr) {
      camera->RunBeginScript();
      camera->Apply();
    }
  } else {
    GR_SetView(view->viewX, view->viewY, view->viewWidth, view->viewHeight, view->angle);
  }
  float rect[4];
  CurrentClip(rect);
  DrawTheRoom(rect);
  if (LayoutGeneration2) {
    g_CameraManager.SetActive(view->cameraId);
    if (camera != nullptr) camera->RunEndScript();
    g_CameraManager.SetActive(-1);
  }
  if (s.viewHasTarget) {
    s.viewHasTarget = false;
    Surface_ResetTarget();
  }
  s.portScaleX = scaleX;
  s.portScaleY = scaleY;
}

void DrawViews(CRoom* room) {
  RoomDrawState& s = g_RoomDraw;
  if (room->viewsEnabled) {
    if (room->clearViewBackground) ClearToWindowColour();
    // No positive port extent: no port is drawn this frame.
    bool anyExtent = false;
    for (const RoomView* view : room->views) {
      anyExtent |= view != nullptr && view->visible && view->portWidth > 0 && view->portHeight > 0;
    }
    for (int32_t i = 0; i < ROOM_VIEW_COUNT && anyExtent; ++i) {
      s.currentView = i;
      RoomView* view = room->views[i];
      if (view == nullptr || !view->visible) continue;
      DrawView(view);
    }
    s.currentView = 0;
    VertexBuilder_Flush();
    return;
  }
  s.currentView = 0;
  VertexBuilder_Flush();
  int32_t aw = 0, ah = 0;
  Surface_GetAppSurfaceSize(&aw, &ah);
  GR_SetViewport(0, 0, aw, ah);
  SetFlatView(0, 0, float(room->width), float(room->height));
  float rect[4];
  CurrentClip(rect);
  DrawTheRoom(rect);
}

void GuiPass() {
  RoomDrawState& s = g_RoomDraw;
  s.inGuiPass = true;
  GUI_RestoreTransform();
  float rect[4];
  for (int i = 0; i < 4; ++i) rect[i] = s.viewClip[i];
  Draw_PerformEvent(rect, EVENT_DRAW, EVENT_DRAW_GUI_BEGIN);
  Draw_PerformEvent(rect, EVENT_DRAW, EVENT_DRAW_GUI);
  Draw_PerformEvent(rect, EVENT_DRAW, EVENT_DRAW_GUI_END);
  s.inGuiPass = false;
}

void DrawCursor(const WindowSize& window) {
  const CSprite* sprite = Sprite_Get(g_VariableGameState.cursorSprite);
  if (sprite == nullptr) return;
  Matrix4 view = Matrix_Identity();
  view.m[12] = -window.w / 2.0f;
  view.m[13] = -window.h / 2.0f;
  view.m[14] = 16000.0f;
  GR_SetMatrix(kTransformView, view);
  const bool culling = g_CullingOff;
  g_CullingOff = true;
  sprite->Draw(float(g_FrameCounter), float(Window_MouseGetX()), float(Window_MouseGetY()), 1, 1, 0, 0xFFFFFF, 1);
  VertexBuilder_Flush();
  g_CullingOff = culling;
}

// True when the application surface will be drawn, opaque, over the whole window this frame:
// the window-colour clear before Post-Draw would then be covered whole, so it is left out.
bool AppSurfaceCoversWindow(const WindowSize& window) {
  const RoomDrawState& s = g_RoomDraw;
  if (!s.appSurfaceDrawn || !s.appSurfaceInUse || Surface_GetTexture(s.appSurfaceId) < 0) return false;
  int32_t sw = 0, sh = 0;
  Surface_GetAppSurfaceSize(&sw, &sh);
  const Letterbox box = AppSurface_Letterbox(float(sw), float(sh), float(window.w), float(window.h), RoomDraw_KeepAspect());
  return box.x <= 0 && box.y <= 0 && box.width >= float(window.w) && box.height >= float(window.h);
}

// True when drawing the application surface with the states reset would leave the target as it
// is: both hold one and the same colour in every texel, and the built-in program draws the
// texel times white, unblended, onto the one colour target. A frame that draws nothing then
// costs no full-window pass.
bool SurfaceDrawLeavesTarget(int32_t id) {
  if (ShaderM_GetCurrent() != nullptr) return false;
  const RenderTargetLevel& level = g_TargetLevels[g_CurrentTargetLevel];
  if (level.colour[1] || level.colour[2] || level.colour[3]) return false;
  uint32_t surface = 0, target = 0;
  return TexturePage_SolidColour(Texture_GetPage(Surface_GetTexture(id)), &surface) &&
         TexturePage_SolidColour(level.colour[0], &target) && surface == target;
}

// The transforms the window is drawn through after the views (the window's own flat view).
struct WindowTransforms {
  Matrix4 world, view, projection;

  static WindowTransforms Now() {
    return {g_Transforms[kTransformWorld], g_Transforms[kTransformView], g_Transforms[kTransformProjection]};
  }
  bool operator==(const WindowTransforms& o) const { return std::memcmp(this, &o, sizeof o) == 0; }
};

// True when the application surface, drawn with the states reset, will cover every pixel of the
// one colour target with all four channels: it covers the window, through the window's own view
// (no world transform, nothing changed by Post-Draw) onto a viewport of the whole target.
bool SurfaceDrawFillsTarget(const WindowSize& window, const WindowTransforms& windowView) {
  const RenderTargetLevel& level = g_TargetLevels[g_CurrentTargetLevel];
  const TexturePage* target = level.colour[0];
  if (!target || level.colour[1] || level.colour[2] || level.colour[3]) return false;
  if (target->width != window.w || target->height != window.h || !AppSurfaceCoversWindow(window)) return false;
  const WindowTransforms now = WindowTransforms::Now();
  const Matrix4 identity = Matrix_Identity();
  return ShaderM_GetCurrent() == nullptr && now == windowView &&
         std::memcmp(&now.world, &identity, sizeof identity) == 0 && g_Display.viewportX == 0 &&
         g_Display.viewportY == 0 && g_Display.viewportWidth == window.w && g_Display.viewportHeight == window.h &&
         (g_RenderStateManager.GetRenderState(kRenderStateColourWrite) & 0xF) == 0xF;
}

// The quad drawing the application surface samples the nearest texel.
bool SamplesNearest() {
  return g_RenderStateManager.GetSamplerState(0, kSamplerMagFilter) == 0 &&
         g_RenderStateManager.GetSamplerState(0, kSamplerMinFilter) == 0;
}

// A surface drawn over the whole of a target leaves there the surface's texels as they are, or
// stretched, each pixel the texel under its centre, where the nearest is sampled: the device
// copies them row by row instead of shading a quad (a full-window pass of a software
// rasteriser's pixel code). False when the draw must shade.
bool CopyAppSurfaceOverTarget(int32_t id) {
  TexturePage* from = Texture_GetPage(Surface_GetTexture(id));
  TexturePage* to = g_TargetLevels[g_CurrentTargetLevel].colour[0];
  if (!from || !to || !from->device || !to->device || from->device->multisampled || to->device->multisampled) return false;
  const host::gpu::Texture2DDesc& a = from->device->desc;
  const host::gpu::Texture2DDesc& b = to->device->desc;
  int32_t sw = 0, sh = 0;
  Surface_GetAppSurfaceSize(&sw, &sh);
  if (a.width != uint32_t(sw) || a.height != uint32_t(sh)) return false;
  const bool sameSize = a.width == b.width && a.height == b.height;
  if (!sameSize && !SamplesNearest()) return false;
  if (SurfaceDrawLeavesTarget(id)) return true;
  if (!host::gpu::CopyTextureStretched(g_Display.context, to->device->texture, from->device->texture)) return false;
  TexturePage_ContentChanged(to);
  uint32_t colour = 0;
  if (TexturePage_SolidColour(from, &colour)) TexturePage_SetSolid(to, colour);
  return true;
}

// The application surface onto the window. A surface of one colour drawn over the whole target
// leaves that colour in every texel, so the next such frame can leave its draw out.
void DrawAppSurface(const WindowSize& window, const WindowTransforms& windowView) {
  const RoomDrawState& s = g_RoomDraw;
  const bool fills = SurfaceDrawFillsTarget(window, windowView);
  VertexBuilder_Flush();
  if (fills && CopyAppSurfaceOverTarget(s.appSurfaceId)) return;
  const int64_t draws = GR_DeviceDrawCount();
  // The surface's one quad, drawn unblended over the whole target, leaves nothing of what the
  // target held: a frame recorded the same as the last is then known to draw the same picture.
  host::gpu::CoverTargetsWithNextDraw(g_Display.context, fills);
  AppSurface_DrawToWindow(s.appSurfaceId, 0, 0, float(window.w), float(window.h), RoomDraw_KeepAspect(), true);
  host::gpu::CoverTargetsWithNextDraw(g_Display.context, false);
  uint32_t colour = 0;
  // Only a draw that reached the device changed the target (one left out kept it as it was).
  if (fills && GR_DeviceDrawCount() > draws && TexturePage_SolidColour(Texture_GetPage(Surface_GetTexture(s.appSurfaceId)), &colour)) {
    TexturePage_SetSolid(g_TargetLevels[g_CurrentTargetLevel].colour[0], colour);
  }
}

}  // namespace

Letterbox AppSurface_Letterbox(float sw, float sh, float w, float h, bool keepAspect) {
  Letterbox box{0, 0, w, h};
  if (!keepAspect || sw <= 0 || sh <= 0) return box;
  const float a = sw / sh;
  if (h > w / a) {
    box.height = w / a;
    box.y = (h - w / a) / 2;
  } else if (w / a > h) {
    box.width = a * h;
    box.x = (w - a * h) / 2;
  }
  return box;
}

void AppSurface_DrawToWindow(int32_t id, float x, float y, float w, float h, bool keepAspect, bool reset) {
  VertexBuilder_Flush();
  if (Surface_GetTexture(id) < 0) return;
  if (reset && SurfaceDrawLeavesTarget(id)) return;
  if (reset) {
    g_RenderStateManager.PushState();
    g_RenderStateManager.SetRenderState(kRenderStateCullMode, 0);
    g_RenderStateManager.SetRenderState(kRenderStateDepthTest, 0);
    g_RenderStateManager.SetRenderState(kRenderStateLighting, 0);
    g_RenderStateManager.SetRenderState(kRenderStateFogEnable, 0);
    g_RenderStateManager.SetRenderState(kRenderStateBlendEnable, 0);
    g_RenderStateManager.SetRenderState(kRenderStateAlphaTest, 0);
    g_RenderStateManager.SetRenderState(kRenderStateStencilEnable, 0);
  }
  // Drawn without a depth test, the surface leaves the target's depth buffer out of its draw: a
  // target without one is filled on a far faster path by a software rasteriser.
  const bool withoutDepth = reset && GR_PushTargetLevel();
  if (withoutDepth) {
    g_TargetLevels[g_CurrentTargetLevel].depth = nullptr;
    GR_BindRenderTargets();
  }
  int32_t sw = 0, sh = 0;
  Surface_GetAppSurfaceSize(&sw, &sh);
  const Letterbox box = AppSurface_Letterbox(float(sw), float(sh), w, h, keepAspect);
  Surface_DrawStretched(id, x + box.x, y + box.y, box.width, box.height, 0xFFFFFF, 1);
  VertexBuilder_Flush();
  if (withoutDepth) GR_PopTargetLevel();
  if (reset) g_RenderStateManager.PopState();
}

void DrawRoom() {
  RoomDrawState& s = g_RoomDraw;
  CRoom* room = Run_CurrentRoom;
  if (room == nullptr || g_Display.device == nullptr) return;
  const WindowSize window = Window();
  KeepAppSurface(window);
  GR_SetViewport(0, 0, window.w, window.h);
  SetFlatView(0, 0, float(window.w), float(window.h));
  s.portScaleX = s.portScaleY = 1;

  const float full[4] = {0, 0, float(window.w), float(window.h)};
  const bool cleared = Draw_PerformEventWithClear(full, EVENT_DRAW, EVENT_DRAW_PRE, room->clearDisplayBuffer);
  bool clearLater = false;
  if (room->clearDisplayBuffer && !cleared) {
    if (s.appSurfaceInUse) {
      clearLater = true;
    } else {
      ClearToWindowColour();
    }
  }
  const bool onSurface = s.appSurfaceInUse && Surface_SetTarget(0, s.appSurfaceId);
  Room_UpdateViews();
  if (room->layers.count == 0) room->SortTiles();
  s.viewHasTarget = false;
  DrawViews(room);
  if (onSurface) Surface_ResetTarget();

  GR_SetViewport(0, 0, window.w, window.h);
  GR_SetView(0, 0, float(window.w), float(window.h), 0);
  if (LayoutGeneration2) g_CameraManager.SetActive(-1);
  const WindowTransforms windowView = WindowTransforms::Now();
  const float scaleX = s.portScaleX, scaleY = s.portScaleY;
  s.portScaleX = s.portScaleY = 1;
  if (clearLater && !AppSurfaceCoversWindow(window)) ClearToWindowColour();
  Draw_PerformEvent(full, EVENT_DRAW, EVENT_DRAW_POST);

  if (Surface_StackDepth() != 0) {
    Error_Report("Unbalanced surface stack. You MUST use surface_reset_target() for each set.");
    s.currentView = 0;
    return;
  }
  s.portScaleX = scaleX;
  s.portScaleY = scaleY;
  if (LayoutGeneration2) Depth_SetCurrent(0);
  if (s.appSurfaceDrawn && s.appSurfaceInUse) DrawAppSurface(window, windowView);
  GuiPass();
  DrawCursor(window);
  s.currentView = 0;
}
