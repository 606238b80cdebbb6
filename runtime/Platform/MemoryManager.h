// The runtime's one allocator. Blocks up to 512 bytes and blocks of exactly 16,384 bytes come
// from fixed-size pools; every other block comes from the C heap behind a 32-byte header. Every
// request names its call site. One re-entrant lock guards the allocator, so any thread may
// allocate and free. Built with KV_MEMORY_PASSTHROUGH, every block goes straight to the system
// allocator (for the sanitizer build).
#pragma once
#include <cstddef>
#include <cstdint>

class CBucketBase;

// A block of at least size bytes, zeroed when clear is set; null for size 0 or on failure.
void* MemoryManager_Alloc(uint64_t size, const char* file, int line, bool clear);
// A block of size bytes at a multiple of alignment (a power of two); null for size 0.
void* MemoryManager_AllocAligned(uint64_t size, uint64_t alignment, const char* file, int line,
                                 bool clear);
// Releases a block of any kind; null is ignored, memory from the C heap goes back to it.
void MemoryManager_Free(void* block);
// The block with the new size: the same block when the size is unchanged, else a new block with
// the old contents and a zeroed tail. Null when the size is 0 (the block is released) or on
// failure (the old block stays valid).
void* MemoryManager_Realloc(void* block, uint64_t size, const char* file, int line);
// Growth for blocks with spare room of their own (array element blocks): the block holding at
// least size bytes with the old contents, kept where it lies when the C heap can extend it;
// bytes past the old size are not cleared. Never shrinks. Null on failure (the old block stays
// valid).
void* MemoryManager_Grow(void* block, uint64_t size);
// Reallocates the block held in the field and stores the new pointer there; on failure the
// field keeps the old block and null is returned.
void* MemoryManager_ReallocField(void** field, uint64_t size, const char* file, int line);
// True when the address is a headed block, directly or behind an aligned-block sentinel.
bool MemoryManager_IsValidBlock(const void* address);
// Bytes lying free inside the pools (the size classes and the interpreter's stack pool).
uint64_t MemoryManager_PoolBytes();
// The memory figures of the reports and the remote debugger: bytes in use (heap less the pools'
// free bytes), the pools' free bytes and the peak of the live blocks.
void Debug_GetMemoryUsage(uint64_t* used, uint64_t* free, uint64_t* peak);
using MemoryStatsCallback = void (*)(void* user, const char* key, int64_t value);
// Reports "totalUsed", "free" and "peakUsage" (each when not 0) to the callback and, unless
// quiet, on the release console.
void MemoryManager_ReportStats(MemoryStatsCallback callback, void* user, bool quiet);
// Appends an "EVNT" record to the memory event log when one is attached.
void MemoryManager_LogEvent(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Enables the pools and creates the lock if it does not exist.
void MemoryManager_Init();

// Attaches the memory event log: records are buffered in bufferBytes of memory (0: none) and
// appended to the file whenever the next one would not fit. False when path is null or no buffer
// can be had. Detaching writes what is buffered.
bool MemoryManager_AttachEventLog(const char* path, uint32_t bufferBytes);
void MemoryManager_DetachEventLog();

// Pools with pages of their own whose free bytes count in the memory figures: the interpreter's
// stack pool (part of MemoryManager_PoolBytes) and the member-value pool. Null forgets the pool.
void MemoryManager_RegisterStackPool(const CBucketBase* pool);
void MemoryManager_RegisterMemberValuePool(const CBucketBase* pool);

// A request of size bytes the caller refuses to make (one past what its structure can hold),
// reported as a failed allocation; the caller raises or stops after it.
void MemoryManager_RefuseRequest(uint64_t size);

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
