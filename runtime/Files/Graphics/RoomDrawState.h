// The room draw pass's one record: the application-surface switches, the GUI settings and what
// the pass publishes while it draws. The draw pass owns it; the application-surface and GUI
// built-ins write its settings and the mouse queries read its GUI inverse transform.
#pragma once
#include <cstdint>

constexpr float GUI_OFFSET_NOT_GIVEN = 2147483648.0f;

struct RoomDrawState {
  // Application surface.
  int32_t appSurfaceId = int32_t(0xFEEEDEADu);  // 0xFEEEDEAD while there is none
  bool appSurfaceEnabled = true;    // application_surface_enable
  bool appSurfaceInUse = true;      // the enabled flag latched at the start of the draw
  bool appSurfaceDrawn = true;      // application_surface_draw_enable
  int32_t appSurfaceWidth = 0;      // the size it is created at; 0 or less: the header's
  int32_t appSurfaceHeight = 0;
  int32_t savedWidth = -1;          // restored when the surface is switched on again
  int32_t savedHeight = -1;
  bool pendingResize = false;       // surface_resize on the application surface
  int32_t pendingWidth = 0;
  int32_t pendingHeight = 0;

  // Views.
  float portScaleX = 1.0f;          // view-port units to application-surface pixels
  float portScaleY = 1.0f;
  float viewClip[4] = {0, 0, 0, 0};  // left, top, right, bottom
  int32_t currentView = 0;          // 0..7 while a view draws (`view_current`)
  bool viewHasTarget = false;       // the drawing view renders into its own surface

  // GUI.
  bool inGuiPass = false;           // only during the three GUI events
  int32_t guiWidth = -1;            // -1: follow the application surface
  int32_t guiHeight = -1;
  bool guiMaximised = false;        // display_set_gui_maximise
  float guiScaleX = 1.0f;
  float guiScaleY = 1.0f;
  float guiOffsetX = GUI_OFFSET_NOT_GIVEN;
  float guiOffsetY = GUI_OFFSET_NOT_GIVEN;
  float guiInverse[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // window -> GUI

  int32_t defaultCamera = -1;       // made at load when a room has no views

  // Rebuilds and applies the GUI transform; the GUI setting built-ins call it while the GUI
  // pass runs. Set by the draw pass; null before it exists.
  void (*refreshGuiTransform)() = nullptr;
};
extern RoomDrawState g_RoomDraw;
