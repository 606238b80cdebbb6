// The view work of the room draw before anything is drawn: cameras follow their targets (or
// legacy views follow their object inside the borders at the views' speeds), every visible view
// is published for the window's point conversions, and the port scale maps the views' ports onto
// the application surface. Also the window size a room asks for.
#include <cmath>

#include "runtime/Files/Graphics/Camera.h"
#include "runtime/Files/Graphics/RoomDraw.h"
#include "runtime/Files/Graphics/RoomDrawState.h"
#include "runtime/Files/Graphics/Surface.h"
#include "runtime/Files/Graphics/WindowViews.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Display.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Files/Room/Room_Main.h"
#include "runtime/Files/Runner/DataFileHeader.h"

namespace {

void FollowLegacy(RoomView* view, const CRoom* room) {
  CInstance* instance = Camera_FindFollowed(view->followedObject);
  if (instance == nullptr) return;
  if ((instance->instanceFlags & INSTANCE_BBOX_STALE) != 0) instance->Compute_BoundingBox(true);
  const float px = std::floor(instance->x), py = std::floor(instance->y);
  view->viewX = View_FollowAxis(px, view->viewX, view->viewWidth, float(view->borderX), float(view->speedX),
                                float(room->width));
  view->viewY = View_FollowAxis(py, view->viewY, view->viewHeight, float(view->borderY), float(view->speedY),
                                float(room->height));
}

void Publish(int32_t index, const RoomView& view) {
  const CCamera* camera = LayoutGeneration2 ? g_CameraManager.GetCamera(view.cameraId) : nullptr;
  const float x = camera ? camera->GetViewX() : view.viewX;
  const float y = camera ? camera->GetViewY() : view.viewY;
  const float w = camera ? camera->GetViewWidth() : view.viewWidth;
  const float h = camera ? camera->GetViewHeight() : view.viewHeight;
  const float angle = camera ? camera->GetViewAngle() : view.angle;
  View_Record(index, float(view.portX), float(view.portY), float(view.portWidth), float(view.portHeight), x, y, w,
              h, angle, index, view.cameraId);
}

}  // namespace

float View_FollowAxis(float p, float v, float w, float b, float s, float room) {
  float n;
  if (2 * b >= w) {
    n = p - w / 2;
  } else if (v > p - b) {
    n = p - b;
  } else if (p + b > v + w) {
    n = p + b - w;
  } else {
    n = v;
  }
  if (n < 0) n = 0;
  if (n + w > room) n = room - w;
  if (s >= 0) {
    if (v > n && v - n > s) n = v - s;
    if (n > v && n - v > s) n = v + s;
  }
  return n;
}

void Room_UpdateViews() {
  CRoom* room = Run_CurrentRoom;
  if (room == nullptr) return;
  if (!room->viewsEnabled) {
    for (int32_t i = 0; i < VIEW_ROOM_VIEWS; ++i) View_Clear(i);
    return;
  }
  for (int32_t i = 0; i < ROOM_VIEW_COUNT; ++i) {
    RoomView* view = room->views[i];
    if (view == nullptr || !view->visible) continue;
    if (LayoutGeneration2) {
      g_RoomDraw.currentView = i;
      if (CCamera* camera = g_CameraManager.GetCamera(view->cameraId)) camera->Update();
      g_RoomDraw.currentView = 0;
    } else {
      FollowLegacy(view, room);
    }
  }
  float left = 999999, top = 999999, right = -999999, bottom = -999999;
  for (int32_t i = 0; i < VIEW_ROOM_VIEWS; ++i) {
    View_Clear(i);
    const RoomView* view = room->views[i];
    if (view == nullptr || !view->visible) continue;
    Publish(i, *view);
    left = std::fmin(left, float(view->portX));
    top = std::fmin(top, float(view->portY));
    right = std::fmax(right, float(view->portX + view->portWidth));
    bottom = std::fmax(bottom, float(view->portY + view->portHeight));
  }
  // No positive extent (no visible view, or ports of no size): scale 1, so nothing divides by 0.
  int32_t aw = 0, ah = 0;
  Surface_GetAppSurfaceSize(&aw, &ah);
  g_RoomDraw.portScaleX = right > left ? float(aw) / (right - left) : 1.0f;
  g_RoomDraw.portScaleY = bottom > top ? float(ah) / (bottom - top) : 1.0f;
}

void Room_ApplyWindowSize(CRoom* room) {
  if (room == nullptr) return;
  int32_t width = room->width, height = room->height;
  if (room->viewsEnabled) {
    width = height = 8;
    for (const RoomView* view : room->views) {
      if (view == nullptr || !view->visible) continue;
      if (view->portX + view->portWidth > width) width = view->portX + view->portWidth;
      if (view->portY + view->portHeight > height) height = view->portY + view->portHeight;
    }
  }
  if (g_Display.displayWidth > 0 && width > g_Display.displayWidth) width = g_Display.displayWidth;
  if (g_Display.displayHeight > 0 && height > g_Display.displayHeight) height = g_Display.displayHeight;
  int32_t rw = 0, rh = 0;
  GR_D3D_GetRenderSize(&rw, &rh);
  if (width != rw || height != rh) GR_D3D_SetRenderSize(width, height);
}
