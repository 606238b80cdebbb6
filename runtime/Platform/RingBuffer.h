// A byte ring shared by one writer thread and one reader thread through its own lock. One byte
// always stays free, so a full ring holds capacity - 1 bytes; a write that does not fit is cut,
// never overwriting what waits to be read.
#pragma once
#include <cstdint>

#include "runtime/Platform/Mutex.h"

class RingBuffer {
 public:
  explicit RingBuffer(uint64_t size);
  ~RingBuffer();
  RingBuffer(const RingBuffer&) = delete;
  RingBuffer& operator=(const RingBuffer&) = delete;

  // Readable bytes.
  uint64_t Available();
  // Up to n bytes into destination; the bytes read.
  uint64_t Read(void* destination, uint64_t n);
  // Up to n bytes from source, as many as fit; the bytes written.
  uint64_t Write(const void* source, uint64_t n);

 private:
  uint64_t Readable() const { return (capacity_ + write_ - read_) % capacity_; }

  Mutex lock_;
  uint8_t* storage_;
  uint64_t capacity_;
  uint32_t read_ = 0;
  uint32_t write_ = 0;
};
