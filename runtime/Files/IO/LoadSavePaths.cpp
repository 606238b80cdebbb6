#include "runtime/Files/IO/LoadSavePaths.h"

#include <cstring>

#include "host/HostFiles.h"
#include "runtime/Files/IO/FileAccessList.h"
#include "runtime/Files/IO/LoadSaveDirectories.h"
#include "runtime/Files/IO/PathText.h"
#include "runtime/Files/Option/Options.h"
#include "runtime/Platform/Console.h"

namespace {

// The current directory as a folder ending in "/"; false when it cannot be read.
bool CurrentFolder(char* out, size_t capacity) {
  if (!host::GetCurrentDirectory(out, capacity - 1)) return false;
  const size_t length = std::strlen(out);
  if (out[length - 1] != '/') {
    out[length] = '/';
    out[length + 1] = '\0';
  }
  return true;
}

bool CopyResult(char* out, int32_t capacity, const char* path) {
  if (std::strlen(path) >= size_t(capacity)) return false;
  std::strcpy(out, path);
  return true;
}

void ReportRefusal(const char* path) {
  if (g_DebugConsole) {
    g_DebugConsole->Output("Error! not allowing file operation with filename '%s'.\n", path);
  }
}

// The name as an absolute path, both as written (lexical) and with its links resolved.
struct NamedPath {
  char folder[kPathCapacity];  // the current directory, ending in "/"
  char full[kPathCapacity];
  char resolved[kPathCapacity];
};

bool MakeNamedPath(const char* name, NamedPath* path) {
  return CurrentFolder(path->folder, sizeof path->folder) &&
         Path_MakeAbsolute(name, path->folder, path->full, sizeof path->full) &&
         host::ResolvePath(path->full, path->resolved, sizeof path->resolved);
}

// The folder + rest as a path inside the folder, resolved; false when it leads out of it.
bool PlaceInside(const char* folder, const char* rest, char* out, size_t capacity) {
  char joined[kPathCapacity];
  return *folder && Path_Concat(joined, sizeof joined, folder, rest) &&
         host::ResolvePath(joined, out, capacity) && Path_IsInside(out, folder);
}

}  // namespace

int LoadSave_ResolveReadPath(char* out, int32_t capacity, const char* name) {
  if (!out || capacity <= 0) return -1;
  out[0] = '\0';
  if (!name) return -1;
  NamedPath path;
  if (!MakeNamedPath(name, &path)) return 0;
  const char* bundle = LoadSave_BundleDirectory();
  const char* working = LoadSave_WorkingDirectory();
  // A name placed in the bundle is read there only when its resolved path stays inside it, as
  // the write rules hold the save area: a link in the bundle does not lead reads out of it.
  char placed[kPathCapacity];
  const char* result = nullptr;
  if (Path_IsInside(path.full, path.folder)) {
    // A relative name reaches the bundle whatever the current directory is (a folder inside the
    // bundle included); an absolute one inside the bundle keeps its place there.
    const bool relative = !Path_IsSeparator(name[0]);
    const char* rest = !relative && Path_IsInside(path.full, bundle) ? Path_AfterFolder(path.full, bundle)
                                                                     : Path_AfterFolder(path.full, path.folder);
    if (PlaceInside(bundle, rest, placed, sizeof placed)) result = placed;
  } else if (*working && Path_IsInside(path.full, working)) {
    if (PlaceInside(bundle, Path_AfterFolder(path.full, working), placed, sizeof placed)) {
      result = placed;
    }
  } else if (g_Options.SandboxOff ||
             FileAccessList_MatchesResolved(&g_FileReadGrants, path.resolved, false)) {
    result = path.resolved;
  }
  if (result && !CopyResult(out, capacity, result)) out[0] = '\0';
  return 0;
}

int LoadSave_ResolveWritePath(char* out, int32_t capacity, const char* name) {
  if (!out || capacity <= 0) return -1;
  out[0] = '\0';
  if (!name || !*name) return -1;
  NamedPath path;
  if (!MakeNamedPath(name, &path)) {
    ReportRefusal(name);
    return 0;
  }
  const char* saveArea = LoadSave_SaveArea();
  const char* working = LoadSave_WorkingDirectory();
  const bool granted = FileAccessList_MatchesResolved(&g_FileWriteGrants, path.resolved, false);
  // A path already in the save area is taken first, so resolving a result again keeps it.
  const bool inSaveArea = *saveArea && Path_IsInside(path.resolved, saveArea);
  const char* rest = nullptr;
  if (inSaveArea) {
    // Kept as it is.
  } else if (Path_IsInside(path.full, path.folder)) {
    rest = Path_AfterFolder(path.full, path.folder);
  } else if (*working && Path_IsInside(path.full, working)) {
    rest = Path_AfterFolder(path.full, working);
  }
  if (inSaveArea || rest) {
    char placed[kPathCapacity];
    const bool kept = inSaveArea ? CopyResult(out, capacity, path.resolved)
                                 : PlaceInside(saveArea, rest, placed, sizeof placed) &&
                                       CopyResult(out, capacity, placed);
    if (!kept) {
      out[0] = '\0';
      ReportRefusal(path.full);
    } else if (granted && g_DebugConsole) {
      g_DebugConsole->Output("Warning! Save location - redirected to: '%s'\n", out);
    }
    return 0;
  }
  if ((g_Options.SandboxOff || granted) && CopyResult(out, capacity, path.resolved)) return 0;
  out[0] = '\0';
  ReportRefusal(path.full);
  return 0;
}
