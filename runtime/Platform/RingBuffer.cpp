/*
 * Moves bytes through a circular block, with both positions wrapping at the capacity. Each public
 * call holds the lock throughout, so the count it computes stays true while it copies.
 */
#include "runtime/Platform/RingBuffer.h"

#include <cstring>

#include "runtime/Platform/MemoryManager.h"

// Sizes 0 and 1 become 2: with one byte kept free, a smaller ring could hold nothing.
RingBuffer::RingBuffer(uint64_t size) : capacity_(size > 1 ? size : 2) {
  Mutex_Init(&lock_, "KVRingBufferMutex");
  storage_ = static_cast<uint8_t*>(KV_ALLOC_CLEAR(capacity_));
}

RingBuffer::~RingBuffer() {
  KV_FREE(storage_);
  Mutex_Destroy(&lock_);
}

uint64_t RingBuffer::Available() {
  MutexLock lock(&lock_);
  return Readable();
}

uint64_t RingBuffer::Read(void* destination, uint64_t n) {
  MutexLock lock(&lock_);
  const uint64_t readable = Readable();
  const uint64_t k = n < readable ? n : readable;
  if (k == 0) return 0;
  // The copy splits at the block's end: with capacity 8, read_ 6 and k 5, 2 bytes come from offset
  // 6 and 3 from offset 0, leaving read_ at 3.
  const uint64_t first = k < capacity_ - read_ ? k : capacity_ - read_;
  std::memcpy(destination, storage_ + read_, first);
  std::memcpy(static_cast<uint8_t*>(destination) + first, storage_, k - first);
  read_ = uint32_t((read_ + k) % capacity_);
  return k;
}

uint64_t RingBuffer::Write(const void* source, uint64_t n) {
  MutexLock lock(&lock_);
  const uint64_t writable = capacity_ - 1 - Readable();
  const uint64_t k = n < writable ? n : writable;
  if (k == 0) return 0;
  const uint64_t first = k < capacity_ - write_ ? k : capacity_ - write_;
  std::memcpy(storage_ + write_, source, first);
  std::memcpy(storage_, static_cast<const uint8_t*>(source) + first, k - first);
  write_ = uint32_t((write_ + k) % capacity_);
  return k;
}
