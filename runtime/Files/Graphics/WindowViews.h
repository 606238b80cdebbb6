// The views drawn last frame and the conversions of window and touch positions to room
// coordinates through them. The room draw pass records every view it draws (View_Record) and
// clears the others; the mouse, the device-mouse built-ins and `mouse_x` read positions through
// these records, so a point converts through what the player saw.
//
// Invariants: 32 records; an index outside 0..31 is ignored by the writers and answers "none" to
// the readers. A conversion through a record that cannot convert (inactive, empty port or view)
// changes nothing beyond what its description says. Main thread only.
#pragma once
#include <cstdint>

constexpr int32_t VIEW_RECORD_COUNT = 32;
constexpr int32_t VIEW_ROOM_VIEWS = 8;  // room views 0..7 take part in room conversions

struct ViewRecord {
  uint8_t active;
  float viewX, viewY, viewWidth, viewHeight;  // room units
  float portX, portY, portWidth, portHeight;  // application-surface pixels
  float angle;                                // degrees
  int32_t number;                             // kept with the record
  int32_t camera;                             // camera id
};

struct ViewRecordTable {
  ViewRecord records[VIEW_RECORD_COUNT];
  int32_t activeCount;
  bool appSurfaceEnabled;  // application_surface_enable
  bool appSurfaceInUse;    // the draw pass used it this frame
};
extern ViewRecordTable g_ViewRecords;

// The window scale of the draw pass (SX, SY); 1 until it sets them.
extern float g_WindowScaleX, g_WindowScaleY;

// What the conversions need from the room, the cameras and the graphics back end. Null entries
// answer as noted.
struct WindowViewHooks {
  bool (*roomRunning)() = nullptr;                           // null: no room
  void (*roomSize)(int32_t* width, int32_t* height) = nullptr;  // null: 0 x 0
  // Room view `index` (0..7) is visible and draws to the screen (no target surface); null: false.
  bool (*viewDrawsToScreen)(int32_t index) = nullptr;
  // The camera's inverse view-projection and view-projection matrices (16 floats, row-vector
  // convention), refreshed when they changed; false when no camera has that id.
  bool (*cameraInverseViewProjection)(int32_t camera, float* matrix) = nullptr;
  bool (*cameraViewProjection)(int32_t camera, float* matrix) = nullptr;
  // The application surface's size (null: the back buffer's) and the keep-aspect-ratio setting
  // (null: header flag 0x10).
  void (*appSurfaceSize)(int32_t* width, int32_t* height) = nullptr;
  bool (*keepAspectRatio)() = nullptr;
};
extern WindowViewHooks g_WindowViewHooks;

// --- Records (the room draw pass) --------------------------------------------------------------

// Application surface enabled and in use, every record inactive.
void View_Reset();
void View_Record(int32_t index, float portX, float portY, float portWidth, float portHeight,
                 float viewX, float viewY, float viewWidth, float viewHeight, float angle,
                 int32_t number, int32_t camera);
void View_Clear(int32_t index);

// --- Sizes and letterboxing --------------------------------------------------------------------

void Window_GetBackBufferSize(int32_t* width, int32_t* height);
// The margins (mx, my) that keep the application surface's aspect ratio inside the back buffer;
// 0, 0 unless keep-aspect-ratio and the application surface are both on.
void Window_GetLetterboxMargins(int32_t* mx, int32_t* my);
// Where the application surface is shown in the back buffer.
void Window_GetAppSurfaceRect(int32_t* x1, int32_t* y1, int32_t* x2, int32_t* y2);

// --- Conversions -------------------------------------------------------------------------------

// A window point to room coordinates through one record; false (outputs untouched) when the
// record is not usable.
bool Window_ViewToRoom(int32_t view, int32_t x, int32_t y, int32_t* rx, int32_t* ry);
// A room point to application-surface pixels through one record.
void Window_RoomToWindow(int32_t view, float rx, float ry, int32_t* x, int32_t* y);
// A window point to room coordinates through the room's drawn views (the highest one whose port
// holds it), else scaled to the room.
void Window_ToRoomCoordinates(int32_t x, int32_t y, int32_t* rx, int32_t* ry);
// The highest drawn room view whose port holds the window point, else -1.
int32_t Window_ViewUnderPoint(int32_t x, int32_t y);
// Device 0 through one record (0 when it cannot convert).
int32_t Window_ViewMouseGetX(int32_t view);
int32_t Window_ViewMouseGetY(int32_t view);
// Device 0..9 in room coordinates (its window position while no room runs); 0 for other devices.
int32_t Window_ViewsMouseGetX(int32_t device);
int32_t Window_ViewsMouseGetY(int32_t device);
