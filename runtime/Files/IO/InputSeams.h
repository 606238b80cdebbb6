// What the input code needs from parts of the runtime that are built beside it: event dispatch
// to instances, the pointer-event and gesture routines, the gamepads, the input recorder and its
// files, and the GUI layer that the virtual keys sit on. Each part fills its entries when it
// starts; an entry left null is skipped (a query answers as noted).
#pragma once
#include <cstdint>

// Raising the input events on instances (the event passes, InputEvents.h).
struct InputEventDispatch {
  // Performs event (type, number) on every live instance of every object listed for it, skipping
  // instances made during the pass (Event_PerformKeyboardAll and its siblings).
  void (*performAll)(int32_t type, int32_t number) = nullptr;
  // Mouse event `number` on the instances under the pointer (Mouse_PerformEventUnderPointer).
  void (*performUnderPointer)(int32_t number) = nullptr;
  void (*performEnterLeave)() = nullptr;  // Mouse_PerformEnterLeave
  void (*gestureUpdate)() = nullptr;      // Gesture_Update
};
extern InputEventDispatch g_InputEventDispatch;

// The devices and the recorder around the input step (InputStep.h).
struct InputHooks {
  // A raw playback file is open: it has read this frame's record into the frame state unless it
  // is at its end. The latch, gamepads, virtual keys and recorder are then skipped.
  bool (*playbackFrame)() = nullptr;
  void (*updateGamepads)() = nullptr;   // Gamepad_Update
  void (*recorderFrame)() = nullptr;    // the input recorder appends or replays this frame
  void (*recordFileFrame)() = nullptr;  // a raw record file writes this frame and flushes
  void (*openRecordFiles)() = nullptr;  // IO_Init: the record or playback file of the command line
  void (*closeRecordFiles)() = nullptr;
  void (*shutdownGamepads)() = nullptr;  // IO_End
};
extern InputHooks g_InputHooks;

// One visible virtual key on the back buffer, in pixels.
struct VirtualKeyQuad {
  float x1, y1, x2, y2;
};

// The GUI layer and the drawing that the virtual keys use (VirtualKeyTable.h).
struct VirtualKeyHooks {
  // The window-to-GUI transform kept by the room draw pass: 16 floats, row-vector convention
  // (x' = x m00 + y m10 + m30). Null: the identity.
  const float* (*guiMatrix)() = nullptr;
  // The GUI size set by the game, -1 for "the back buffer's" (null: both -1).
  void (*guiSize)(int32_t* width, int32_t* height) = nullptr;
  // Draws the quads in white at depth 0.5 in screen space, two triangles each in the order
  // (x1, y1), (x2, y1), (x2, y2), (x2, y2), (x1, y2), (x1, y1), and restores the drawing state.
  // Null: the overlay is not drawn.
  void (*drawWhiteQuads)(const VirtualKeyQuad* quads, int32_t count) = nullptr;
};
extern VirtualKeyHooks g_VirtualKeyHooks;
