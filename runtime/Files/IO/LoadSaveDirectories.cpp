#include "runtime/Files/IO/LoadSaveDirectories.h"

#include <cstring>

#include "host/HostFiles.h"
#include "runtime/Files/IO/PathText.h"
#include "runtime/Files/Shell/ShellServices.h"

const char* g_SaveAreaDefaultName = "kvgame";

namespace {

// A folder as it was named and as the rules use it; recomputed when the name changes.
struct Folder {
  char source[kPathCapacity] = {};
  char resolved[kPathCapacity] = {};
  bool known = false;
};

Folder g_SaveArea;
Folder g_Bundle;
char g_WorkingDirectory[kPathCapacity] = {};
char g_SaveAreaOverride[kPathCapacity] = {};
char g_BundleOverride[kPathCapacity] = {};

// The absolute, link-free form of a folder with a trailing "/"; empty when it cannot be made.
void ResolveFolder(const char* name, char* out) {
  out[0] = '\0';
  if (!name || !*name) return;
  char current[kPathCapacity];
  if (!host::GetCurrentDirectory(current, sizeof current)) current[0] = '\0';
  char absolute[kPathCapacity];
  if (!Path_MakeAbsolute(name, current, absolute, sizeof absolute)) return;
  if (!host::ResolvePath(absolute, out, kPathCapacity - 1)) {
    out[0] = '\0';
    return;
  }
  const size_t length = std::strlen(out);
  if (out[length - 1] != '/') {
    out[length] = '/';
    out[length + 1] = '\0';
  }
}

const char* Track(Folder* folder, const char* source) {
  if (!folder->known || std::strcmp(folder->source, source) != 0) {
    if (std::strlen(source) >= sizeof folder->source) source = "";
    std::strcpy(folder->source, source);
    ResolveFolder(source, folder->resolved);
    folder->known = true;
  }
  return folder->resolved;
}

void Remember(char* slot, const char* folder) {
  slot[0] = '\0';
  if (folder && std::strlen(folder) < kPathCapacity) std::strcpy(slot, folder);
}

// The save area as it is named now.
const char* CurrentSaveArea() {
  if (g_SaveAreaOverride[0]) return Track(&g_SaveArea, g_SaveAreaOverride);
  const char* prefix = GetSavePrePend();
  if (prefix && *prefix) return Track(&g_SaveArea, prefix);
  char fallback[kPathCapacity];
  if (!host::GetUserDataFolder(fallback, sizeof fallback) ||
      !Path_Concat(fallback, sizeof fallback, fallback, "/") ||
      std::strlen(fallback) + std::strlen(g_SaveAreaDefaultName) + 2 > sizeof fallback) {
    return Track(&g_SaveArea, "");
  }
  std::strcat(fallback, g_SaveAreaDefaultName);
  std::strcat(fallback, "/");
  return Track(&g_SaveArea, fallback);
}

// The save area the stale temporaries were last removed from.
char g_SweptSaveArea[kPathCapacity] = {};

// When the save area opens (first use, or another folder), the temporaries that interrupted
// saves of an earlier run left there are removed.
const char* Opened(const char* saveArea) {
  if (*saveArea && std::strcmp(saveArea, g_SweptSaveArea) != 0) {
    std::strcpy(g_SweptSaveArea, saveArea);
    host::RemoveStaleTemporaries(saveArea);
  }
  return saveArea;
}

}  // namespace

const char* LoadSave_SaveArea() { return Opened(CurrentSaveArea()); }

const char* LoadSave_BundleDirectory() {
  if (g_BundleOverride[0]) return Track(&g_Bundle, g_BundleOverride);
  return Track(&g_Bundle, GetBundleDirectory());
}

const char* LoadSave_WorkingDirectory() { return g_WorkingDirectory; }

void LoadSave_SetWorkingDirectory(const char* dataFilePath) {
  g_WorkingDirectory[0] = '\0';
  if (!dataFilePath) return;
  const char* last = nullptr;
  for (const char* c = dataFilePath; *c; ++c) {
    if (Path_IsSeparator(*c)) last = c;
  }
  if (!last) return;
  char folder[kPathCapacity];
  const size_t length = size_t(last - dataFilePath) + 1;
  if (length >= sizeof folder) return;
  std::memcpy(folder, dataFilePath, length);
  folder[length] = '\0';
  ResolveFolder(folder, g_WorkingDirectory);
}

void LoadSave_OverrideSaveArea(const char* folder) { Remember(g_SaveAreaOverride, folder); }

void LoadSave_OverrideBundleDirectory(const char* folder) { Remember(g_BundleOverride, folder); }
