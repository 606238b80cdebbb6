// The runtime's one allocator. Blocks up to 512 bytes and blocks of exactly 16,384 bytes come
// from fixed-size pools; every other block comes from the C heap behind a 32-byte header. Every
// request names its call site. One re-entrant lock guards the allocator, so any thread may
// allocate and free. Built with KV_MEMORY_PASSTHROUGH, every block goes straight to the system
// allocator (for the sanitizer build).
#pragma once
#include <cstddef>
#include <cstdint>

void* MemoryManager_Alloc(uint64_t size, const char* file, int line, bool clear);
void* MemoryManager_AllocAligned(uint64_t size, uint64_t alignment, const char* file, int line,
                                 bool clear);
void MemoryManager_Free(void* block);
void* MemoryManager_Realloc(void* block, uint64_t size, const char* file, int line);
void* MemoryManager_ReallocField(void** field, uint64_t size, const char* file, int line);
bool MemoryManager_IsValidBlock(const void* address);
uint64_t MemoryManager_PoolBytes();
using MemoryStatsCallback = void (*)(void* user, const char* key, int64_t value);
void MemoryManager_ReportStats(MemoryStatsCallback callback, void* user, bool quiet);
void MemoryManager_LogEvent(const char* format, ...);
void MemoryManager_Init();

// Called with the failure text when an allocation fails; `raise` says a script error may be
// raised. Start-up installs the runtime error report.
using OutOfMemoryHandler = void (*)(const char* text, bool raise);
void MemoryManager_SetOutOfMemoryHandler(OutOfMemoryHandler handler);

// C-style entry points for the libraries the runtime links (json-c among them).
extern "C" {
void* kv_calloc(size_t count, size_t size);
void* kv_malloc(size_t size);
void* kv_realloc(void* block, size_t size);
char* kv_strdup(const char* text);
}

// Call-site tagged allocation for the runtime's own code.
#define KV_ALLOC(size) MemoryManager_Alloc((size), __FILE__, __LINE__, false)
#define KV_ALLOC_CLEAR(size) MemoryManager_Alloc((size), __FILE__, __LINE__, true)
#define KV_REALLOC(block, size) MemoryManager_Realloc((block), (size), __FILE__, __LINE__)
#define KV_FREE(block) MemoryManager_Free(block)
