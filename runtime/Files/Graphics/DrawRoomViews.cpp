/*
 * Walks the current room's views twice: first to update cameras, then to fill or clear one record
 * slot for every view index. The passes are separate so that a camera changed by another view's
 * camera update is still recorded with its final values. With no room, or with views disabled, no
 * camera is updated and every slot is cleared.
 */
#include "runtime/Files/Graphics/DrawRoomViews.h"

#include "runtime/Files/Graphics/Camera.h"
#include "runtime/Files/Graphics/WindowViews.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Files/Room/Room_Main.h"
#include "runtime/Files/Runner/DataFileHeader.h"

namespace {

// The view's camera in version-2 data, null for legacy views.
CCamera* ViewCamera(const RoomView& view) {
  return LayoutGeneration2 ? g_CameraManager.GetCamera(view.cameraId) : nullptr;
}

void RecordView(int32_t index, const RoomView& view, const CCamera* camera) {
  // Legacy views, and version-2 views whose id finds no camera, both take the room view's own
  // fields.
  const float x = camera ? camera->GetViewX() : view.viewX;
  const float y = camera ? camera->GetViewY() : view.viewY;
  const float w = camera ? camera->GetViewWidth() : view.viewWidth;
  const float h = camera ? camera->GetViewHeight() : view.viewHeight;
  const float angle = camera ? camera->GetViewAngle() : view.angle;
  View_Record(index, float(view.portX), float(view.portY), float(view.portWidth),
              float(view.portHeight), x, y, w, h, angle, index, camera ? camera->GetID() : -1);
}

}  // namespace

void DrawRoom_UpdateViews() {
  CRoom* room = Run_CurrentRoom;
  const bool views = room != nullptr && room->viewsEnabled;
  if (views) {
    for (RoomView* view : room->views) {
      if (view == nullptr || !view->visible) continue;
      if (CCamera* camera = ViewCamera(*view)) camera->Update();
    }
  }
  for (int32_t i = 0; i < VIEW_ROOM_VIEWS; ++i) {
    const RoomView* view = views ? room->views[i] : nullptr;
    if (view != nullptr && view->visible) {
      RecordView(i, *view, ViewCamera(*view));
    } else {
      View_Clear(i);
    }
  }
}
