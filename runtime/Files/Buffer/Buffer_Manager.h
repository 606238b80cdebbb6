// The buffer table: buffers are named by their index (lowest free slot reused; -1 none).
//
// A slot is empty, reserved (only while its buffer is being made) or live. Reservation happens
// under "Buffer_Alloc"; lookups take no lock, so a thread other than the main one that reads,
// changes or deletes buffers holds "g_pBufferMutex" for the whole access (the frame tick holds it
// while scripts run). Lock order: "g_pBufferMutex" before "Buffer_Alloc".
#pragma once
#include <cstdint>

class IBuffer;
struct Mutex;
struct RValue;

// The lock over buffer contents; made by Buffer_InitLocks.
extern Mutex* g_pBufferMutex;
// Makes "g_pBufferMutex" and "Buffer_Alloc" once; later calls do nothing.
void Buffer_InitLocks();

// Holds "g_pBufferMutex" from construction until Unlock or the end of the scope (an exception
// unwinding through it releases the lock too).
class BufferMutexLock {
 public:
  BufferMutexLock();
  ~BufferMutexLock();
  void Unlock();
  BufferMutexLock(const BufferMutexLock&) = delete;
  BufferMutexLock& operator=(const BufferMutexLock&) = delete;

 private:
  bool m_Held;
};

// A new buffer of a kind (0..4); an unknown kind is reported and its slot released, and the
// index answered then names no buffer.
int32_t Buffer_Create(int32_t size, int32_t kind, int32_t alignment);
// buffer_fast copies the memory (the caller keeps it); other kinds take the memory over, released
// on deletion when `owns`. The used size is the size.
int32_t Buffer_CreateFromMemory(void* memory, int32_t size, bool owns, int32_t kind,
                                int32_t alignment);
// Null for an index that names no live buffer.
IBuffer* Buffer_Get(int32_t index);
void Buffer_Delete(int32_t index);
void Buffer_DeleteAll();
// buffer_write for compiled code: Write(type, value) on the buffer; a missing buffer reports
// "Illegal Buffer Index %d" and answers -1.
int Buffer_WriteFast(int32_t index, int32_t type, RValue* value);
// WriteArray of u8 bytes; a missing buffer reports "Illegal Buffer Index %d" and answers -1.
int Buffer_WriteRaw(int32_t index, const void* bytes, int32_t count);
// buffer_set_surface for runtime code: uploads the surface's size of pixels from the offset;
// false (nothing done) when the buffer holds too few bytes there.
bool Buffer_SetSurface(IBuffer* buffer, int32_t surface, int32_t offset);
// Live buffers; the highest live index (-1 when none) and the slot count through the outs.
int32_t Buffer_CountLive(int32_t* highestIndex, int32_t* capacity);
// Takes the lowest empty slot (growing the table: 32 slots, then doubling) and reserves it.
int32_t Buffer_ReserveSlot();
// Publishes the buffer made for a reserved slot; null releases the reservation.
void Buffer_StoreInSlot(int32_t index, IBuffer* buffer);
