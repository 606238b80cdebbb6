// A few blocks of decoded page pixels kept for the next pages. A page is many megabytes; a fresh
// block of that size faults in each of its pages as it is written, so a block given back after
// its page's upload is kept and lent again while more pages are to come. Each block is a mapping
// of its own (host/HostPages.h): one freed goes back to the system at once, which a C-heap block
// of the decoding thread's would not. Blocks in the pool are poisoned for the address sanitizer,
// so a write through a pointer to pixels given back is still caught; a block lent for fewer bytes
// than it has keeps its tail poisoned. Not thread-safe: its owner locks around it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class PageBufferPool {
 public:
  explicit PageBufferPool(size_t mostKept) : mostKept_(mostKept) {}
  ~PageBufferPool() { Clear(); }
  PageBufferPool(const PageBufferPool&) = delete;
  PageBufferPool& operator=(const PageBufferPool&) = delete;

  // A block of at least `bytes`: the smallest kept one that holds them, else a new one (null
  // when the system has no memory for it), and the kept ones, which hold none, are freed.
  // `capacity` gets the block's size, to give it back with.
  uint8_t* Take(size_t bytes, size_t* capacity);
  // Keeps the block, or frees the smallest of it and the kept ones when the pool is full.
  // Nothing for null.
  void Give(uint8_t* block, size_t capacity);
  // Frees every kept block.
  void Clear();

  size_t Kept() const { return kept_.size(); }

 private:
  struct Block {
    uint8_t* data;
    size_t capacity;
  };
  static void Free(uint8_t* block, size_t capacity);
  size_t mostKept_;
  std::vector<Block> kept_;
};
