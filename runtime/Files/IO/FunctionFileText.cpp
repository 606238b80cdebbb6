// The text-file built-ins: files read and written line by line through the text handle table.
// Text written gets CR LF line ends; a file opened for writing reaches the disk at its close.
#include <cstdio>
#include <cstring>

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
#include "runtime/Platform/MemoryManager.h"

namespace {

void ReportOpenFailure(const char* name) {
  if (g_DebugConsole) g_DebugConsole->Output("ERROR!!! :: Failed to open file: %s\n", name);
}

// A free text handle, or -1 after the script error.
int32_t TakeTextHandle() {
  const int32_t handle = FileHandles_FreeText();
  if (handle < 0) Error_Report("Cannot open another file (maximum exceeded).");
  return handle;
}

// Puts an opened file into its entry; the handle, or -1 (with the message) when it did not open.
int32_t Install(int32_t handle, BufferedFile* file, const char* path, int32_t state) {
  if (!file) {
    ReportOpenFailure(path);
    return -1;
  }
  TextFileEntry& entry = g_TextFiles[handle];
  entry.path = FileHandles_CopyPath(path);
  entry.file = file;
  entry.state = state;
  return handle;
}

// The file of a handle open in the wanted state, or null after the script error.
BufferedFile* ReadingFile(RValue* args) {
  TextFileEntry* entry = FileHandles_Text(KVGI32(args, 0));
  if (!entry || entry->state != kTextFileReading || !entry->file) {
    Error_Report("File is not opened for reading.");
    return nullptr;
  }
  return entry->file;
}

BufferedFile* WritingFile(RValue* args) {
  TextFileEntry* entry = FileHandles_Text(KVGI32(args, 0));
  if (!entry || entry->state != kTextFileWriting || !entry->file) {
    Error_Report("File not opened for writing.");
    return nullptr;
  }
  return entry->file;
}

KV_FILE_BUILTIN(F_FileTextOpenFromString) {
  Result_Real(result, -1);
  const int32_t handle = TakeTextHandle();
  if (handle < 0) return;
  if (!Arg_IsString(args, argc, 0)) {
    if (g_DebugConsole) g_DebugConsole->Output("ERROR!!! :: wrong type for filename\n");
    return;
  }
  const char* text = RValue_AsStringOrEmpty(&args[0]);
  BufferedFile* file = BufferedFile::OpenOverBytes(text, int32_t(std::strlen(text)), true);
  if (!file) return;
  g_TextFiles[handle].file = file;
  g_TextFiles[handle].state = kTextFileReading;
  Result_Real(result, handle);
}

KV_FILE_BUILTIN(F_FileTextOpenRead) {
  Result_Real(result, -1);
  const int32_t handle = TakeTextHandle();
  if (handle < 0) return;
  const char* name = KVGS(args, 0);
  char path[kPathCapacity];
  if (!LoadSave_ResolveExistingPath(path, sizeof path, name)) {
    ReportOpenFailure(name);
    return;
  }
  Result_Real(result, Install(handle, BufferedFile::Open(path, "rt"), path, kTextFileReading));
}

// Opens a text file for writing in the save area ("w" empties it, "a+" appends), answering its
// handle or -1. Appending to a file of the bundle first copies it into the save area; the
// bundle's copy never changes.
void OpenTextForWriting(RValue* result, RValue* args, const char* fileMode,
                        bool copyFromBundle) {
  Result_Real(result, -1);
  const int32_t handle = TakeTextHandle();
  if (handle < 0) return;
  const char* name = KVGS(args, 0);
  char path[kPathCapacity];
  LoadSave_ResolveWritePath(path, sizeof path, name);
  if (!*path) {
    ReportOpenFailure(name);  // refused by the sandbox: nothing could ever be written
    return;
  }
  if (copyFromBundle && !LoadSave_SaveFileExists(name)) {
    int32_t size = 0;
    if (uint8_t* bytes = LoadSave_ReadFile(name, &size)) {
      LoadSave_WriteFile(path, bytes, size);
      KV_FREE(bytes);
    }
  }
  File_CreateDirectoriesFor(path);
  Result_Real(result, Install(handle, BufferedFile::Open(path, fileMode), path, kTextFileWriting));
}

KV_FILE_BUILTIN(F_FileTextOpenWrite) { OpenTextForWriting(result, args, "w", false); }

KV_FILE_BUILTIN(F_FileTextOpenAppend) { OpenTextForWriting(result, args, "a+", true); }

KV_FILE_BUILTIN(F_FileTextClose) {
  const int32_t handle = KVGI32(args, 0);
  if (handle < 1 || handle >= kFileHandleCount) {
    Error_Report("Trying to close text file that has not been opened.");
    return;
  }
  FileHandles_CloseText(FileHandles_Text(handle));
}

KV_FILE_BUILTIN(F_FileTextReadString) {
  Result_Text(result, "");
  BufferedFile* file = ReadingFile(args);
  if (!file || file->AtEnd()) return;
  const uint8_t* data = file->Data();
  const int32_t start = file->Position();
  int32_t end = start;
  int32_t kept = 0;
  while (end < file->Size() && data[end] != '\r' && data[end] != '\n') {
    if (data[end] != 0xFF) ++kept;
    ++end;
  }
  if (kept == end - start) {  // no byte to drop: the string is made from the line at once
    // (a zero byte ends the text, as it ends the copy below)
    const void* zero = std::memchr(data + start, 0, size_t(kept));
    const int32_t length = zero ? int32_t(static_cast<const uint8_t*>(zero) - (data + start)) : kept;
    Result_Bytes(result, reinterpret_cast<const char*>(data + start), length);
    file->SetPosition(end);
    return;
  }
  auto* text = static_cast<char*>(KV_ALLOC(uint64_t(kept) + 1));
  char* cursor = text;
  for (int32_t i = start; i < end; ++i) {
    if (data[i] != 0xFF) *cursor++ = char(data[i]);
  }
  *cursor = '\0';
  file->SetPosition(end);  // the line end stays unread
  Result_AdoptText(result, text);
}

KV_FILE_BUILTIN(F_FileTextReadln) {
  Result_Text(result, "");
  BufferedFile* file = ReadingFile(args);
  if (!file || file->AtEnd()) return;
  const uint8_t* data = file->Data();
  const int32_t start = file->Position();
  int32_t end = start;
  while (end < file->Size() && data[end++] != '\n') {
  }
  file->SetPosition(end);
  Result_Bytes(result, reinterpret_cast<const char*>(data + start), end - start);
}

KV_FILE_BUILTIN(F_FileTextReadReal) {
  Result_Real(result, 0);
  BufferedFile* file = ReadingFile(args);
  if (!file) return;
  double value = 0;
  file->ReadReal(&value);
  Result_Real(result, value);
}

KV_FILE_BUILTIN(F_FileTextEof) {
  BufferedFile* file = ReadingFile(args);
  RValue_FreeIfRef(result);
  RValue_FromBool(result, file ? file->AtEnd() : 1);
}

KV_FILE_BUILTIN(F_FileTextEoln) {
  BufferedFile* file = ReadingFile(args);
  RValue_FreeIfRef(result);
  RValue_FromBool(result, file ? file->AtLineEnd() : 1);
}

KV_FILE_BUILTIN(F_FileTextWriteString) {
  if (BufferedFile* file = WritingFile(args)) file->WriteText(KVGS(args, 1));
}

KV_FILE_BUILTIN(F_FileTextWriteReal) {
  if (BufferedFile* file = WritingFile(args)) {
    char text[1024];
    std::snprintf(text, sizeof text, "%g ", KVGR(args, 1));
    file->WriteText(text);
  }
}

KV_FILE_BUILTIN(F_FileTextWriteln) {
  if (BufferedFile* file = WritingFile(args)) file->WriteText("\n");
}

constexpr FileBuiltinEntry kTextBuiltins[] = {
    {"file_text_open_from_string", F_FileTextOpenFromString, 1},
    {"file_text_open_read", F_FileTextOpenRead, 1},
    {"file_text_open_write", F_FileTextOpenWrite, 1},
    {"file_text_open_append", F_FileTextOpenAppend, 1},
    {"file_text_close", F_FileTextClose, 1},
    {"file_text_read_string", F_FileTextReadString, 1},
    {"file_text_read_real", F_FileTextReadReal, 1},
    {"file_text_readln", F_FileTextReadln, 1},
    {"file_text_eof", F_FileTextEof, 1},
    {"file_text_eoln", F_FileTextEoln, 1},
    {"file_text_write_string", F_FileTextWriteString, 2},
    {"file_text_write_real", F_FileTextWriteReal, 2},
    {"file_text_writeln", F_FileTextWriteln, 1},
};

}  // namespace

void FunctionFile_RegisterText() {
  FunctionFile_RegisterTable(kTextBuiltins, int32_t(sizeof kTextBuiltins / sizeof kTextBuiltins[0]));
}
