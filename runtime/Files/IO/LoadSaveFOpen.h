// The file-system primitives of the file layer, on paths that the path rules already resolved
// (no rules are applied here, except by File_GetAttributes), and the temporary and current
// directories. Paths are UTF-8; the results that are texts are new memory-manager blocks.
#pragma once
#include <cstdint>
#include <cstdio>

FILE* File_OpenUTF8(const char* path, const char* mode);
// True when the path names something that opens for reading and is not a directory.
bool File_ExistsUTF8(const char* path);
// True when the path names neither a directory nor a device.
bool File_IsFile(const char* path);
bool File_DirectoryExists(const char* path);
// Creates one directory; true when it is a directory afterwards.
bool File_CreateDirectory(const char* path);
// Creates a directory and its missing parents. False for a null, empty or relative path (callers
// pass resolved paths) and at the first level that cannot be made; levels made stay.
bool File_CreateDirectoryTree(const char* path);
// Creates the directories that a file path needs (nothing for a path without a separator).
void File_CreateDirectoriesFor(const char* path);
// Deletes a directory with everything in it; symbolic links inside are deleted, never followed.
void File_DeleteDirectoryTree(const char* path);
// 0 on success.
int File_Rename(const char* oldPath, const char* newPath);
// The attributes of a name, found by the write rules and else by the read rules: read-only 0x1,
// hidden 0x2, system 0x4, directory 0x10, archive 0x20; 0 when it exists nowhere.
int32_t File_GetAttributes(const char* name);

// The current directory (without a trailing separator).
char* Support_GetCurrentDirectory();
// Fixes the temporary directory once at start-up: $TMPDIR, else "/tmp" (no separator appended).
const char* Support_InitTempDirectory();
// A copy of the temporary directory.
char* Support_GetTempDirectory();
