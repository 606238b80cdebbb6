// The buffer table. Slots change only under "Buffer_Alloc" (reservation, growth, publication and
// emptying); lookups read without a lock. So that a lookup on one thread never reads a slot array
// that another thread's growth has freed, a grown-out array is kept (the arrays add up to less than
// the live one), and the array is published before the larger capacity that makes it reachable.
#include "runtime/Files/Buffer/Buffer_Manager.h"

#include <atomic>
#include <cstring>
#include <mutex>

#include "runtime/Files/Buffer/IBuffer.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Platform/MemoryManager.h"
#include "runtime/Platform/Mutex.h"

Mutex* g_pBufferMutex = nullptr;

namespace {

std::atomic<IBuffer**> g_BufferSlots{nullptr};
std::atomic<int32_t> g_BufferCapacity{0};
Mutex g_BufferAllocMutex;

// Every array the table grew out of; one per doubling.
IBuffer** g_RetiredSlots[32];
int32_t g_RetiredCount = 0;

// Marks a slot taken while its buffer is being made; never handed out as a buffer.
alignas(IBuffer*) char g_ReservedMark;
IBuffer* const kReserved = reinterpret_cast<IBuffer*>(&g_ReservedMark);

bool IsLive(IBuffer* slot) { return slot && slot != kReserved; }

IBuffer* LoadSlot(IBuffer** slots, int32_t index) {
  return std::atomic_ref<IBuffer*>(slots[index]).load(std::memory_order_acquire);
}

void StoreSlot(IBuffer** slots, int32_t index, IBuffer* buffer) {
  std::atomic_ref<IBuffer*>(slots[index]).store(buffer, std::memory_order_release);
}

// Under "Buffer_Alloc": a table twice as large (32 slots at first), its new slots empty.
bool GrowTable() {
  const int32_t capacity = g_BufferCapacity.load(std::memory_order_relaxed);
  if (capacity >= (1 << 30) || g_RetiredCount == 32) return false;
  const int32_t grown = capacity == 0 ? 32 : capacity * 2;
  auto** slots = static_cast<IBuffer**>(
      KV_ALLOC_CLEAR(static_cast<uint64_t>(grown) * sizeof(IBuffer*)));
  if (!slots) return false;
  IBuffer** old = g_BufferSlots.load(std::memory_order_relaxed);
  for (int32_t index = 0; index < capacity; ++index) slots[index] = LoadSlot(old, index);
  g_BufferSlots.store(slots, std::memory_order_release);
  g_BufferCapacity.store(grown, std::memory_order_release);
  if (old) g_RetiredSlots[g_RetiredCount++] = old;
  return true;
}

}  // namespace

void Buffer_InitLocks() {
  static Mutex s_bufferMutex;
  static std::once_flag s_once;
  std::call_once(s_once, [] {
    Mutex_Init(&s_bufferMutex, "g_pBufferMutex");
    Mutex_Init(&g_BufferAllocMutex, "Buffer_Alloc");
    g_pBufferMutex = &s_bufferMutex;
  });
}

BufferMutexLock::BufferMutexLock() : m_Held(true) {
  Buffer_InitLocks();
  Mutex_Lock(g_pBufferMutex);
}

BufferMutexLock::~BufferMutexLock() { Unlock(); }

void BufferMutexLock::Unlock() {
  if (!m_Held) return;
  m_Held = false;
  Mutex_Unlock(g_pBufferMutex);
}

int32_t Buffer_ReserveSlot() {
  Buffer_InitLocks();
  MutexLock lock(&g_BufferAllocMutex);
  const int32_t capacity = g_BufferCapacity.load(std::memory_order_relaxed);
  IBuffer** slots = g_BufferSlots.load(std::memory_order_relaxed);
  for (int32_t index = 0; index < capacity; ++index) {
    if (!LoadSlot(slots, index)) {
      StoreSlot(slots, index, kReserved);
      return index;
    }
  }
  if (!GrowTable()) return -1;
  StoreSlot(g_BufferSlots.load(std::memory_order_relaxed), capacity, kReserved);
  return capacity;
}

void Buffer_StoreInSlot(int32_t index, IBuffer* buffer) {
  Buffer_InitLocks();
  MutexLock lock(&g_BufferAllocMutex);
  if (index >= 0 && index < g_BufferCapacity.load(std::memory_order_relaxed)) {
    StoreSlot(g_BufferSlots.load(std::memory_order_relaxed), index, buffer);
  }
}

IBuffer* Buffer_Get(int32_t index) {
  // The capacity first: the array it was published with is at least that large.
  if (index < 0 || index >= g_BufferCapacity.load(std::memory_order_acquire)) return nullptr;
  IBuffer* buffer = LoadSlot(g_BufferSlots.load(std::memory_order_acquire), index);
  return IsLive(buffer) ? buffer : nullptr;
}

int32_t Buffer_Create(int32_t size, int32_t kind, int32_t alignment) {
  const int32_t index = Buffer_ReserveSlot();
  if (index < 0) return -1;
  IBuffer* buffer = nullptr;
  if (kind == buffer_fast) {
    buffer = new Buffer_Fast(size, kind, alignment);
  } else if (Buffer_IsValidKind(kind)) {
    buffer = new Buffer_Standard(size, kind, alignment);
  } else {
    Error_Report(
        "Unknown buffer type, should be one of buffer_fixed, buffer_grow, buffer_wrap, "
        "buffer_fast, buffer_vbuffer");
  }
  Buffer_StoreInSlot(index, buffer);
  return index;
}

int32_t Buffer_CreateFromMemory(void* memory, int32_t size, bool owns, int32_t kind,
                                int32_t alignment) {
  const int32_t index = Buffer_ReserveSlot();
  if (index < 0) return -1;
  IBuffer* buffer;
  if (kind == buffer_fast) {
    buffer = new Buffer_Fast(size, kind, alignment);
    buffer->WriteArray(buffer_u8, memory, size);
  } else {
    buffer = new Buffer_Standard();
    buffer->InitOverMemory(memory, size, kind, alignment, owns);
  }
  buffer->RaiseUsedSize(size);
  Buffer_StoreInSlot(index, buffer);
  return index;
}

void Buffer_Delete(int32_t index) {
  IBuffer* buffer = Buffer_Get(index);
  if (!buffer) return;
  Buffer_StoreInSlot(index, nullptr);
  delete buffer;
}

void Buffer_DeleteAll() {
  const int32_t capacity = g_BufferCapacity.load(std::memory_order_acquire);
  for (int32_t index = 0; index < capacity; ++index) Buffer_Delete(index);
}

int Buffer_WriteFast(int32_t index, int32_t type, RValue* value) {
  IBuffer* buffer = Buffer_Get(index);
  if (!buffer) {
    Error_Report("Illegal Buffer Index %d", index);
    return -1;
  }
  return buffer->Write(type, value);
}

int Buffer_WriteRaw(int32_t index, const void* bytes, int32_t count) {
  IBuffer* buffer = Buffer_Get(index);
  if (!buffer) {
    Error_Report("Illegal Buffer Index %d", index);
    return -1;
  }
  return buffer->WriteArray(buffer_u8, bytes, count);
}

int32_t Buffer_CountLive(int32_t* highestIndex, int32_t* capacity) {
  const int32_t slotCount = g_BufferCapacity.load(std::memory_order_acquire);
  IBuffer** slots = g_BufferSlots.load(std::memory_order_acquire);
  int32_t count = 0;
  int32_t highest = -1;
  for (int32_t index = 0; index < slotCount; ++index) {
    if (IsLive(LoadSlot(slots, index))) {
      ++count;
      highest = index;
    }
  }
  if (highestIndex) *highestIndex = highest;
  if (capacity) *capacity = slotCount;
  return count;
}
