// The scratch arena of the argument readers: texts handed out by the string reader (and scratch
// values of native-property reads) live here until the end of the tick. A main block serves
// requests at a cursor; a request that does not fit gets an overflow block 1.5 times the newest
// block (at least 1.5 times the request). The reset, once per tick, frees the overflow blocks and
// resizes the main block to the newest size. Main thread only.
#pragma once
#include <cstdint>

void* ArgScratch_Alloc(uint64_t size);
void ArgScratch_Reset();
// The main block's size (for tests of the reset policy).
uint64_t ArgScratch_MainBlockSize();
