// Where buffer files are read and written. Names are used as plain paths here; this is the one
// place the save area's path rules take over, so every buffer file access goes through it.
#pragma once
#include <cstdint>

// Writes the bytes as the whole file (through a temporary file that replaces it, so a failed
// write never leaves a half-written file). On failure answers false with `reason` set to a
// short text that says why.
bool BufferFile_Write(const char* name, const void* bytes, int64_t length, const char** reason);

// Reads the whole file into a new memory-manager block (null for an empty file; the caller frees
// it). False when the file cannot be found or read.
bool BufferFile_Read(const char* name, uint8_t** data, int64_t* length);
