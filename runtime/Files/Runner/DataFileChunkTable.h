// The readers of the data file's chunks, keyed by tag, one table per pass.
//
// Each tag that the loader knows has an entry from the start: the readers of the loader itself,
// and a no-op reader for every chunk whose asset kind another subsystem owns. That subsystem
// registers its reader for the tag (replacing the no-op) without touching the loader. A tag with
// no entry is unknown: the chunk pass logs it and the load fails.
#pragma once
#include <cstdint>

struct WadChunk;

// Reads one chunk; false when its data is bad (the reader has reported what was wrong).
using WadChunkRead = bool (*)(const WadChunk& chunk);
// Runs once per chunk pass: `reset` before the first chunk, `finish` after the last one.
using WadPassHook = void (*)();

enum class WadPass : uint8_t { PrePass, ChunkPass };

struct WadChunkReaderEntry {
  uint32_t tag;
  WadChunkRead read;   // null: the chunk is known and needs nothing
  WadPassHook reset;   // may be null
  WadPassHook finish;  // may be null
};

// Sets the reader of a tag (replacing the existing entry's reader and hooks); false when the
// table is full.
bool Wad_RegisterChunkReader(WadPass pass, uint32_t tag, WadChunkRead read,
                             WadPassHook reset = nullptr, WadPassHook finish = nullptr);
// The entry of a tag, or null for a tag no reader takes.
const WadChunkReaderEntry* Wad_FindChunkReader(WadPass pass, uint32_t tag);
// The reset and finish hooks of the chunk pass, in table order.
void Wad_RunResetHooks();
void Wad_RunFinishHooks();
// Restores the loader's own table (tests that register readers restore it afterwards).
void Wad_ResetChunkReaders();
