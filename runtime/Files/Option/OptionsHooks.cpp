// Stand-ins until the window and program entry provide these operations; the error dialog's
// setting is the error path's own, the script trace the interpreter's, the pre-graphics call the
// native libraries'.
#include "runtime/Files/Option/OptionsHooks.h"

#include "runtime/Files/Code/VMWatchdog.h"
#include "runtime/Files/Code/VM_Exec.h"
#include "runtime/Files/Extension/DLLFunctions.h"
#include "runtime/Files/Script/ScriptError.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/LaunchSettings.h"

namespace {

void KeepWindowColour(uint32_t) {}
// The options reset undoes "-noerrors".
void ShowErrorsInDialog() {
  g_LaunchSettings.showErrorsInDialog = true;
  g_ErrorState.displayErrors = true;
}
void NoDebugMode() {}

void PreGraphicsLibrary(const char* fileName, const char* argument) {
  DLL_PreGraphicsInit(fileName, "PreGraphicsInitialisation", argument);
}

constexpr OptionsHooks kDefaults{KeepWindowColour, ShowErrorsInDialog, NoDebugMode, VM_SetScriptTrace,
                                 VM_SetWatchdogSeconds, PreGraphicsLibrary};

}  // namespace

OptionsHooks OptionsHooks_Defaults() { return kDefaults; }

OptionsHooks g_OptionsHooks = kDefaults;
