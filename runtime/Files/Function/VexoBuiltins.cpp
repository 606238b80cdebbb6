// The OS, display and device built-ins that work on this platform.
#include <cmath>
#include <cstring>
#include <string>

#include "runtime/Files/Base/Base64.h"
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Function/FunctionMathArraySupport.h"
#include "runtime/Files/Function/FunctionTable.h"
#include "runtime/Files/Function/OsFacts.h"
#include "runtime/Files/Function/OsQueries.h"
#include "runtime/Files/Function/VexoBuiltins.h"
#include "runtime/Files/Function/VexoFunctions.h"
#include "runtime/Files/Graphics/Graphics_Window.h"
#include "runtime/Files/Graphics/RoomDrawState.h"
#include "runtime/Files/Graphics/WindowViews.h"
#include "runtime/Files/IO/InputState.h"
#include "runtime/Files/IO/LoadSave.h"
#include "runtime/Files/Run/FrameTick.h"
#include "runtime/Files/Runner/DataFileHeader.h"
#include "runtime/Files/Support/DSEntryPoints.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"
#include "runtime/Platform/Timing.h"

namespace {

// Longest machine id in characters; the buffer in F_OsGetInfo adds one byte for the terminator.
constexpr int32_t kMachineIdLimit = 2047;

// Callers must store their new GUI settings first, because the refresh runs at once. Outside the
// GUI pass, or with no refresh function set, the settings are only stored.
void RefreshGuiIfDrawing() {
  if (g_RoomDraw.inGuiPass && g_RoomDraw.refreshGuiTransform != nullptr)
    g_RoomDraw.refreshGuiTransform();
}

// The size the GUI layer has on one axis, before its scale.
int32_t GuiExtent(bool vertical) {
  // A negative stored size means that none was set, which is what F_DisplaySetGuiMaximise leaves;
  // the size is then taken from a surface.
  int32_t w = vertical ? g_RoomDraw.guiHeight : g_RoomDraw.guiWidth;
  if (w < 0) {
    // A maximised GUI layer covers the whole back buffer. So does one without an application
    // surface, which has no other surface to follow.
    if (g_RoomDraw.guiMaximised || !g_RoomDraw.appSurfaceEnabled) {
      int32_t width = 0, height = 0;
      Window_GetBackBufferSize(&width, &height);
      w = vertical ? height : width;
    } else {
      w = vertical ? g_RoomDraw.appSurfaceHeight : g_RoomDraw.appSurfaceWidth;
    }
  }
  float scale = vertical ? g_RoomDraw.guiScaleY : g_RoomDraw.guiScaleX;
  // A zero scale counts as 1 to avoid dividing by zero. The quotient is cut to a whole number:
  // 1280 at scale 1.5 is 853.33 and gives 853.
  if (scale == 0.0f) scale = 1.0f;
  return int32_t(float(w) / scale);
}

// A KIND_REF value does not count as a number here, although the sequence built-ins accept one as
// an index.
bool IsNumber(const RValue* v) {
  const uint32_t kind = RValue_Kind(v);
  return kind == KIND_NUMBER || kind == KIND_INT32 || kind == KIND_INT64 || kind == KIND_BOOL;
}

// Guards the indexing of deviceX and deviceY, so it must be tested before either array is read.
bool ValidDevice(int32_t device) { return device >= 0 && device < IO_DEVICE_COUNT; }

}  // namespace

void Display_WindowToGui(float x, float y, float* guiX, float* guiY) {
  // Uses the x and y part of a 4x4 matrix whose translation sits in elements 12 and 13. With m[0]
  // = 0.5, m[4] = 0 and m[12] = -10, a window x of 100 becomes 40.
  const float* m = g_RoomDraw.guiInverse;
  *guiX = x * m[0] + y * m[4] + m[12];
  *guiY = x * m[1] + y * m[5] + m[13];
}

int32_t Input_DeviceRawX(int32_t device) { return ValidDevice(device) ? g_InputFrame.deviceX[device] : 0; }
int32_t Input_DeviceRawY(int32_t device) { return ValidDevice(device) ? g_InputFrame.deviceY[device] : 0; }

KV_BUILTIN(F_ApplicationSurfaceEnable) {
  // The size is saved on any call made while the surface is on, even one that leaves it on. A call
  // made while it is off keeps the size saved earlier.
  if (g_RoomDraw.appSurfaceEnabled) {
    g_RoomDraw.savedWidth = g_RoomDraw.appSurfaceWidth;
    g_RoomDraw.savedHeight = g_RoomDraw.appSurfaceHeight;
  }
  g_RoomDraw.appSurfaceEnabled = KVGR(args, 0) > 0.5;
}

KV_BUILTIN(F_ApplicationSurfaceIsEnabled) { RValue_FromReal(result, g_RoomDraw.appSurfaceEnabled ? 1 : 0); }
KV_BUILTIN(F_ApplicationSurfaceDrawEnable) { g_RoomDraw.appSurfaceDrawn = KVGR(args, 0) > 0.5; }

KV_BUILTIN(F_ApplicationGetPosition) {
  int32_t rect[4] = {0, 0, 0, 0};
  Window_GetAppSurfaceRect(&rect[0], &rect[1], &rect[2], &rect[3]);
  RefDynamicArrayOfRValue* array = math_arrays::Result_NewArray(result);
  for (int32_t i = 0; i < 4; ++i) RValue_FromReal(array->ElementAt(i), rect[i]);
}

KV_BUILTIN(F_CodeIsCompiled) { RValue_FromReal(result, g_OsFacts.codeIsCompiled ? 1 : 0); }
void (*g_ReleaseModeSwitch)(bool flag) = nullptr;

KV_BUILTIN(F_KslReleaseMode) {
  // The argument is inverted on its way: 1 hands the switch false, 0 hands it true.
  if (g_ReleaseModeSwitch) g_ReleaseModeSwitch(KVGR(args, 0) < 0.5);
}

KV_BUILTIN(F_DeviceMouseXToGui) {
  const int32_t d = KVGI32(args, 0);
  // An invalid device leaves the result as the caller passed it, unlike the raw position
  // built-ins, which answer 0.
  if (!ValidDevice(d)) return;
  float x = 0, y = 0;
  // Both window coordinates are needed for one GUI coordinate, since the matrix may mix the axes.
  Display_WindowToGui(float(g_InputFrame.deviceX[d]), float(g_InputFrame.deviceY[d]), &x, &y);
  // Floor rather than a cast, so positions left of the origin round the same way as the others:
  // -0.5 becomes -1, not 0.
  RValue_FromReal(result, std::floor(x));
}

KV_BUILTIN(F_DeviceMouseYToGui) {
  const int32_t d = KVGI32(args, 0);
  if (!ValidDevice(d)) return;
  float x = 0, y = 0;
  Display_WindowToGui(float(g_InputFrame.deviceX[d]), float(g_InputFrame.deviceY[d]), &x, &y);
  RValue_FromReal(result, std::floor(y));
}

KV_BUILTIN(F_DeviceMouseRawX) { RValue_FromReal(result, Input_DeviceRawX(KVGI32(args, 0))); }
KV_BUILTIN(F_DeviceMouseRawY) { RValue_FromReal(result, Input_DeviceRawY(KVGI32(args, 0))); }
KV_BUILTIN(F_DeviceTilt) { RValue_FromReal(result, 0); }  // no tilt sensor here
KV_BUILTIN(F_DeviceIsKeypadOpen) { RValue_FromReal(result, 0); }
// The frame loop's clock (the runtime's clock unless a test runs the frames on a fixed clock), so
// get_timer and delta_time agree.
KV_BUILTIN(F_GetTimer) { RValue_FromReal(result, double(g_TickClock.now())); }

KV_BUILTIN(F_OsGetConfig) {
  const char* name = g_WadHeader.configName;
  // A null name and an empty one both answer "Default"; the null test must come first.
  RValue_InitString(result, name != nullptr && *name ? name : "Default");
}

KV_BUILTIN(F_OsGetInfo) {
  const int32_t map = OS_GraphicsInfo();
  // Without a map nothing is added and the script receives the negative index, so scripts have to
  // test it before reading keys.
  if (map >= 0) {
    char id[kMachineIdLimit + 1];
    OS_MachineId(id, sizeof id);
    DS_MapAddString(map, "udid", id);
    DS_MapAddReal(map, "is64bit", 1);
  }
  RValue_FromReal(result, map);
}

KV_BUILTIN(F_OsGetLanguage) { RValue_InitString(result, OS_Language()); }
KV_BUILTIN(F_OsGetRegion) { RValue_InitString(result, OS_Region()); }

KV_BUILTIN(F_OsIsNetworkConnected) {
  // The mode defaults to 1 and is only checked for the range 0 to 3; the four values lead to the
  // same query. A mode outside it raises the error and writes no result.
  const int32_t mode = argc > 0 ? KVGI32(args, 0) : 1;
  if (mode < 0 || mode > 3) {
    Error_Report("os_is_network_connected called with unsupported attempt_connection parameter (%d)\n", mode);
    return;
  }
  RValue_FromBool(result, OS_NetworkConnected() ? 1 : 0);
}

KV_BUILTIN(F_OsIsPaused) { RValue_FromReal(result, OS_IsPausedThisFrame() ? 1 : 0); }
KV_BUILTIN(F_WindowHasFocusOs) { RValue_FromReal(result, Window_HasFocus() ? 1 : 0); }
KV_BUILTIN(F_DisplayGetDpiX) { RValue_FromReal(result, OS_DpiX()); }
KV_BUILTIN(F_DisplayGetDpiY) { RValue_FromReal(result, OS_DpiY()); }
KV_BUILTIN(F_DisplayGetGuiWidth) { RValue_FromReal(result, GuiExtent(false)); }
KV_BUILTIN(F_DisplayGetGuiHeight) { RValue_FromReal(result, GuiExtent(true)); }

KV_BUILTIN(F_DisplaySetGuiSize) {
  g_RoomDraw.guiWidth = KVGI32(args, 0);
  g_RoomDraw.guiHeight = KVGI32(args, 1);
  // A fixed size replaces everything an earlier maximise call set: the flag, the offsets and the
  // scales. Left in place, an old scale of 2 would make GuiExtent report a width of 640 as 320.
  g_RoomDraw.guiMaximised = false;
  g_RoomDraw.guiOffsetX = g_RoomDraw.guiOffsetY = GUI_OFFSET_NOT_GIVEN;
  g_RoomDraw.guiScaleX = g_RoomDraw.guiScaleY = 1.0f;
  RefreshGuiIfDrawing();
  RValue_FromReal(result, 0);
}

KV_BUILTIN(F_DisplaySetGuiMaximise) {
  g_RoomDraw.guiMaximised = true;
  // -1 makes GuiExtent take the size from the back buffer instead of a size set earlier.
  g_RoomDraw.guiWidth = g_RoomDraw.guiHeight = -1;
  g_RoomDraw.guiOffsetX = g_RoomDraw.guiOffsetY = GUI_OFFSET_NOT_GIVEN;
  g_RoomDraw.guiScaleX = g_RoomDraw.guiScaleY = 1.0f;
  // Exactly two arguments of -1 mean the same as none, so the scales stay 1 and are not set to -1.
  // With three or more arguments the values are taken as given.
  const bool bothMinusOne = argc == 2 && KVGR(args, 0) == -1.0 && KVGR(args, 1) == -1.0;
  if (!bothMinusOne) {
    // Arguments are optional from the right; those left out keep the defaults set above.
    if (argc > 0) g_RoomDraw.guiScaleX = KVGF(args, 0);
    if (argc > 1) g_RoomDraw.guiScaleY = KVGF(args, 1);
    if (argc > 2) g_RoomDraw.guiOffsetX = KVGF(args, 2);
    if (argc > 3) g_RoomDraw.guiOffsetY = KVGF(args, 3);
  }
  RefreshGuiIfDrawing();
}

KV_BUILTIN(F_UrlOpen) {
  if (argc != 1) {
    Error_Report("Illegal argument count");
    return;
  }
  if (RValue_Kind(&args[0]) != KIND_STRING) {
    Error_Report("Illegal argument type");
    return;
  }
  RValue_FromReal(result, 0);  // what a raised script error leaves
  RValue_FromReal(result, Vexo_OpenUrl(KVGS(args, 0)));
}

// url_open_ext and url_open_full: the first argument only.
KV_BUILTIN(F_UrlOpenFirst) { F_UrlOpen(result, self, other, argc > 0 ? 1 : 0, args); }
KV_BUILTIN(F_UrlGetDomain) { RValue_InitString(result, "localhost"); }

KV_BUILTIN(F_Base64Encode) {
  const char* text = KVGS(args, 0);
  const int32_t length = int32_t(std::strlen(text));
  // Base64 turns each started group of 3 bytes into 4 characters. For 4 bytes this is 16 / 3 = 5,
  // plus 4 makes 9: exactly the 8 characters and a terminator.
  const int32_t size = 4 * length / 3 + 4;
  std::string out(size_t(size), '\0');
  Base64_Encode(text, length, out.data(), size);
  RValue_InitString(result, out.c_str());
}

KV_BUILTIN(F_Base64Decode) {
  const char* text = KVGS(args, 0);
  // Four characters hold at most 3 bytes, and the extra 4 covers rounding and the end: 8
  // characters give 10 bytes of room for at most 6 decoded.
  const int32_t size = 3 * int32_t(std::strlen(text)) / 4 + 4;
  std::string out(size_t(size), '\0');
  Base64_Decode(text, size, out.data(), true);
  RValue_InitString(result, out.c_str());  // ends at the first zero byte
}

// The text is read and dropped; no event is sent.
KV_BUILTIN(F_AnalyticsEvent) { (void)KVGS(args, 0); }

KV_BUILTIN(F_AnalyticsEventExt) {
  // Argument 0 is the event name, so pairs start at 1, and fewer than three arguments are not
  // checked at all. With four, the pair at 1 and 2 can pass, but the key at 3 has no number after
  // it and raises the error.
  for (int32_t i = 1; argc >= 3 && i < argc; i += 2) {
    const bool key = RValue_Kind(&args[i]) == KIND_STRING;
    const bool number = i + 1 < argc && IsNumber(&args[i + 1]);
    if (!key || !number) {
      Error_Report("malformed analytics parameter must be string, number pair");
      return;
    }
  }
}

KV_BUILTIN(F_ShopLeaveRating) {
  for (int32_t i = 0; i < 4 && i < argc; ++i) (void)KVGS(args, i);
}

KV_BUILTIN(F_OsPowersaveEnable) { (void)KVGB(args, 0); }
KV_BUILTIN(F_OsLockOrientation) { RValue_FromReal(result, 0); }  // no orientation on a desktop

KV_BUILTIN(F_OsSetOrientationLock) {
  (void)KVGB(args, 0);
  (void)KVGB(args, 1);
  RValue_FromReal(result, 0);
}

KV_BUILTIN(F_VexoGetDevice) { RValue_FromReal(result, OS_DeviceKind()); }
KV_BUILTIN(F_DisplayGetOrientation) { RValue_FromReal(result, 0); }
KV_BUILTIN(F_ExtensionStubString) { RValue_InitString(result, ""); }

// The cloud service does nothing on this platform; the calls check their arguments, read the
// file a save names, and answer the request counter (0).
namespace {

int32_t g_CloudRequests = 0;

// Raises the script error itself, so callers just return and leave the result unwritten. The count
// comes first because the kind test reads args[1].
bool CloudArgumentsSound(int32_t argc, RValue* args) {
  if (argc != 2) {
    Error_Report("Illegal argument count");
    return false;
  }
  if (RValue_Kind(&args[0]) != KIND_STRING && RValue_Kind(&args[1]) != KIND_STRING) {
    Error_Report("Illegal argument type");
    return false;
  }
  return true;
}

}  // namespace

KV_BUILTIN(F_CloudFileSave) {
  if (!CloudArgumentsSound(argc, args)) return;
  const char* name = KVGS(args, 0);
  char path[1024];
  // A name that resolves to no existing file is logged and answered with 0.
  if (!LoadSave_ResolveExistingPath(path, sizeof path, name)) {
    if (g_DebugConsole) g_DebugConsole->Output("ERROR!!! :: Failed to open file: %s\n", name);
    RValue_FromReal(result, 0);
    return;
  }
  int32_t size = 0;
  uint8_t* bytes = LoadSave_ReadWholeFile(path, &size);
  // The bytes are not used, only released again; the read serves to log a file that cannot be
  // opened. Such a failure does not change the answer, which is the counter either way.
  if (bytes == nullptr && g_DebugConsole) {
    g_DebugConsole->Output("ERROR!!! :: Failed to open file: %s\n", path);
  }
  KV_FREE(bytes);
  RValue_FromReal(result, g_CloudRequests);
}

KV_BUILTIN(F_CloudStringSave) {
  if (!CloudArgumentsSound(argc, args)) return;
  RValue_FromReal(result, g_CloudRequests);
}

KV_BUILTIN(F_CloudSynchronise) { RValue_FromReal(result, g_CloudRequests); }
