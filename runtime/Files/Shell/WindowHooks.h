// What the window code needs from parts of the runtime that start after it or sit beside it:
// the data file's header and options, the command line, the message-side input state, the
// controller back ends, the window built-ins and the file read rules. Each part fills its
// entries when it starts; a hook left null is skipped.
#pragma once
#include <cstddef>
#include <cstdint>

// Values read from the data file's header, the options and the command line.
struct WindowSettings {
  uint32_t headerFlags = 0;  // 0x1 fullscreen, 0x10 keep aspect, 0x20 cursor, 0x40 sizable,
                             // 0x2000 roaming save area, 0x4000 no frame
  int windowWidth = 0;       // header WindowWidth and WindowHeight (the render size)
  int windowHeight = 0;
  const char* displayName = nullptr;     // the caption
  const char* saveFolderName = nullptr;  // empty until the header is read
  const char* dataFileName = nullptr;    // path of the data file
  bool showCursor = true;                // option ShowCursor
  bool altEnterFullscreen = true;        // option AltEnterFullscreen
  bool wallpaper = false;                // -wallpaper
  bool noDirectInput = false;            // -nodirectinput
};

struct WindowHooks {
  // Message-side input state. Modifier bits: 1 Shift, 2 Alt, 4 Control.
  void (*keyDown)(int key, int modifiers, bool previous) = nullptr;  // Input_KeyDown
  void (*keyUp)(int key, int modifiers) = nullptr;                   // Input_KeyUp
  void (*character)(uint32_t codeUnit) = nullptr;
  void (*mouseButtonDown)(int button, int x, int y) = nullptr;
  void (*mouseButtonUp)(int button, int x, int y) = nullptr;
  // A wheel step; true when the input code took it. Modifier word: 1 Shift, 2 Alt, 4 Control,
  // 8 left, 16 right, 32 middle button.
  bool (*mouseWheel)(bool up, int modifiers, int x, int y) = nullptr;
  void (*touchDevice)(int device, int x, int y, bool pressed) = nullptr;
  void (*clearKeys)() = nullptr;                   // IO_ClearKeys
  void (*clearMouseDevice)(int device) = nullptr;  // IO_ClearMouseDevice
  // Controllers.
  void (*createPads)() = nullptr;        // DInput_CreatePads
  void (*initControllers)() = nullptr;   // DInput_Init
  void (*refreshJoysticks)() = nullptr;  // the multimedia joystick refresh
  void (*xinputRescan)() = nullptr;
  void (*dinputRescan)() = nullptr;
  // Window built-ins and OS state.
  void (*setCaption)(const char* text) = nullptr;    // null: the title is set directly
  void (*setFullscreen)(bool fullscreen) = nullptr;  // switch the display mode
  void (*requestSystemPause)() = nullptr;            // the next frame reports os_is_paused
  // Files under the read rules: a memory-manager block and its size, or false.
  bool (*readFile)(const char* name, uint8_t** bytes, size_t* size) = nullptr;
  bool (*fileReadable)(const char* name) = nullptr;
};

extern WindowSettings g_WindowSettings;
extern WindowHooks g_WindowHooks;
