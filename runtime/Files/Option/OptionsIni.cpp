// The runtime's keys of "options.ini": the pre-graphics library calls, the "Windows" settings
// (each unless the command line fixed it) and the "DEFAULT" settings.
//
// A pre-graphics library is named by a plain file name and loaded only from the program's own
// folder: a value holding a path is refused, so the file cannot make the program load a library
// from anywhere else.
#include <cstdlib>
#include <cstring>

#include "runtime/Files/Option/Options.h"
#include "runtime/Files/Option/OptionsHooks.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/Timing.h"

char* g_OptionsIniPath = nullptr;

namespace {

int32_t Number(const char* text) { return text ? int32_t(std::strtol(text, nullptr, 10)) : 0; }

// Exactly "True" is yes, exactly "False" is no, anything else is yes when its number is not 0.
void ReadYesNo(const OptionsIni* ini, const char* key, bool* field) {
  const char* value = ini->Read("DEFAULT", key);
  if (value == nullptr) return;
  if (std::strcmp(value, "True") == 0) {
    *field = true;
  } else if (std::strcmp(value, "False") == 0) {
    *field = false;
  } else {
    *field = Number(value) != 0;
  }
}

void RunPreGraphicsLibraries(const OptionsIni* ini) {
  for (int32_t i = 0; i < ini->SectionCount(); ++i) {
    const char* section = ini->SectionName(i);
    const char* file = ini->Read(section, "PreGraphicsInitFile");
    if (file == nullptr) continue;
    if (!Options_IsPlainFileName(file)) {
      if (g_DebugConsole) {
        g_DebugConsole->Output(
            "options.ini [%s]: PreGraphicsInitFile \"%s\" is not a plain file "
            "name; libraries load only from the program's folder\n",
            section, file);
      }
      continue;
    }
    const char* argument = ini->Read(section, "PreGraphicsInitArg");
    g_OptionsHooks.runPreGraphicsInit(file, argument ? argument : "");
  }
}

}  // namespace

bool Options_IsPlainFileName(const char* name) {
  if (name == nullptr || name[0] == '\0') return false;
  if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return false;
  return std::strpbrk(name, "/\\:") == nullptr;
}

void Options_ReadPreGraphics(const OptionsIni* ini) {
  if (ini == nullptr) return;
  RunPreGraphicsLibraries(ini);
  OptionSettings& o = g_Options;
  if (const char* v = ini->Read("Windows", "VertexBufferMethod"); v && !o.vertexBufferFixed) {
    switch (Number(v)) {
      case 0:
        o.vertexBufferFirst = true;
        o.vertexBufferSecond = false;
        break;
      case 1:
        o.vertexBufferFirst = false;
        o.vertexBufferSecond = false;
        break;
      case 2:
        o.vertexBufferFirst = false;
        o.vertexBufferSecond = true;
        break;
      default:
        break;
    }
  }
  if (const char* v = ini->Read("Windows", "AlternateSyncMethod"); v && !o.alternateSyncFixed) {
    if (Number(v) != 0) o.alternateSync = true;
  }
  if (const char* v = ini->Read("Windows", "SleepMargin"); v && !o.sleepMarginFixed) {
    int32_t margin = Number(v);
    g_SleepMargin = margin > 0 ? margin : 0;
  }
  if (const char* v = ini->Read("Windows", "CodeWatchdog"); v && !o.codeWatchdogFixed) {
    g_OptionsHooks.setCodeWatchdog(Number(v));
  }
}

void Options_ReadRunnerIni(const OptionsIni* ini) {
  if (ini == nullptr) return;
  Options_ReadPreGraphics(ini);
  OptionSettings& o = g_Options;
  ReadYesNo(ini, "OrientLandscape", &o.orientLandscape);
  ReadYesNo(ini, "OrientLandscapeFlipped", &o.orientLandscapeFlipped);
  ReadYesNo(ini, "OrientPortrait", &o.orientPortrait);
  ReadYesNo(ini, "OrientPortraitFlipped", &o.orientPortraitFlipped);
  if (const char* v = ini->Read("DEFAULT", "Debug"); v && Number(v) != 0) {
    g_OptionsHooks.enableDebugMode();
  }
  if (const char* v = ini->Read("DEFAULT", "Trace")) g_OptionsHooks.setScriptTrace(Number(v) != 0);
}
