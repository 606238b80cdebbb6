// The file entries of asynchronous saves and loads: making, releasing and the load references.
#pragma once
#include <cstdint>

struct AsyncBufferEntry;

// A save entry holding a copy of `size` bytes; a load entry naming its buffer.
AsyncBufferEntry* AsyncBuffer_NewSaveEntry(const char* fileName, const uint8_t* bytes, int32_t size,
                                           int32_t offset);
AsyncBufferEntry* AsyncBuffer_NewLoadEntry(int32_t bufferIndex, const char* fileName, int32_t size,
                                           int32_t offset);
// Frees every entry of the list with its name and data.
void AsyncBuffer_FreeEntries(AsyncBufferEntry* entries);
// Gives back the async reference each load entry holds on its buffer, with the console warnings
// for a buffer that is gone or a count that would fall below zero.
void AsyncBuffer_ReleaseLoadReferences(AsyncBufferEntry* entries);
