// url_open's file and scheme rules, the one-frame pause report and the OS variables.
#include <cctype>
#include <cstring>
#include <strings.h>

#include "runtime/Files/Code/CodeVariableBuiltIn.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Function/OpenURL.h"
#include "runtime/Files/Function/OsQueries.h"
#include "runtime/Files/Function/VexoFunctions.h"
#include "runtime/Files/IO/LoadSave.h"
#include "runtime/Files/IO/LoadSavePaths.h"
#include "runtime/Files/Variable/VariableHandlers.h"
#include "runtime/Files/Variable/VariableRules.h"
#include "runtime/Platform/Console.h"

namespace {

// Size in bytes of the path buffer in Vexo_OpenUrl, terminator included.
constexpr int32_t kUrlCapacity = 1024;
// A request waits in the first flag until OS_UpdatePauseEvent moves it to the second, the one
// scripts see. This keeps the answer steady for the whole frame, whenever the request arrives.
bool g_PauseRequested = false;
bool g_PausedThisFrame = false;

// The full path of a saved file, else of an included one; empty when neither exists.
void ResolveNamedFile(const char* name, char* out, int32_t capacity) {
  // Emptied first, since an empty text is how the caller learns that no file was found. A saved
  // file wins over an included one of the same name.
  out[0] = '\0';
  if (LoadSave_SaveFileExists(name)) {
    LoadSave_ResolveWritePath(out, capacity, name);
  } else if (LoadSave_FileExists(name)) {
    LoadSave_ResolveReadPath(out, capacity, name);
  }
}

}  // namespace

int32_t Vexo_OpenUrl(const char* url) {
  const char* colon = std::strchr(url, ':');
  if (colon == nullptr || colon == url + 1) {
    char path[kUrlCapacity];
    ResolveNamedFile(url, path, sizeof path);
    if (path[0] == '\0') {
      Error_Report("Protocol missing from URL. Should start with http, https, mailto etc or "
                   "reference a saved or included file.");
      return 0;
    }
    return OpenURL(path, true);
  }
  // The comparison ignores case, so "FILE:/" is refused as well.
  if (strncasecmp(url, "file:/", 6) == 0) {
    Error_Report("file URI protocol not support.");
    return 0;
  }
  return OpenURL(url);
}

void OS_RequestPause() { g_PauseRequested = true; }

void OS_UpdatePauseEvent() {
  // A request made before frame 5's update is reported in frame 5 and cleared by frame 6's update.
  // A new request during frame 5 keeps the report on through frame 6.
  if (g_PauseRequested) {
    if (g_DebugConsole) g_DebugConsole->Output("Pause event has been registered for this frame\n");
    g_PausedThisFrame = true;
    g_PauseRequested = false;
  } else if (g_PausedThisFrame) {
    if (g_DebugConsole) g_DebugConsole->Output("Pause event has been unregistered\n");
    g_PausedThisFrame = false;
  }
}

bool OS_IsPausedThisFrame() { return g_PausedThisFrame; }

void OS_ResetPause() { g_PauseRequested = g_PausedThisFrame = false; }

bool VarGet_os_type(InstanceHead*, int32_t, RValue* out) { return Variable_Answer(out, OS_Platform()); }
bool VarGet_os_device(InstanceHead*, int32_t, RValue* out) { return Variable_Answer(out, OS_DeviceKind()); }
bool VarGet_os_version(InstanceHead*, int32_t, RValue* out) { return Variable_Answer(out, OS_Version()); }
// A constant -1, as there is no browser to name.
bool VarGet_os_browser(InstanceHead*, int32_t, RValue* out) { return Variable_Answer(out, -1); }
// The browser size variables answer with the size of the display.
bool VarGet_browser_width(InstanceHead*, int32_t, RValue* out) { return Variable_Answer(out, OS_DisplayWidth()); }
bool VarGet_browser_height(InstanceHead*, int32_t, RValue* out) { return Variable_Answer(out, OS_DisplayHeight()); }

void Vexo_Functions_RegisterVariables() {
  // The null takes the setter's place, which leaves these variables without a write handler.
  Variable_AddBuiltIn("os_type", VarGet_os_type, nullptr);
  Variable_AddBuiltIn("os_device", VarGet_os_device, nullptr);
  Variable_AddBuiltIn("os_version", VarGet_os_version, nullptr);
  Variable_AddBuiltIn("os_browser", VarGet_os_browser, nullptr);
  Variable_AddBuiltIn("browser_width", VarGet_browser_width, nullptr);
  Variable_AddBuiltIn("browser_height", VarGet_browser_height, nullptr);
}
