/*
 * Keeps a table of the views that were drawn and converts points between the window and the room
 * through it. The draw pass fills the table with View_Record and View_Clear, and the conversions
 * read it later, so their answers depend on the last recorded state. A window point first loses
 * the letterbox margins and is scaled to application-surface pixels, then goes through a view's
 * port into room units, by camera matrix where one is available and by view rectangle otherwise.
 * Room, camera and surface facts come from g_WindowViewHooks, whose entries may be null.
 */
#include "runtime/Files/Graphics/WindowViews.h"

#include <cmath>
#include <cstring>

#include "host/window/HostWindow.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Display.h"
#include "runtime/Files/IO/InputState.h"
#include "runtime/Files/Runner/DataFileHeader.h"
#include "runtime/Files/Shell/GameWindow.h"
#include "runtime/Files/Shell/WindowHooks.h"

// Starts in the same state that View_Reset restores: no active record, both surface flags on.
ViewRecordTable g_ViewRecords = {{}, 0, true, true};
float g_WindowScaleX = 1.0f;
float g_WindowScaleY = 1.0f;
WindowViewHooks g_WindowViewHooks;

namespace {

constexpr uint32_t kHeaderKeepAspect = 0x10;
constexpr double kPi = 3.14159265358979323846;

// The unsigned cast rejects negative indexes with the same comparison: -1 becomes 4294967295,
// which is not below 32.
bool IsView(int32_t index) { return static_cast<uint32_t>(index) < uint32_t(VIEW_RECORD_COUNT); }

// In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int32_t Nearest(double value) { return static_cast<int32_t>(std::nearbyint(value)); }

// Answers 0 x 0 when there is no valid window, which callers treat as a span that cannot be
// divided by.
void ClientSize(int32_t* width, int32_t* height) {
  *width = *height = 0;
  if (host::IsWindow(g_GameWindow.handle)) host::GetWindowClientSize(g_GameWindow.handle, width, height);
}

void AppSurfaceSize(int32_t* width, int32_t* height) {
  if (g_WindowViewHooks.appSurfaceSize) {
    g_WindowViewHooks.appSurfaceSize(width, height);
  } else {
    Window_GetBackBufferSize(width, height);
  }
}

// The hook, when set, overrides the header flag. Both surface flags must hold as well, because
// without the application surface there is no picture to put margins around.
bool Letterboxed() {
  bool keep = g_WindowViewHooks.keepAspectRatio
                  ? g_WindowViewHooks.keepAspectRatio()
                  : (g_WindowSettings.headerFlags & kHeaderKeepAspect) != 0;
  return keep && g_ViewRecords.appSurfaceEnabled && g_ViewRecords.appSurfaceInUse;
}

bool RoomRunning() { return g_WindowViewHooks.roomRunning && g_WindowViewHooks.roomRunning(); }

// A window point in application-surface pixels.
void ToSurfacePixels(int32_t x, int32_t y, int32_t* sx, int32_t* sy) {
  int32_t aw, ah, cw, ch, mx, my;
  // With an 800 x 400 surface in an 800 x 600 window and scale 1, the margins are (0, 100) and the
  // spans 800 and 400, so window point (400, 300) becomes surface point (400, 200).
  AppSurfaceSize(&aw, &ah);
  ClientSize(&cw, &ch);
  Window_GetLetterboxMargins(&mx, &my);
  const double spanX = double(cw - 2 * mx) * g_WindowScaleX;
  const double spanY = double(ch - 2 * my) * g_WindowScaleY;
  // A window of no size (minimised) or a zero scale maps every point to the origin.
  *sx = spanX > 0 ? int32_t(aw / spanX * (x - mx)) : 0;
  *sy = spanY > 0 ? int32_t(ah / spanY * (y - my)) : 0;
}

// When this is false `matrix` must not be used, and the caller falls back to the record's view
// rectangle.
bool UsesCamera(const ViewRecord& r, float* matrix) {
  return LayoutGeneration2 && g_WindowViewHooks.cameraInverseViewProjection &&
         g_WindowViewHooks.cameraInverseViewProjection(r.camera, matrix);
}

// Converts through one record; `inside` tells whether the record's port (with a camera) or view
// (without) holds the point.
bool ConvertThrough(int32_t view, int32_t x, int32_t y, int32_t* rx, int32_t* ry, bool* inside) {
  *inside = false;
  if (!IsView(view)) return false;
  const ViewRecord& r = g_ViewRecords.records[view];
  // An empty port would mean a division by zero below. Leaving here keeps rx and ry as the caller
  // set them, which the mouse getters rely on for their 0.
  if (!r.active || r.portWidth == 0 || r.portHeight == 0) return false;
  int32_t sx, sy;
  ToSurfacePixels(x, y, &sx, &sy);
  const double px = sx - r.portX;
  const double py = sy - r.portY;
  float m[16];
  if (UsesCamera(r, m)) {
    // Maps the port to the -1..1 range that the inverse matrix expects: its left edge gives -1,
    // its middle 0 and its right edge 1.
    const double u = 2.0 * (px / r.portWidth) - 1.0;
    const double v = 2.0 * (py / r.portHeight) - 1.0;
    *rx = int32_t(m[4] * v + m[0] * u + m[12] + 0.5);
    *ry = int32_t(m[5] * v + m[1] * u + m[13] + 0.5);
    *inside = sx >= r.portX && sx < r.portX + r.portWidth && sy >= r.portY &&
              sy < r.portY + r.portHeight;
    return true;
  }
  // Scales port pixels to view units: 320 pixels into a 640 wide port showing a 320 wide view is
  // 160 units.
  const double scaledX = px * r.viewWidth / r.portWidth;
  const double scaledY = py * r.viewHeight / r.portHeight;
  if (std::fabs(r.angle) < 0.0001) {
    *rx = Nearest(r.viewX + scaledX);
    *ry = Nearest(scaledY + r.viewY);
  } else {
    // Turns the point about the view's centre. With a 100 x 100 view at the origin and an angle of
    // 90, scaled point (100, 50) is offset (50, 0) from the centre and lands at (50, 100).
    const double a = -r.angle * kPi / 180.0;
    const double dx = scaledX - r.viewWidth / 2.0;
    const double dy = scaledY - r.viewHeight / 2.0;
    *rx = Nearest(std::cos(a) * dx + r.viewX + r.viewWidth / 2.0 + std::sin(a) * dy);
    *ry = Nearest(r.viewHeight / 2.0 + r.viewY - std::sin(a) * dx + std::cos(a) * dy);
  }
  *inside = *rx >= r.viewX && *rx < r.viewX + r.viewWidth && *ry >= r.viewY &&
            *ry < r.viewY + r.viewHeight;
  // True means converted, even when the point lies outside; `inside` carries that separate answer.
  return true;
}

// Indexes the records without a range check, so `view` must already be valid; the one caller
// passes 0 to 7.
bool TakesPartInRoom(int32_t view) {
  return g_ViewRecords.records[view].active && g_WindowViewHooks.viewDrawsToScreen &&
         g_WindowViewHooks.viewDrawsToScreen(view);
}

// The highest drawn room view whose port holds the point (-1: none); `lastTried` is the lowest
// drawn room view, -1 when there is none.
int32_t FindViewUnder(int32_t x, int32_t y, int32_t* rx, int32_t* ry, int32_t* lastTried) {
  *lastTried = -1;
  if (!RoomRunning()) return -1;
  // Runs downwards so that the highest index wins where ports overlap.
  for (int32_t view = VIEW_ROOM_VIEWS - 1; view >= 0; --view) {
    if (!TakesPartInRoom(view)) continue;
    *lastTried = view;
    bool inside = false;
    // The return value is not needed, since `inside` stays false when the record cannot convert. A
    // record that can convert overwrites rx and ry even on a miss.
    ConvertThrough(view, x, y, rx, ry, &inside);
    if (inside) return view;
  }
  return -1;
}

}  // namespace

void View_Reset() {
  std::memset(g_ViewRecords.records, 0, sizeof g_ViewRecords.records);
  g_ViewRecords.activeCount = 0;
  g_ViewRecords.appSurfaceEnabled = true;
  g_ViewRecords.appSurfaceInUse = true;
}

void View_Record(int32_t index, float portX, float portY, float portWidth, float portHeight,
                 float viewX, float viewY, float viewWidth, float viewHeight, float angle,
                 int32_t number, int32_t camera) {
  if (!IsView(index)) return;
  ViewRecord& r = g_ViewRecords.records[index];
  // Counts only the change from inactive to active, so recording the same index again does not
  // raise activeCount twice.
  if (!r.active) ++g_ViewRecords.activeCount;
  // The values follow the field order of ViewRecord, view rectangle before port rectangle, which
  // is the reverse of the parameter order.
  r = ViewRecord{1,         viewX,      viewY, viewWidth, viewHeight, portX, portY,
                 portWidth, portHeight, angle, number,    camera};
}

void View_Clear(int32_t index) {
  if (!IsView(index)) return;
  ViewRecord& r = g_ViewRecords.records[index];
  // Clearing an inactive record must not lower the count. The other fields keep their old values,
  // so readers have to check `active` first.
  if (r.active) --g_ViewRecords.activeCount;
  r.active = 0;
}

void Window_GetBackBufferSize(int32_t* width, int32_t* height) {
  *width = g_Display.windowWidth;
  *height = g_Display.windowHeight;
}

void Window_GetLetterboxMargins(int32_t* mx, int32_t* my) {
  *mx = *my = 0;
  if (!Letterboxed()) return;
  int32_t aw, ah, bw, bh;
  AppSurfaceSize(&aw, &ah);
  Window_GetBackBufferSize(&bw, &bh);
  // Guards the divisions below; an empty surface keeps the margins at 0.
  if (aw <= 0 || ah <= 0) return;
  const double aspect = double(aw) / ah;
  // Back buffer taller than the picture: bars above and below, else at the sides. An 800 x 400
  // surface in 800 x 600 gives my = (600 - 400) / 2 = 100; in 1000 x 400 it gives mx = (1000 -
  // 800) / 2 = 100.
  if (bh > bw / aspect) {
    *my = int32_t((bh - double(ah) / aw * bw) / 2);
  } else {
    *mx = int32_t((bw - aspect * bh) / 2);
  }
}

void Window_GetAppSurfaceRect(int32_t* x1, int32_t* y1, int32_t* x2, int32_t* y2) {
  int32_t aw, ah, bw, bh;
  AppSurfaceSize(&aw, &ah);
  Window_GetBackBufferSize(&bw, &bh);
  *x1 = *y1 = 0;
  *x2 = bw;
  *y2 = bh;
  // Without letterboxing the picture fills the whole back buffer, as already stored.
  if (!Letterboxed() || aw <= 0 || ah <= 0) return;
  const double f = double(aw) / ah;
  if (bh > bw / f) {
    const double shown = double(ah) / aw * bw;
    // The gap stays a double until both edges are computed, so its fraction is not lost from the
    // far edge. The 800 x 600 case above gives y from 100 to 500.
    const double g = (bh - shown) / 2;
    *y1 = int32_t(g);
    *y2 = int32_t(g + shown);
  } else {
    const double shown = f * bh;
    const double g = (bw - shown) / 2;
    *x1 = int32_t(g);
    *x2 = int32_t(g + shown);
  }
}

bool Window_ViewToRoom(int32_t view, int32_t x, int32_t y, int32_t* rx, int32_t* ry) {
  bool inside;
  // Drops `inside`, so a point beyond the port still converts, to a position outside the view.
  return ConvertThrough(view, x, y, rx, ry, &inside);
}

// The rounded room point is stored first and remains the answer when the view cannot be used.
void Window_RoomToWindow(int32_t view, float rx, float ry, int32_t* x, int32_t* y) {
  *x = Nearest(rx);
  *y = Nearest(ry);
  if (!IsView(view)) return;
  const ViewRecord& r = g_ViewRecords.records[view];
  if (!r.active || r.viewWidth == 0 || r.viewHeight == 0) return;
  float m[16];
  if (LayoutGeneration2 && g_WindowViewHooks.cameraViewProjection &&
      g_WindowViewHooks.cameraViewProjection(r.camera, m)) {
    const double cx = rx * m[0] + ry * m[4] + m[12];
    const double cy = rx * m[1] + ry * m[5] + m[13];
    // The divisor for the perspective step; at 0 the point has no position on the port.
    const double cw = rx * m[3] + ry * m[7] + m[15];
    if (cw == 0) return;
    *x = Nearest((cx / cw * 0.5 + 0.5) * r.portWidth + r.portX);
    *y = Nearest((cy / cw * 0.5 + 0.5) * r.portHeight + r.portY);
    return;
  }
  double sx = (rx - r.viewX) * r.portWidth / r.viewWidth;
  double sy = (ry - r.viewY) * r.portHeight / r.viewHeight;
  if (std::fabs(r.angle) >= 0.01) {
    // The inverse of the rotation in Window_ViewToRoom, about the port's centre.
    const double a = r.angle * kPi / 180.0;
    const double dx = sx - r.portWidth / 2.0, dy = sy - r.portHeight / 2.0;
    // Undoing the example in ConvertThrough, with a port equal to the view: room point (50, 100)
    // is offset (0, 50) and returns to (100, 50).
    sx = std::cos(a) * dx + std::sin(a) * dy + r.portWidth / 2.0;
    sy = -std::sin(a) * dx + std::cos(a) * dy + r.portHeight / 2.0;
  }
  *x = Nearest(sx + r.portX);
  *y = Nearest(sy + r.portY);
}

void Window_ToRoomCoordinates(int32_t x, int32_t y, int32_t* rx, int32_t* ry) {
  int32_t lastTried;
  FindViewUnder(x, y, rx, ry, &lastTried);
  if (lastTried >= 0) return;  // converted through a view (the last one tried when none held it)
  int32_t mx, my, cw, ch;
  Window_GetLetterboxMargins(&mx, &my);
  ClientSize(&cw, &ch);
  double scaleX = 1, scaleY = 1;
  if (RoomRunning()) {
    int32_t roomWidth = 0, roomHeight = 0;
    if (g_WindowViewHooks.roomSize) g_WindowViewHooks.roomSize(&roomWidth, &roomHeight);
    // Only a positive span is divided by; otherwise the scale stays 1. A 400 wide room in an 800
    // wide picture gives 0.5, so x = 400 becomes 200. While no room runs, only the margins are
    // taken off.
    if (cw - 2 * mx > 0) scaleX = double(roomWidth) / (cw - 2 * mx);
    if (ch - 2 * my > 0) scaleY = double(roomHeight) / (ch - 2 * my);
  }
  *rx = int32_t((x - mx) * scaleX);
  *ry = int32_t((y - my) * scaleY);
}

int32_t Window_ViewUnderPoint(int32_t x, int32_t y) {
  // The converted position is scratch here; only the view index is returned.
  int32_t rx, ry, lastTried;
  return FindViewUnder(x, y, &rx, &ry, &lastTried);
}

int32_t Window_ViewMouseGetX(int32_t view) {
  // The zeros are the answer when the record cannot convert.
  int32_t rx = 0, ry = 0;
  Window_ViewToRoom(view, g_InputFrame.deviceX[0], g_InputFrame.deviceY[0], &rx, &ry);
  return rx;
}

int32_t Window_ViewMouseGetY(int32_t view) {
  int32_t rx = 0, ry = 0;
  Window_ViewToRoom(view, g_InputFrame.deviceX[0], g_InputFrame.deviceY[0], &rx, &ry);
  return ry;
}

int32_t Window_ViewsMouseGetX(int32_t device) {
  // Checked before the device arrays are indexed.
  if (!IO_IsDevice(device)) return 0;
  if (!RoomRunning()) return g_InputFrame.deviceX[device];
  int32_t rx = 0, ry = 0;
  Window_ToRoomCoordinates(g_InputFrame.deviceX[device], g_InputFrame.deviceY[device], &rx, &ry);
  return rx;
}

int32_t Window_ViewsMouseGetY(int32_t device) {
  if (!IO_IsDevice(device)) return 0;
  if (!RoomRunning()) return g_InputFrame.deviceY[device];
  int32_t rx = 0, ry = 0;
  Window_ToRoomCoordinates(g_InputFrame.deviceX[device], g_InputFrame.deviceY[device], &rx, &ry);
  return ry;
}
