// Blocks of whole memory pages mapped for one owner and given back to the system when unmapped,
// for large buffers that are needed for a while and then not at all: a freed C-heap block of that
// size stays resident (the heap keeps freed blocks and its top, host::KeepFreedBlocksInHeap),
// and one freed by another thread than the one that took it stays in that thread's arena.
#pragma once
#include <cstddef>

namespace host {

// The bytes a mapping of at least `bytes` spans: `bytes` rounded up to whole pages.
size_t PageSpan(size_t bytes);

// A zero-filled block of PageSpan(bytes) bytes, touched page by page as it is written; null
// when the system refuses it.
void* MapPages(size_t bytes);

// Gives a block of MapPages back to the system; `bytes` is what it was mapped with. Nothing for
// null.
void UnmapPages(void* block, size_t bytes);

}  // namespace host
