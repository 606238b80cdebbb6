// Where the room draw pass meets the frame, the window's point conversions, the virtual keys and
// the surface stack.
#include "runtime/Files/Graphics/RoomDraw.h"
#include "runtime/Files/Graphics/RoomDrawState.h"
#include "runtime/Files/Graphics/Surface.h"
#include "runtime/Files/Graphics/WindowViews.h"
#include "runtime/Files/IO/InputSeams.h"
#include "runtime/Files/Run/RunFrameHooks.h"
#include "runtime/Files/Shell/WindowHooks.h"

namespace {

constexpr uint32_t kHeaderKeepAspect = 0x10;

const float* GuiInverse() { return g_RoomDraw.guiInverse; }

void GuiSize(int32_t* width, int32_t* height) {
  *width = g_RoomDraw.guiWidth;
  *height = g_RoomDraw.guiHeight;
}

bool DrawingGui() { return g_RoomDraw.inGuiPass; }

}  // namespace

bool RoomDraw_KeepAspect() { return (g_WindowSettings.headerFlags & kHeaderKeepAspect) != 0; }

void RoomDraw_InstallHooks() {
  // Each start begins with no application surface, at the header's size, with the GUI and views
  // as a first start has them: a restart in the same process must not see the last run's.
  g_RoomDraw = RoomDrawState{};
  g_RunFrameHooks.drawRoom = DrawRoom;
  g_RunFrameHooks.applyWindowSize = Room_ApplyWindowSize;
  g_WindowViewHooks.appSurfaceSize = Surface_GetAppSurfaceSize;
  g_WindowViewHooks.keepAspectRatio = RoomDraw_KeepAspect;
  g_VirtualKeyHooks.guiMatrix = GuiInverse;
  g_VirtualKeyHooks.guiSize = GuiSize;
  g_SurfaceHooks.drawingGui = DrawingGui;
  g_SurfaceHooks.restoreGuiView = GUI_RestoreTransform;
  g_RoomDraw.refreshGuiTransform = GUI_RefreshTransform;
}
