// The FORM container: its size check and the walk over its chunks. Both check every header and
// length against the file's size, so a walk never reads past the image.
#pragma once
#include <cstdint>

struct WadChunk;

// True when the image begins with "FORM" and its size field plus 8 is the file size. Otherwise
// reports "Error attempting to load wad file with unexpected size %d szFORM %d" (or that the
// file is no container) and answers false.
bool Wad_CheckContainer(const uint8_t* image, uint32_t size);

enum class WadWalk : uint8_t { Chunk, End, Bad };
// The chunk at *cursor (starting at 8): fills `chunk` and moves the cursor past it. End when the
// cursor reaches the end of the file; Bad (reported) when a chunk's header or payload runs past it.
WadWalk Wad_NextChunk(uint8_t* image, uint32_t size, uint32_t* cursor, WadChunk* chunk);
