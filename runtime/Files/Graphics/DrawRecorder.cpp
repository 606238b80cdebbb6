#include "runtime/Files/Graphics/DrawRecorder.h"

#include "runtime/Files/Graphics/Camera.h"
#include "runtime/Files/Graphics/RoomDrawState.h"
#include "runtime/Files/Graphics/Surface.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Display.h"
#include "runtime/Files/Runner/DataFileHeader.h"

DrawRecordSink* g_DrawRecordSink = nullptr;
bool g_DrawRecordFloating = false;

namespace {

// The draw's coordinates to its target's pixels: the view in force onto the viewport (a surface
// target's own view unless a script set another; the room's view of the pass), or, in the GUI
// layer drawn on the screen, the GUI's units as they are.
void Place(DrawRecord& record) {
  const int32_t target = Surface_GetTarget();
  const bool screen = target < 0 || target == g_RoomDraw.appSurfaceId;
  record.target = screen ? -1 : target;
  if (screen && g_RoomDraw.inGuiPass) return;
  float viewX = g_Display.viewX, viewY = g_Display.viewY, viewW = g_Display.viewWidth, viewH = g_Display.viewHeight;
  if (const CCamera* camera = LayoutGeneration2 ? g_CameraManager.GetActive() : nullptr) {
    viewX = camera->GetViewX();
    viewY = camera->GetViewY();
    viewW = camera->GetViewWidth();
    viewH = camera->GetViewHeight();
  }
  if (viewW <= 0 || viewH <= 0) return;
  record.toTargetX = float(g_Display.viewportWidth) / viewW;
  record.toTargetY = float(g_Display.viewportHeight) / viewH;
  record.originX = float(g_Display.viewportX) - viewX * record.toTargetX;
  record.originY = float(g_Display.viewportY) - viewY * record.toTargetY;
}

}  // namespace

void DrawRecorder_Send(DrawRecord& record) {
  Place(record);
  record.floating = g_DrawRecordFloating;
  g_DrawRecordSink->Drew(record);
}
