// The binary-file built-ins: files read and written byte by byte through the binary handle table.
// A file opened for writing reaches the disk at its close (or rewrite).
#include <cstdint>

#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/IO/BufferedFile.h"
#include "runtime/Files/IO/FileHandles.h"
#include "runtime/Files/IO/FunctionFileSupport.h"
#include "runtime/Files/IO/LoadSave.h"
#include "runtime/Files/IO/LoadSaveFOpen.h"
#include "runtime/Files/IO/LoadSavePaths.h"
#include "runtime/Files/IO/PathText.h"
#include "runtime/Platform/Console.h"

namespace {

const char* ModeLetters(int32_t mode) {
  if (mode == kBinaryRead) return "rb";
  if (mode == kBinaryWrite) return "wb";
  return "rw";
}

// The open entry of the first argument, or null after the script error.
BinaryFileEntry* OpenEntry(RValue* args) {
  // Reports the error itself, so callers simply stop on null. Handlers that set no result
  // beforehand then leave it as they received it.
  BinaryFileEntry* entry = FileHandles_Binary(KVGI32(args, 0));
  if (!entry || !entry->file) {
    Error_Report("File is not opened.");
    return nullptr;
  }
  return entry;
}

KV_FILE_BUILTIN(F_FileBinOpen) {
  Result_Real(result, -1);
  // The handle is looked up before the file is opened, so a full table costs no open file. The
  // entry is filled only after the open succeeded, which leaves the handle free on failure.
  const int32_t handle = FileHandles_FreeBinary();
  if (handle < 0) {
    Error_Report("Cannot open another file (maximum exceeded).");
    return;
  }
  const char* name = KVGS(args, 0);
  int32_t mode = KVGI32(args, 1);
  // Any other number means reading and writing: 7 and -1 both become kBinaryReadWrite.
  if (mode != kBinaryRead && mode != kBinaryWrite) mode = kBinaryReadWrite;
  char path[kPathCapacity];
  // A file that already exists is opened where it is found; otherwise the write path of the name
  // is used.
  if (!LoadSave_ResolveExistingPath(path, sizeof path, name)) {
    LoadSave_ResolveWritePath(path, sizeof path, name);
  }
  // Opening for reading creates no folders, so a failed read leaves the disk unchanged.
  if (mode != kBinaryRead && *path) File_CreateDirectoriesFor(path);
  BufferedFile* file = *path ? BufferedFile::Open(path, ModeLetters(mode)) : nullptr;
  if (!file) {
    if (g_DebugConsole) g_DebugConsole->Output("Error opening binary file %s\n", name);
    return;
  }
  BinaryFileEntry& entry = g_BinaryFiles[handle];
  // The entry needs its own copy because the buffer ends with this call and F_FileBinRewrite opens
  // the file again by this path.
  entry.path = FileHandles_CopyPath(path);
  entry.mode = mode;
  entry.file = file;
  entry.inUse = true;
  Result_Real(result, handle);
}

KV_FILE_BUILTIN(F_FileBinClose) {
  BinaryFileEntry* entry = FileHandles_Binary(KVGI32(args, 0));
  if (!entry) {
    Error_Report("Trying to close unopened file.");
    return;
  }
  FileHandles_CloseBinary(entry);
}

KV_FILE_BUILTIN(F_FileBinRewrite) {
  BinaryFileEntry* entry = FileHandles_Binary(KVGI32(args, 0));
  if (!entry) {
    Error_Report("Trying to rewrite unopened file.");
    return;
  }
  // The old file is closed before the same path is opened again, so its pending bytes cannot land
  // on top of the new, emptied file.
  BufferedFile::Close(entry->file);
  entry->file = BufferedFile::Open(entry->path, "wb+");
  if (!entry->file) {
    // The file pointer is null here, so this only frees the path and gives the handle back.
    FileHandles_CloseBinary(entry);
    return;
  }
  entry->file->Seek(0, 0);
  // From now on F_FileBinReadByte refuses this handle, whatever mode it was opened with.
  entry->mode = kBinaryWrite;
}

KV_FILE_BUILTIN(F_FileBinPosition) {
  if (BinaryFileEntry* entry = OpenEntry(args)) Result_Real(result, entry->file->Position());
}

KV_FILE_BUILTIN(F_FileBinSize) {
  if (BinaryFileEntry* entry = OpenEntry(args)) Result_Real(result, entry->file->Size());
}

KV_FILE_BUILTIN(F_FileBinSeek) {
  if (BinaryFileEntry* entry = OpenEntry(args)) entry->file->Seek(KVGI32(args, 1), 0);
}

KV_FILE_BUILTIN(F_FileBinReadByte) {
  Result_Real(result, 0);
  BinaryFileEntry* entry = OpenEntry(args);
  if (!entry) return;
  uint8_t byte = 0;
  // The mode is tested first, so a write-only file is never read and its position stays put. A
  // read at the end of the file gives no byte and reports the same error.
  if (entry->mode == kBinaryWrite || entry->file->ReadBytes(&byte, 1, 1) != 1) {
    Error_Report("Error reading byte.");
    return;
  }
  Result_Real(result, byte);
}

KV_FILE_BUILTIN(F_FileBinWriteByte) {
  BinaryFileEntry* entry = OpenEntry(args);
  // Writing to a file opened for reading is ignored without a message; an unopened handle has
  // already been reported by OpenEntry.
  if (!entry || entry->mode == kBinaryRead) return;
  // Only the low eight bits are written: 256 becomes 0, 300 becomes 44 and -1 becomes 255.
  const uint8_t byte = uint8_t(KVGI32(args, 1) & 0xFF);
  entry->file->WriteBytes(&byte, 1, 1);
}

// The numbers are argument counts and have to cover the highest index a handler reads, such as
// index 1 in F_FileBinSeek.
constexpr FileBuiltinEntry kBinaryBuiltins[] = {
    {"file_bin_open", F_FileBinOpen, 2},
    {"file_bin_rewrite", F_FileBinRewrite, 1},
    {"file_bin_close", F_FileBinClose, 1},
    {"file_bin_position", F_FileBinPosition, 1},
    {"file_bin_size", F_FileBinSize, 1},
    {"file_bin_seek", F_FileBinSeek, 2},
    {"file_bin_read_byte", F_FileBinReadByte, 1},
    {"file_bin_write_byte", F_FileBinWriteByte, 2},
};

}  // namespace

void FunctionFile_RegisterBinary() {
  FunctionFile_RegisterTable(kBinaryBuiltins,
                             int32_t(sizeof kBinaryBuiltins / sizeof kBinaryBuiltins[0]));
}
