// The handle tables of the script file functions: one for text files and one for binary files,
// 32 entries each, of which 1 to 31 are used (handle 0 is never given out), so at most 31 files of
// each kind are open at once. A handle is its entry's index; a free entry is found by scanning
// from 1 upwards. Main thread only.
#pragma once
#include <cstdint>

class BufferedFile;

constexpr int32_t kFileHandleCount = 32;

enum TextFileState : int32_t { kTextFileFree = 0, kTextFileReading = 1, kTextFileWriting = 2 };
enum BinaryFileMode : int32_t { kBinaryRead = 0, kBinaryWrite = 1, kBinaryReadWrite = 2 };

struct TextFileEntry {
  char* path;  // the resolved path (own copy), null for a file made from a string
  BufferedFile* file;
  int32_t state;
};

struct BinaryFileEntry {
  char* path;  // the resolved path (own copy)
  int32_t mode;
  BufferedFile* file;
  bool inUse;
};

extern TextFileEntry g_TextFiles[kFileHandleCount];
extern BinaryFileEntry g_BinaryFiles[kFileHandleCount];

// The first free handle, or -1 when all 31 are taken.
int32_t FileHandles_FreeText();
int32_t FileHandles_FreeBinary();
// The open entry of a handle, or null outside 1 to 31 or when it is not open.
TextFileEntry* FileHandles_Text(int32_t handle);
BinaryFileEntry* FileHandles_Binary(int32_t handle);
// Closes the file of an entry (writing it back when it was open for writing), frees its path and
// frees the entry.
void FileHandles_CloseText(TextFileEntry* entry);
void FileHandles_CloseBinary(BinaryFileEntry* entry);
// A memory-manager copy of a path.
char* FileHandles_CopyPath(const char* path);

// Empties both tables without writing anything (the file group does it before it registers).
void FileHandles_Reset();
// At exit: closes every open binary and text file, writing back what was open for writing, so a
// file still open when the program ends is not lost; then ends the asynchronous event list.
void File_Shutdown();
