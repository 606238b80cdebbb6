// Whole-file operations on script and runtime file names: each name goes through the path rules
// (LoadSavePaths.h) first. Blocks are memory-manager blocks of the file's size plus one zero byte;
// the caller frees them. Every write replaces the file through a temporary file beside it, so a
// write that fails part-way leaves the old file whole.
#pragma once
#include <cstdint>

// Read rules (the bundle, or a granted path), then the file exists.
bool LoadSave_FileExists(const char* name);
// Write rules (the save area, or a granted path), then the file exists.
bool LoadSave_SaveFileExists(const char* name);
// The file by the read rules / by the write rules, or null (outSize unchanged).
uint8_t* LoadSave_ReadFile(const char* name, int32_t* outSize);
uint8_t* LoadSave_ReadSaveFile(const char* name, int32_t* outSize);
// The read rules at once, then the read on a job worker, whose thread then calls the callback
// with the block (or null), its size and the user value; the callback owns the block. False when
// the name or callback is null or the job cannot be queued.
using LoadSaveReadCallback = void (*)(uint8_t* block, int32_t size, void* user);
bool LoadSave_ReadFileAsync(const char* name, LoadSaveReadCallback callback, void* user);
// Write rules, the directories the path needs, then the bytes as the whole file. False when the
// name is refused or the file cannot be written (`reason`, when given, then says why).
bool LoadSave_WriteFile(const char* name, const void* data, int64_t length,
                        const char** reason = nullptr);
// Write rules, then deletes the file; true when it was deleted.
bool LoadSave_DeleteSaveFile(const char* name);
// Reads an already resolved path; null when it cannot be read (or is larger than 2 GB).
uint8_t* LoadSave_ReadWholeFile(const char* path, int32_t* outSize);

// The path of a name that exists: in the save area when it is there (write rules), else in the
// bundle (read rules). False, with an empty output, when it is in neither.
bool LoadSave_ResolveExistingPath(char* out, int32_t capacity, const char* name);
