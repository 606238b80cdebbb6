// Stand-ins until the window, the error dialog, program entry, the interpreter and the extension
// layer provide these operations.
#include "runtime/Files/Option/OptionsHooks.h"

#include "runtime/Platform/Console.h"

namespace {

void KeepWindowColour(uint32_t) {}
void NoErrorDialog() {}
void NoDebugMode() {}
void NoScriptTrace(bool) {}

void NoNativeLibraries(const char* fileName, const char*) {
  if (g_DebugConsole) {
    g_DebugConsole->Output("PreGraphicsInitFile %s: no native library layer; not called\n",
                           fileName);
  }
}

constexpr OptionsHooks kDefaults{KeepWindowColour, NoErrorDialog, NoDebugMode, NoScriptTrace,
                                 NoNativeLibraries};

}  // namespace

OptionsHooks OptionsHooks_Defaults() { return kDefaults; }

OptionsHooks g_OptionsHooks = kDefaults;
