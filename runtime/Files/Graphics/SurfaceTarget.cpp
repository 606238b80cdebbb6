// The render-target stack: binding a surface as a draw target and restoring what was bound.
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Graphics/Camera.h"
#include "runtime/Files/Graphics/Surface.h"
#include "runtime/Files/Graphics_API/WinMetro/GraphicsHooks.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Display.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Functions.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureAccess.h"
#include "runtime/Files/Graphics_API/WinMetro/TexturePage.h"
#include "runtime/Files/Runner/DataFileHeader.h"

namespace {

// Redirects drawing into surfaces and brings back what was bound before. Setting slot 0 saves the
// viewport, the view, the culling flag and all four slots as one stack entry, then aims the device
// and the view at the surface; Surface_ResetTarget puts the top entry back. Slots 1 to 3 push
// nothing, so their bindings last until a pop restores the saved slots. g_Slots holds the current
// bindings and g_Depth the number of saved entries. LayoutGeneration2 decides whether the view is
// set through the default camera or straight through GR_SetView.
constexpr int32_t kStackSize = 17;

// The state as it was before a push. The two matrices are filled only when camera is true, so read
// them only then.
struct SurfaceTargetEntry {
  int32_t viewportX, viewportY, viewportWidth, viewportHeight;
  float viewX, viewY, viewWidth, viewHeight, viewAngle;
  Matrix4 view, projection;
  bool cullingOff;
  bool camera;  // a camera was active: the pop restores through it
  int32_t slots[4];
};

SurfaceTargetEntry g_Stack[kStackSize];
int32_t g_Depth = 0;
// The surface ids bound now, -1 for a slot without a surface.
int32_t g_Slots[4] = {-1, -1, -1, -1};

// Points the room draw pass's default camera at a rectangle and makes it the active camera.
void AimDefaultCamera(float x, float y, float width, float height, float angle) {
  CCamera* camera = g_CameraManager.GetCamera(g_DefaultCameraId);
  if (camera == nullptr) return;
  camera->SetViewX(x);
  camera->SetViewY(y);
  camera->SetViewWidth(width);
  camera->SetViewHeight(height);
  camera->SetViewAngle(angle);
  camera->Rebuild();
  g_CameraManager.SetActive(g_DefaultCameraId);
  camera->Apply();
}

// Writes without a bounds check: the caller makes sure that g_Depth is below kStackSize.
void PushEntry() {
  SurfaceTargetEntry& e = g_Stack[g_Depth++];
  e.viewportX = g_Display.viewportX;
  e.viewportY = g_Display.viewportY;
  e.viewportWidth = g_Display.viewportWidth;
  e.viewportHeight = g_Display.viewportHeight;
  const CCamera* camera = LayoutGeneration2 ? g_CameraManager.GetActive() : nullptr;
  e.camera = camera != nullptr;
  if (camera != nullptr) {
    e.viewX = camera->GetViewX();
    e.viewY = camera->GetViewY();
    e.viewWidth = camera->GetViewWidth();
    e.viewHeight = camera->GetViewHeight();
    e.viewAngle = camera->GetViewAngle();
    // The matrices are kept beside the rectangle because SetMatrices can give a camera matrices
    // that its rectangle and angle would not reproduce.
    e.view = camera->GetViewMatrix();
    e.projection = camera->GetProjectionMatrix();
  } else {
    e.viewX = g_Display.viewX;
    e.viewY = g_Display.viewY;
    e.viewWidth = g_Display.viewWidth;
    e.viewHeight = g_Display.viewHeight;
    e.viewAngle = g_Display.viewAngle;
  }
  e.cullingOff = g_CullingOff;
  for (int32_t i = 0; i < 4; ++i) e.slots[i] = g_Slots[i];
}

}  // namespace

int32_t Surface_GetTarget() { return g_Slots[0]; }

int32_t Surface_GetTargetExt(int32_t slot) { return slot >= 0 && slot < 4 ? g_Slots[slot] : -1; }

int32_t Surface_StackDepth() { return g_Depth; }

bool Surface_IsOnTargetStack(int32_t id) {
  for (int32_t slot : g_Slots) {
    if (slot == id) return true;
  }
  // Surfaces in saved entries are not bound now but will be again after a pop, so they count as in
  // use.
  for (int32_t i = 0; i < g_Depth; ++i) {
    for (int32_t slot : g_Stack[i].slots) {
      if (slot == id) return true;
    }
  }
  return false;
}

bool Surface_SetTarget(int32_t slot, int32_t id) {
  if (slot < 0 || slot > 3) return false;
  const bool changed = id != g_Slots[slot];
  if (changed && g_Display.device == nullptr) return false;
  // Queued drawing belongs to the old target and must go out before the switch.
  if (changed) GR_FlushBatch();
  const SurfaceRecord* record = Surface_Find(id);
  if (record == nullptr) {
    Error_Report("Trying to set a surface target that does not exist.");
    return false;
  }
  TexturePage* page = Texture_GetPage(record->texture);
  if (page == nullptr) return false;
  if (g_Depth >= kStackSize) {
    Error_Report(
        "Surface stack is full - ensure surface_reset_target() is called for each "
        "surface_set_target().");
    return false;
  }
  // An extra target needs no entry of its own: every entry holds all four slots, so the next pop
  // puts this one back too.
  if (slot > 0) {
    if (!changed) return true;
    g_Slots[slot] = id;
    return GR_SetRenderTarget(slot, page);
  }
  // Setting the surface that is already bound still pushes, so that each successful set of slot 0
  // pairs with one reset. Nothing is rebound, and a pop that finds the slots equal leaves the
  // device alone as well.
  PushEntry();
  if (!changed) return true;
  if (!GR_PushTargetLevel()) {
    // The entry goes again, so every later reset still finds its own entry on top.
    --g_Depth;
    Error_Report(
        "surface stack is full - ensure surface_reset_target() is called for each "
        "surface_set_target().");
    return false;
  }
  if (!GR_SetRenderTarget(0, page)) return false;
  GR_SetViewport(0, 0, record->width, record->height);
  // The view covers the whole surface from 0, 0, one unit to a pixel.
  if (LayoutGeneration2) {
    AimDefaultCamera(0, 0, float(record->width), float(record->height), 0);
  } else {
    GR_SetView(0, 0, float(record->width), float(record->height), 0);
  }
  g_Slots[0] = id;
  return true;
}

bool Surface_ResetTarget() {
  if (g_Depth == 0) {
    Error_Report("Unbalanced surface stack. you are trying to pop a surface that has not been set.");
    return false;
  }
  // Stays readable after g_Depth drops, since a pop does not clear the entry.
  const SurfaceTargetEntry& e = g_Stack[g_Depth - 1];
  bool changed = false;
  for (int32_t i = 0; i < 4; ++i) changed |= g_Slots[i] != e.slots[i];
  if (changed) {
    // Both failures leave before g_Depth changes, so the entry stays on top and the reset can be
    // tried again.
    if (g_Display.device == nullptr) return false;
    GR_FlushBatch();
    if (!GR_PopTargetLevel()) return false;
  }
  --g_Depth;
  for (int32_t i = 0; i < 4; ++i) g_Slots[i] = e.slots[i];
  g_CullingOff = e.cullingOff;
  const bool gui = g_SurfaceHooks.drawingGui != nullptr && g_SurfaceHooks.drawingGui();
  // g_Depth is already lowered, so 0 means the last surface has gone. The hook then sets the GUI's
  // view in place of the saved one.
  if (gui && g_Depth == 0) {
    if (g_SurfaceHooks.restoreGuiView != nullptr) g_SurfaceHooks.restoreGuiView();
    return true;
  }
  // With equal slots the set did not touch the viewport or the view, so there is nothing to put
  // back.
  if (!changed) return true;
  GR_SetViewport(e.viewportX, e.viewportY, e.viewportWidth, e.viewportHeight);
  if (e.camera) {
    AimDefaultCamera(e.viewX, e.viewY, e.viewWidth, e.viewHeight, e.viewAngle);
    if (CCamera* camera = g_CameraManager.GetActive()) {
      // Has to follow AimDefaultCamera, whose Rebuild works from the rectangle; the saved matrices
      // then replace its result.
      camera->SetMatrices(e.view.m, e.projection.m);
      camera->Apply();
    }
  } else {
    // Drawing outside the room's cameras (no camera was active): the fixed view again.
    if (LayoutGeneration2) g_CameraManager.SetActive(-1);
    GR_SetView(e.viewX, e.viewY, e.viewWidth, e.viewHeight, e.viewAngle);
  }
  return true;
}
