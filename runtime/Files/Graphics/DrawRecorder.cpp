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
  int32_t appW = 0, appH = 0;
  Surface_GetAppSurfaceSize(&appW, &appH);
  record.screenWidth = float(g_RoomDraw.guiWidth > 0 ? g_RoomDraw.guiWidth : appW);
  record.screenHeight = float(g_RoomDraw.guiHeight > 0 ? g_RoomDraw.guiHeight : appH);
  if (screen && g_RoomDraw.inGuiPass) return;
  float viewX = g_Display.viewX, viewY = g_Display.viewY, viewW = g_Display.viewWidth, viewH = g_Display.viewHeight;
  if (const CCamera* camera = LayoutGeneration2 ? g_CameraManager.GetActive() : nullptr) {
    viewX = camera->GetViewX();
    viewY = camera->GetViewY();
    viewW = camera->GetViewWidth();
    viewH = camera->GetViewHeight();
  }
  if (viewW <= 0 || viewH <= 0) return;
  // On the screen, the application surface's pixels in the GUI's units (the GUI spans it).
  float unitX = 1, unitY = 1;
  if (screen && appW > 0 && appH > 0) {
    unitX = record.screenWidth / float(appW);
    unitY = record.screenHeight / float(appH);
  }
  record.toTargetX = float(g_Display.viewportWidth) / viewW * unitX;
  record.toTargetY = float(g_Display.viewportHeight) / viewH * unitY;
  record.originX = float(g_Display.viewportX) * unitX - viewX * record.toTargetX;
  record.originY = float(g_Display.viewportY) * unitY - viewY * record.toTargetY;
}

}  // namespace

void DrawRecorder_Send(DrawRecord& record) {
  Place(record);
  record.floating = g_DrawRecordFloating;
  g_DrawRecordSink->Drew(record);
}
