// Stand-ins until program entry, start-up, the save area's path rules, the dialogs and the
// graphics device exist: names are used as given, nothing is asked of the user, and there is no
// device to start.
#include "runtime/Files/Runner/DataFileSeams.h"

#include <cstdio>

#include "runtime/Files/Runner/DataFileImage.h"
#include "runtime/Platform/Console.h"

char* DataFileName = nullptr;
WadLaunchSettings g_WadLaunchSettings;

const char* WadSeam_ExecutablePath() { return ""; }

void WadSeam_SetProgramDirectory(const char*) {}

char* WadSeam_ResolveReadPath(const char* name) {
  FILE* file = std::fopen(name, "rb");
  if (file == nullptr) return nullptr;
  std::fclose(file);
  return Wad_CopyText(name);
}

char* WadSeam_ResolveWritePath(const char*) { return nullptr; }

char* WadSeam_AskForDataFile() { return nullptr; }

void WadSeam_MessageBox(const char* text) {
  if (g_ReleaseConsole) g_ReleaseConsole->Output("%s\n", text);
}

bool WadSeam_StartGraphics(int32_t, int32_t, uint32_t) { return true; }

void WadSeam_CreateAssetTextures() {}
