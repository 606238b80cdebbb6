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

// The largest block the C heap hands out of its own space once KeepFreedBlocksInHeap has run; a
// larger one is a mapping of its own.
constexpr size_t kHeapBlockLimit = size_t(1) << 20;

// Keeps freed blocks of up to kHeapBlockLimit in the C heap for the next request, and up to 64 MB
// of free space at its top, instead of following the C heap's changing threshold (whether a block
// is reused would depend on what was freed before it). Larger blocks (texture storage, decoded
// pages, whole tables) are mappings of their own whose pages go back to the system when freed: a
// floor's textures freed at its end would otherwise stay resident as the heap's free space (some
// 150 MiB after the first floor), and mapping them afresh costs no frame anything measurable.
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
