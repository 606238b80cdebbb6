// Thin handlers of the built-ins of the graphics group that do not draw: the display and its
// timing, the cursor on the desktop and the picture of the window saved as a PNG file. None checks
// its argument count; a result not stated stays undefined.
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Function/FunctionGraphics.h"
#include "runtime/Files/Function/FunctionTable.h"
#include "runtime/Files/Graphics/WindowViews.h"
#include "runtime/Files/Graphics_API/ImagePNGWrite.h"
#include "runtime/Files/Graphics_API/WinMetro/FrameTiming.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Display.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Functions.h"
#include "runtime/Platform/MemoryManager.h"
#include "runtime/Platform/Timing.h"

namespace {

#define I(i) KVGI32(args, i)

KV_BUILTIN(F_DisplayGetWidth) { RValue_FromReal(result, GR_D3D_GetDisplayWidth()); }
KV_BUILTIN(F_DisplayGetHeight) { RValue_FromReal(result, GR_D3D_GetDisplayHeight()); }
KV_BUILTIN(F_DisplayGetFrequency) { RValue_FromReal(result, g_RefreshRate); }
KV_BUILTIN(F_DisplayGetOrientation) { RValue_FromReal(result, 0); }
KV_BUILTIN(F_DisplayGetSleepMargin) { RValue_FromReal(result, g_SleepMargin); }
KV_BUILTIN(F_DisplaySetSleepMargin) { g_SleepMargin = I(0); }

// Method 1 lets the tick wait for vertical blanks; method 0 always sleeps.
KV_BUILTIN(F_DisplayGetTimingMethod) { RValue_FromReal(result, g_SleepTimingForced ? 0 : 1); }
KV_BUILTIN(F_DisplaySetTimingMethod) {
  const int32_t method = I(0);
  if (method == 0 || method == 1) g_SleepTimingForced = method == 0 ? 1 : 0;
}

KV_BUILTIN(F_DisplayMouseGetX) { RValue_FromReal(result, GR_GetCursorX()); }
KV_BUILTIN(F_DisplayMouseGetY) { RValue_FromReal(result, GR_GetCursorY()); }
KV_BUILTIN(F_DisplayMouseSet) { GR_SetCursorPos(I(0), I(1)); }

// The next tick resets the display instead of pacing and presenting.
KV_BUILTIN(F_DisplayReset) {
  GR_D3D_SetMSAALevel(I(0) & 0xFF);
  GR_D3D_SetVsync(KVGB(args, 1));
  g_DisplayResetCountdown = 1;
}

// Saves the frame target's region as an opaque PNG; nothing for an empty region or no pixels.
void SaveRegion(const char* name, int32_t x, int32_t y, int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) return;
  uint8_t* pixels = GR_ReadFrameTarget(x, y, width, height);
  if (pixels == nullptr) return;
  const size_t count = size_t(width) * size_t(height);
  for (size_t i = 0; i < count; ++i) pixels[i * 4 + 3] = 255;
  write_png_file(name, pixels, width, height);
  MemoryManager_Free(pixels);
}

KV_BUILTIN(F_ScreenSave) {
  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  Window_GetAppSurfaceRect(&x1, &y1, &x2, &y2);
  SaveRegion(KVGS(args, 0), x1, y1, x2 - x1, y2 - y1);
}

KV_BUILTIN(F_ScreenSavePart) {
  int32_t x = I(1), y = I(2), width = I(3), height = I(4);
  if (x < 0) {
    width += x;
    x = 0;
  }
  if (y < 0) {
    height += y;
    y = 0;
  }
  // The client size the frame is drawn for (also without a window, off-screen).
  int32_t clientWidth = 0, clientHeight = 0;
  Window_GetBackBufferSize(&clientWidth, &clientHeight);
  if (width > clientWidth - x) width = clientWidth - x;
  if (height > clientHeight - y) height = clientHeight - y;
  SaveRegion(KVGS(args, 0), x, y, width, height);
}

// The display rows of the group, then the screen-capture rows.
const BuiltinTableEntry kDisplayBuiltins[] = {
    {"display_get_width", F_DisplayGetWidth, 0},
    {"display_get_height", F_DisplayGetHeight, 0},
    {"display_get_frequency", F_DisplayGetFrequency, 0},
    {"display_get_orientation", F_DisplayGetOrientation, 0},
    {"display_reset", F_DisplayReset, 2},
    {"display_mouse_get_x", F_DisplayMouseGetX, 0},
    {"display_mouse_get_y", F_DisplayMouseGetY, 0},
    {"display_mouse_set", F_DisplayMouseSet, 2},
    {"display_set_windows_alternate_sync", Builtin_ReturnZero, 1},
    {"display_set_ui_visibility", Builtin_ReturnZero, 1},
    {"display_set_timing_method", F_DisplaySetTimingMethod, 1},
    {"display_get_timing_method", F_DisplayGetTimingMethod, 0},
    {"display_set_sleep_margin", F_DisplaySetSleepMargin, 1},
    {"display_get_sleep_margin", F_DisplayGetSleepMargin, 0},
    {"screen_save", F_ScreenSave, 1},
    {"screen_save_part", F_ScreenSavePart, 5},
};

}  // namespace

BuiltinRows Graphics_DisplayRows() { return RowsOf(kDisplayBuiltins); }
