// The read cursor of the curve and sequence chunk readers: it moves forward from a file offset
// and never reads past the chunk's payload. Every failed check reports, through Wad_Fail, which
// field left the chunk, and answers false so the reader stops.
#pragma once
#include <cstdint>
#include <cstring>

#include "runtime/Files/Runner/DataFileImage.h"
#include "runtime/Files/TimeLine/SequenceBase.h"

struct ChunkCursor {
  const WadChunk& chunk;
  uint32_t at;  // file offset

  bool Fail(const char* what) { return Wad_Fail(chunk.tag, "%s is outside the chunk", what); }
  bool Inside(uint64_t length, const char* what) {
    const uint64_t end = uint64_t(chunk.offset) + chunk.length;
    if (at < chunk.offset || at + length > end) return Fail(what);
    return true;
  }
  bool U32(uint32_t* out, const char* what) {
    if (!Inside(4, what)) return false;
    *out = Wad_LoadU32(chunk.image + at);
    at += 4;
    return true;
  }
  bool I32(int32_t* out, const char* what) { return U32(reinterpret_cast<uint32_t*>(out), what); }
  bool F32(float* out, const char* what) { return Floats(out, 1, what); }
  bool Floats(float* out, int32_t count, const char* what) {
    if (!Inside(uint64_t(count) * 4, what)) return false;
    std::memcpy(out, chunk.image + at, size_t(count) * 4);
    at += uint32_t(count) * 4;
    return true;
  }
  // The text at the offset the next word holds (null for 0), checked against the image.
  bool Text(const char** out, const char* what) {
    uint32_t offset = 0;
    return U32(&offset, what) && chunk.String(offset, out, what);
  }
  bool Name(char** out, const char* what) {
    const char* text = nullptr;
    if (!Text(&text, what)) return false;
    *out = Sequence_CopyName(text);
    return true;
  }
  // A count whose records (each at least `recordBytes`) must fit in what is left of the chunk.
  bool Count(int32_t* out, uint32_t recordBytes, const char* what) {
    if (!I32(out, what)) return false;
    if (*out < 0 || !Inside(uint64_t(*out) * recordBytes, what)) return Fail(what);
    return true;
  }
  // To the next multiple of 4 counted from the start of the file.
  void Align() { at = (at + 3) & ~3u; }
};
