// The data file's large blobs: the texture pages' data (TXTR) and the sounds' Ogg streams (AUDO;
// a wave stays, its sound's buffer plays from the image). They are read only to be decoded or
// streamed, so the loaded image does not keep them: before the
// first pass the spans they fill are cleared out of the image (their pages given back, reading as
// zeros for the whole run), and every read of a blob comes from the data file the load opened,
// kept open until Wad_Free. The file must stay as it was while the game runs: a blob read after
// the file was cut short or rewritten fails, or gives bytes that no longer decode, and its
// consumer reports it as it does damaged data.
//
// Without a source (an image a test or a tool put in place), blobs are read from the image itself.
#pragma once
#include <cstdint>

// Blobs are read from the open data file `fd` of `size` bytes, which Wad_Free closes.
void WadBlobs_UseFile(int fd, uint32_t size);
// Blobs are read from `bytes` (an embedded image), which outlive the run.
void WadBlobs_UseBytes(const uint8_t* bytes, uint32_t size);
// Back to the image itself; closes the file.
void WadBlobs_Forget();

// Finds the blob spans of the image's TXTR and AUDO chunks and clears them out of it: the whole
// memory pages inside them read as zeros, given back to the system (or, with `keepPages`, for a
// block read into again, zeroed in place). The chunks' own tables stay. A chunk whose tables do
// not hold together is left whole (its reader reports why). Answers the bytes cleared.
uint64_t WadBlobs_TakeOut(uint8_t* image, uint32_t size, bool keepPages = false);

// Reads `count` bytes at file offset `at` into `out`; false after reporting on the debug console
// what could not be read (the range lies past the size the load checked, or the file is now
// shorter or unreadable). Any thread may read.
bool WadBlob_Read(uint32_t at, uint32_t count, void* out);
// The `count` bytes at `at` in a new memory-manager block (the caller frees it), plus `slack`
// zeroed bytes after them; null when they cannot be read (reported).
uint8_t* WadBlob_ReadBlock(uint32_t at, uint32_t count, uint32_t slack = 0);
