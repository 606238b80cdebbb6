// Stand-ins until the window, program entry, the interpreter and the extension layer provide
// these operations; the error dialog's setting is the error path's own.
#include "runtime/Files/Option/OptionsHooks.h"

#include "runtime/Files/Script/ScriptError.h"
#include "runtime/Platform/Console.h"
#include "runtime/Win32/CommandLine.h"

namespace {

void KeepWindowColour(uint32_t) {}
// The options reset undoes "-noerrors".
void ShowErrorsInDialog() {
  g_LaunchSettings.showErrorsInDialog = true;
  g_ErrorState.displayErrors = true;
}
void NoDebugMode() {}
void NoScriptTrace(bool) {}

void NoNativeLibraries(const char* fileName, const char*) {
  if (g_DebugConsole) {
    g_DebugConsole->Output("PreGraphicsInitFile %s: no native library layer; not called\n",
                           fileName);
  }
}

constexpr OptionsHooks kDefaults{KeepWindowColour, ShowErrorsInDialog, NoDebugMode, NoScriptTrace,
                                 NoNativeLibraries};

}  // namespace

OptionsHooks OptionsHooks_Defaults() { return kDefaults; }

OptionsHooks g_OptionsHooks = kDefaults;
