// The room draw pass: once per frame the current room is drawn through its views onto the
// application surface (an off-screen target at the game's logical size), the surface is stretched
// (letterboxed when asked) into the window, and the GUI events run in window space under the GUI
// transform. The pass keeps its state in g_RoomDraw (RoomDrawState.h). Also here: the legacy
// views' following, the port scale, the window size a room asks for and the default camera.
// Main thread only, inside the frame.
#pragma once
#include <cstdint>

struct CRoom;
struct Matrix4;
struct RoomView;

// The whole per-frame draw (the frame's drawRoom hook).
void DrawRoom();
// Legacy following or camera updates, the port scale and the views published to the mouse.
void Room_UpdateViews();
// Sizes the window's render size for a room (at room start and after a game load).
void Room_ApplyWindowSize(CRoom* room);
// Stretches the application surface into a window rectangle (letterboxed with keepAspect).
void AppSurface_DrawToWindow(int32_t id, float x, float y, float width, float height, bool keepAspect,
                             bool resetStates);

// --- GUI transform ---------------------------------------------------------------------------------

struct GuiTransform {
  float scaleX, scaleY;
  float offsetX, offsetY;
  float clip[4];  // left, top, right, bottom in GUI coordinates
};
// The GUI view transform for a window of width x height.
GuiTransform GUI_ComputeTransform(int32_t windowWidth, int32_t windowHeight);
// Builds the view matrix and the window-to-GUI inverse of the current GUI settings.
void GUI_BuildTransform(Matrix4* view, Matrix4* inverse, float* scaleX, float* scaleY, float* offsetX,
                        float* offsetY);
// Rebuilds and applies the GUI view matrix and clip rectangle.
void GUI_RefreshTransform();
// The whole-window viewport, the GUI projection, view matrix and clip rectangle.
void GUI_RestoreTransform();

// --- Cameras -----------------------------------------------------------------------------------------

// Makes the default camera (while the data file is read).
void DefaultCamera_Create();
// Points a camera at a view rectangle (through the 16-entry cache for flat cameras) and applies it.
void Camera_SetViewRect(float x, float y, float width, float height, float angle, int32_t camera);
// Camera_SetViewRect on the default camera, which becomes the active camera.
void DefaultCamera_SetView(float x, float y, float width, float height, float angle);
// Empties the camera cache (a new run).
void CameraCache_Clear();
// The number of cache entries in use, and the stamp of entry i (-1 empty); for tests.
int32_t CameraCache_Used();
int32_t CameraCache_Stamp(int32_t entry);

// --- Pure parts, shared with the tests -------------------------------------------------------------

// One legacy view axis following point p: view position v, size w, border b, speed s (negative:
// unlimited), room size room. The new position.
float View_FollowAxis(float p, float v, float w, float b, float s, float room);
// Where the application surface lands in a width x height rectangle: the content size and offsets.
struct Letterbox {
  float x, y, width, height;
};
Letterbox AppSurface_Letterbox(float surfaceWidth, float surfaceHeight, float width, float height,
                               bool keepAspect);

// The display's keep-aspect-ratio setting (header flag 0x10).
bool RoomDraw_KeepAspect();

// Installs the pass into the frame, window-view, virtual-key and surface hooks.
void RoomDraw_InstallHooks();
