// TextArena: copies of texts packed one after another in large memory-manager blocks, for
// tables whose texts all go at once (the variable name tables). A copy costs a bump of a pointer
// instead of a pool block each, and the copies are never freed one by one: Reset frees them all.
// The owner resets it: there is no destructor, so an arena that lives for the whole run is never
// torn down by a static destructor under a table that still points into it.
#pragma once
#include <cstddef>
#include <cstring>

#include "runtime/Platform/MemoryManager.h"

class TextArena {
 public:
  constexpr TextArena() = default;
  TextArena(const TextArena&) = delete;
  TextArena& operator=(const TextArena&) = delete;

  // A copy of the text (with its terminator) that lives until the next Reset.
  char* Copy(const char* text) {
    size_t bytes = std::strlen(text) + 1;
    char* copy;
    if (bytes > kLongText) {
      copy = NewBlock(bytes);  // a block of its own: the current block keeps its room
    } else {
      if (bytes > left_) {
        next_ = NewBlock(kBlockBytes - sizeof(Block));
        left_ = kBlockBytes - sizeof(Block);
      }
      copy = next_;
      next_ += bytes;
      left_ -= bytes;
    }
    std::memcpy(copy, text, bytes);
    return copy;
  }

  // Frees every block; every copy made so far is gone.
  void Reset() {
    while (blocks_ != nullptr) {
      Block* previous = blocks_->previous;
      KV_FREE(blocks_);
      blocks_ = previous;
    }
    next_ = nullptr;
    left_ = 0;
  }

 private:
  struct Block {
    Block* previous;
  };
  static constexpr size_t kBlockBytes = size_t{256} << 10;
  static constexpr size_t kLongText = kBlockBytes / 8;

  // A block with room for `bytes` after its link, in front of the chain; its first free byte.
  char* NewBlock(size_t bytes) {
    auto* block = static_cast<Block*>(KV_ALLOC(sizeof(Block) + bytes));
    block->previous = blocks_;
    blocks_ = block;
    return reinterpret_cast<char*>(block + 1);
  }

  Block* blocks_ = nullptr;
  char* next_ = nullptr;
  size_t left_ = 0;
};
