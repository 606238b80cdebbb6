// The "EXTN" chunk: the extension packages of the data file, read in the loader's first pass and
// bound to their native libraries right after.
#pragma once

struct WadChunk;

// Builds the package table from the chunk; false (reported, naming the chunk and the offset)
// when an offset, count or text lies outside it, leaving no packages.
bool Extension_LoadChunk(const WadChunk& chunk);
// The first pass's reader: Extension_LoadChunk, then Extension_BindLibraries.
bool Extension_ReadChunk(const WadChunk& chunk);
