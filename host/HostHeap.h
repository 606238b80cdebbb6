// Queries on the C runtime heap of the host system.
#pragma once
#include <cstddef>
#include <cstdint>

namespace host {

// Bytes the C heap has handed out and not yet taken back, mapped large blocks included.
uint64_t HeapBytesInUse();

// The usable bytes of a block from malloc, calloc, realloc or aligned_alloc.
size_t HeapBlockUsableSize(void* block);

// Asks the system to back the whole 2 MB pages inside [block, block + bytes) with large pages
// when it first touches them: a big table touched all over then costs one fault and one TLB
// entry per 2 MB instead of per 4 KB. Only a hint: nothing changes when it is refused.
void AdviseLargePages(void* block, size_t bytes);

// Keeps freed blocks of up to 32 MB in the C heap for the next request, and up to 64 MB of free
// space at its top, instead of mapping every block above the C heap's changing threshold afresh
// (and the system zeroing and faulting its pages in again). A growing table frees and takes a
// bigger block at each step; the C heap's own threshold only follows the blocks freed so far, so
// without this whether a block is reused depends on what was freed before it.
void KeepFreedBlocksInHeap();

// Gives the system back the pages of the C heap's free blocks, which stay the heap's (their
// pages come back zeroed when next written): a burst of blocks freed amid live ones, where no
// trim of the heap's top reaches, is resident no longer.
void ReturnFreeHeapPages();

// True when the address is the start of a live C-heap block. Only a sanitizer build can tell;
// elsewhere the answer is false.
bool HeapOwnsBlock(const void* address);

// Caps the process's address space at its present size plus extraBytes, so that later requests
// fail as on an exhausted machine (for tests of the out-of-memory paths). False when refused.
bool CapAddressSpace(uint64_t extraBytes);

}  // namespace host
