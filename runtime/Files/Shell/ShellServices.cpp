#include "runtime/Files/Shell/ShellServices.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "host/HostEnv.h"
#include "host/HostProcess.h"
#include "runtime/Files/Shell/WindowHooks.h"
#include "runtime/Platform/Console.h"

float g_CurrentDepth = 0.0f;

namespace {

constexpr size_t kPathCapacity = 4096;

std::string g_SavePrePend;
std::string g_BundleDirectory;
bool g_BundleDirectoryKnown = false;

// The per-user data folder: $XDG_DATA_HOME, else ~/.local/share (both the local and the
// roaming save area live there on this system). Empty when neither can be found.
std::string UserDataFolder() {
  const char* data = host::GetEnv("XDG_DATA_HOME");
  if (data && *data == '/') return data;
  const char* home = host::GetEnv("HOME");
  if (home && *home) return std::string(home) + "/.local/share";
  return std::string();
}

}  // namespace

const char* GetSavePrePend() {
  const char* folder = g_WindowSettings.saveFolderName;
  if (!g_SavePrePend.empty() || !folder || !*folder) return g_SavePrePend.c_str();
  std::string base = UserDataFolder();
  if (base.empty()) return g_SavePrePend.c_str();
  g_SavePrePend = base + "/" + folder + "/";
  if (g_DebugConsole) g_DebugConsole->Output("SavePrePend = %s\n", g_SavePrePend.c_str());
  return g_SavePrePend.c_str();
}

void ResetSavePrePend() { g_SavePrePend.clear(); }

// Known once a data file is named: a question asked before (the current folder then) fixes
// nothing, and a new run forgets the folder (ResetBundleDirectory) before it names its file.
const char* GetBundleDirectory() {
  if (!g_BundleDirectoryKnown) {
    const char* name = g_WindowSettings.dataFileName;
    if (name == nullptr || *name == '\0') return "./";
    const char* cut = std::strrchr(name, '/');
    if (!cut) cut = std::strrchr(name, '\\');
    // A bare file name lies in the current folder.
    g_BundleDirectory = cut ? std::string(name, size_t(cut - name)) + "/" : std::string("./");
    g_BundleDirectoryKnown = true;
  }
  return g_BundleDirectory.c_str();
}

void ResetBundleDirectory() { g_BundleDirectoryKnown = false; }

const char* Runner_GetExecutablePath() {
  static char s_path[kPathCapacity];
  static bool s_read = false;
  if (!s_read) {
    s_read = true;
    if (!host::GetExecutablePath(s_path, sizeof s_path)) s_path[0] = '\0';
  }
  return s_path;
}

float Depth_Clamp(float depth) {
  if (depth > 16000.0f) return 16000.0f;
  if (depth < -16000.0f) return -16000.0f;
  return depth;
}

void Depth_SetCurrent(float depth) { g_CurrentDepth = Depth_Clamp(depth); }
