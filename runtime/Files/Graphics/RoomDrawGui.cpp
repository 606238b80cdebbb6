// The GUI transform: GUI coordinates onto the window, centred on the application surface's
// rectangle (or from the window's top-left corner in full-window mode), its inverse for the mouse
// queries, and the GUI clip rectangle.
#include <cmath>

#include "runtime/Files/Graphics/RoomDraw.h"
#include "runtime/Files/Graphics/RoomDrawState.h"
#include "runtime/Files/Graphics/Surface.h"
#include "runtime/Files/Graphics/WindowViews.h"
#include "runtime/Files/Graphics_API/Matrix.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Display.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Functions.h"

namespace {

// The GUI size: the settings, else the application surface's size when it exists, else the window's.
void GuiSize(int32_t windowWidth, int32_t windowHeight, int32_t* width, int32_t* height) {
  // Each axis falls back on its own: a negative setting takes the surface or window size, while a
  // setting of 0 is kept and later gives a scale of 1.
  const bool surface = Surface_Exists(g_RoomDraw.appSurfaceId);
  int32_t aw = windowWidth, ah = windowHeight;
  if (surface) Surface_GetAppSurfaceSize(&aw, &ah);
  *width = g_RoomDraw.guiWidth >= 0 ? g_RoomDraw.guiWidth : aw;
  *height = g_RoomDraw.guiHeight >= 0 ? g_RoomDraw.guiHeight : ah;
}

// Sets the view matrix and clip only, so the viewport and projection must already suit the GUI.
void ApplyGuiView() {
  Matrix4 view, inverse;
  float sx, sy, ox, oy;
  GUI_BuildTransform(&view, &inverse, &sx, &sy, &ox, &oy);
  GR_SetMatrix(kTransformView, view);
  int32_t w = 0, h = 0;
  Window_GetBackBufferSize(&w, &h);
  const GuiTransform t = GUI_ComputeTransform(w, h);
  // GuiPass hands viewClip to the GUI events as their rectangle, so it must hold the same values
  // as the display's clip.
  for (int i = 0; i < 4; ++i) g_RoomDraw.viewClip[i] = t.clip[i];
  g_Display.clipLeft = t.clip[0];
  g_Display.clipTop = t.clip[1];
  g_Display.clipRight = t.clip[2];
  g_Display.clipBottom = t.clip[3];
}

}  // namespace

// Offsets are measured from the window's centre, where the GUI projection has its origin. With a
// 1280 wide window, a 960 wide surface rectangle and a GUI width of 480, scaleX is 2 and offsetX
// is -480.
GuiTransform GUI_ComputeTransform(int32_t W, int32_t H) {
  GuiTransform t{};
  if (g_RoomDraw.guiMaximised) {
    // An odd size is rounded down to keep the offset whole: a width of 801 gives -400.
    t.offsetX = -std::floor(W / 2.0f);
    t.offsetY = -std::floor(H / 2.0f);
    if (g_RoomDraw.guiOffsetX != GUI_OFFSET_NOT_GIVEN) t.offsetX += g_RoomDraw.guiOffsetX;
    if (g_RoomDraw.guiOffsetY != GUI_OFFSET_NOT_GIVEN) t.offsetY += g_RoomDraw.guiOffsetY;
    t.scaleX = g_RoomDraw.guiScaleX;
    t.scaleY = g_RoomDraw.guiScaleY;
  } else {
    int32_t gw = 0, gh = 0;
    GuiSize(W, H, &gw, &gh);
    int32_t x1, y1, x2, y2;
    Window_GetAppSurfaceRect(&x1, &y1, &x2, &y2);
    const float rw = float(x2 - x1), rh = float(y2 - y1);
    t.scaleX = gw > 0 ? rw / float(gw) : 1.0f;
    t.scaleY = gh > 0 ? rh / float(gh) : 1.0f;
    t.offsetX = -rw / 2;
    t.offsetY = -rh / 2;
  }
  // A zero scale would divide by zero in the clip below and in the inverse matrix.
  if (t.scaleX == 0) t.scaleX = 1;
  if (t.scaleY == 0) t.scaleY = 1;
  // The window's edges taken back into GUI coordinates and rounded outwards, so partly visible
  // units stay inside. In the 1280 example the clip runs from -80 to 560, taking in the bars
  // beside the surface.
  t.clip[0] = std::floor((-W / 2.0f - t.offsetX) / t.scaleX);
  t.clip[1] = std::floor((-H / 2.0f - t.offsetY) / t.scaleY);
  t.clip[2] = std::ceil((W / 2.0f - t.offsetX) / t.scaleX);
  t.clip[3] = std::ceil((H / 2.0f - t.offsetY) / t.scaleY);
  return t;
}

void GUI_BuildTransform(Matrix4* view, Matrix4* inverse, float* scaleX, float* scaleY, float* offsetX,
                        float* offsetY) {
  int32_t W = 0, H = 0;
  Window_GetBackBufferSize(&W, &H);
  const GuiTransform t = GUI_ComputeTransform(W, H);
  *view = Matrix_Identity();
  view->m[0] = t.scaleX;
  view->m[5] = t.scaleY;
  view->m[12] = t.offsetX;
  view->m[13] = t.offsetY;
  // Puts GUI depth 0 about midway between the near and far planes, 1 and 32000, set in
  // GUI_RestoreTransform.
  view->m[14] = 16000.0f;
  // Window pixel (px, py) -> ((px - W/2 - ox) / sx, (py - H/2 - oy) / sy), row-vector form.
  *inverse = Matrix_Identity();
  inverse->m[0] = 1.0f / t.scaleX;
  inverse->m[5] = 1.0f / t.scaleY;
  // With the same example this is -80, so window pixel 160, the surface rectangle's left edge,
  // maps to 160 / 2 - 80 = 0.
  inverse->m[12] = (-W / 2.0f - t.offsetX) / t.scaleX;
  inverse->m[13] = (-H / 2.0f - t.offsetY) / t.scaleY;
  // Every call also updates the stored inverse that the virtual keys read through their hook,
  // whatever the caller does with its own copy.
  for (int i = 0; i < 16; ++i) g_RoomDraw.guiInverse[i] = inverse->m[i];
  *scaleX = t.scaleX;
  *scaleY = t.scaleY;
  *offsetX = t.offsetX;
  *offsetY = t.offsetY;
}

void GUI_RefreshTransform() { ApplyGuiView(); }

void GUI_RestoreTransform() {
  int32_t W = 0, H = 0;
  Window_GetBackBufferSize(&W, &H);
  GR_SetViewport(0, 0, W, H);
  Matrix4 projection;
  // One unit is one window pixel, and the negative height makes y grow downwards.
  Matrix_BuildOrtho(&projection, float(W), -float(H), 1.0f, 32000.0f);
  GR_SetMatrix(kTransformProjection, projection);
  ApplyGuiView();
}
