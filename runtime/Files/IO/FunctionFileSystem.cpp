// The whole-file, directory and file-search built-ins. Only files in the save area can be deleted
// or renamed; copies and new directories go into the save area by the write rules.
#include <cstring>

#include "host/HostFiles.h"
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/IO/FileFind.h"
#include "runtime/Files/IO/FunctionFileSupport.h"
#include "runtime/Files/IO/LoadSave.h"
#include "runtime/Files/IO/LoadSaveFOpen.h"
#include "runtime/Files/IO/LoadSavePaths.h"
#include "runtime/Files/IO/PathText.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

KV_FILE_BUILTIN(F_FileExists) {
  const char* name = KVGS(args, 0);
  // Either lookup is enough, and the second runs only when the first finds nothing.
  Result_Real(result, LoadSave_FileExists(name) || LoadSave_SaveFileExists(name) ? 1 : 0);
}

KV_FILE_BUILTIN(F_FileDelete) {
  const char* name = KVGS(args, 0);
  // The existence test guards the deletion, so a name that exists only in the bundle answers 0 and
  // nothing is removed.
  Result_Real(result, LoadSave_SaveFileExists(name) && LoadSave_DeleteSaveFile(name) ? 1 : 0);
}

KV_FILE_BUILTIN(F_FileRename) {
  const char* from = KVGS(args, 0);
  const char* to = KVGS(args, 1);
  if (!LoadSave_SaveFileExists(from)) return;  // the result stays undefined
  char fromPath[kPathCapacity];
  char toPath[kPathCapacity];
  LoadSave_ResolveWritePath(fromPath, sizeof fromPath, from);
  LoadSave_ResolveWritePath(toPath, sizeof toPath, to);
  // Both paths have to be non-empty before File_Rename is called; its 0 means success and is
  // turned into the script's 1.
  Result_Real(result, *fromPath && *toPath && File_Rename(fromPath, toPath) == 0 ? 1 : 0);
}

KV_FILE_BUILTIN(F_FileCopy) {
  // This built-in answers 0 for success and -1 for failure, unlike its neighbours, where 1 is
  // success. Setting -1 first covers both error returns.
  Result_Real(result, -1);
  const char* source = KVGS(args, 0);
  const char* destination = KVGS(args, 1);
  char sourcePath[kPathCapacity];
  char destinationPath[kPathCapacity];
  LoadSave_ResolveExistingPath(sourcePath, sizeof sourcePath, source);
  LoadSave_ResolveWritePath(destinationPath, sizeof destinationPath, destination);
  int32_t size = 0;
  // Whether sourcePath is empty decides here, not the return value of the lookup. If that read
  // gives nothing, the next line tries again with the unresolved name.
  uint8_t* bytes = *sourcePath ? LoadSave_ReadWholeFile(sourcePath, &size) : nullptr;
  if (!bytes) bytes = LoadSave_ReadFile(source, &size);
  if (!bytes) {
    if (g_DebugConsole) g_DebugConsole->Output("Unable to open source file %s\n", source);
    return;
  }
  bool copied = false;
  if (*destinationPath) {
    // The folders have to exist before the file can be written into them.
    File_CreateDirectoriesFor(destinationPath);
    copied = host::WriteFileReplacing(destinationPath, bytes, size_t(size), nullptr);
  }
  // Freed before the outcome is tested, so the failure return does not leak the bytes.
  KV_FREE(bytes);
  if (!copied) {
    if (g_DebugConsole) g_DebugConsole->Output("Unable to open destination file %s\n", destination);
    return;
  }
  Result_Real(result, 0);
}

KV_FILE_BUILTIN(F_DirectoryExists) {
  const char* name = KVGS(args, 0);
  char path[kPathCapacity];
  LoadSave_ResolveWritePath(path, sizeof path, name);
  bool exists = *path && File_DirectoryExists(path);
  // The read path is tried only when the save area has no such folder, so a folder in either place
  // counts.
  if (!exists) {
    LoadSave_ResolveReadPath(path, sizeof path, name);
    exists = *path && File_DirectoryExists(path);
  }
  Result_Real(result, exists ? 1 : 0);
}

KV_FILE_BUILTIN(F_DirectoryCreate) {
  char path[kPathCapacity];
  // An empty path means the name did not resolve, and the answer is 0 without touching the disk.
  LoadSave_ResolveWritePath(path, sizeof path, KVGS(args, 0));
  Result_Real(result, *path && File_CreateDirectoryTree(path) ? 1 : 0);
}

KV_FILE_BUILTIN(F_DirectoryDestroy) {
  char path[kPathCapacity];
  LoadSave_ResolveWritePath(path, sizeof path, KVGS(args, 0));
  // The empty-path test matters most here, because the call removes a whole tree. The script gets
  // no result either way.
  if (*path) File_DeleteDirectoryTree(path);
}

KV_FILE_BUILTIN(F_FileFindFirst) {
  // The whole search happens in this call; F_FileFindNext only steps through the names already
  // gathered.
  Result_Text(result, FileFind_First(KVGS(args, 0), KVGI32(args, 1)));
}

KV_FILE_BUILTIN(F_FileFindNext) { Result_Text(result, FileFind_Next()); }

KV_FILE_BUILTIN(F_FileFindClose) { FileFind_Close(); }

KV_FILE_BUILTIN(F_FileAttributes) {
  // The answer is the set of shared bits, not 0 or 1: attributes 0x21 asked with 0x22 give 0x20,
  // which is 32.
  Result_Real(result, File_GetAttributes(KVGS(args, 0)) & KVGI32(args, 1));
}

// The argument counts have to match the handlers: F_FileFindNext and F_FileFindClose read none,
// since the search they work on is global.
constexpr FileBuiltinEntry kSystemBuiltins[] = {
    {"file_exists", F_FileExists, 1},
    {"file_delete", F_FileDelete, 1},
    {"file_rename", F_FileRename, 2},
    {"file_copy", F_FileCopy, 2},
    {"directory_exists", F_DirectoryExists, 1},
    {"directory_create", F_DirectoryCreate, 1},
    {"directory_destroy", F_DirectoryDestroy, 1},
    {"file_find_first", F_FileFindFirst, 2},
    {"file_find_next", F_FileFindNext, 0},
    {"file_find_close", F_FileFindClose, 0},
    {"file_attributes", F_FileAttributes, 2},
};

}  // namespace

void FunctionFile_RegisterSystem() {
  FunctionFile_RegisterTable(kSystemBuiltins,
                             int32_t(sizeof kSystemBuiltins / sizeof kSystemBuiltins[0]));
}
