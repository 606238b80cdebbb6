/*
 * Bounds-checks and decodes values in the loaded image, so a malformed file ends in a reported
 * failure instead of a stray read. Positions come in two kinds: payload-relative ones go through
 * CheckPayloadRange, file offsets are tested against the image size. Failures end in Wad_Fail,
 * which counts them in g_WadLoadState and returns false for the reader to pass on. Text and record
 * offsets lead back into the same image, so what they yield lasts only as long as the image does.
 */
#include "runtime/Files/Runner/DataFileImage.h"

#include <bit>
#include <cstdarg>
#include <cstdio>

#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Platform/MemoryManager.h"

static_assert(std::endian::native == std::endian::little,
              "the data file is read in place as little-endian");

WadLoadState g_WadLoadState;

WadTagText Wad_TagText(uint32_t tag) {
  WadTagText t;
  for (int i = 0; i < 4; ++i) {
    // The lowest byte comes first, matching the order in the file: 0x4D524F46 gives "FORM".
    char c = char((tag >> (8 * i)) & 0xFF);
    t.text[i] = (c >= 0x20 && c < 0x7F) ? c : '?';
  }
  t.text[4] = '\0';
  return t;
}

bool Wad_Fail(uint32_t tag, const char* format, ...) {
  char detail[768];
  va_list args;
  va_start(args, format);
  // Text beyond 767 characters is cut off, and the buffer stays terminated.
  vsnprintf(detail, sizeof detail, format, args);
  va_end(args);
  ++g_WadLoadState.failures;
  Error_Report("Error on load\n%s: %s\n", Wad_TagText(tag).text, detail);
  return false;
}

char* Wad_CopyText(const char* text) {
  if (text == nullptr) return nullptr;
  size_t length = std::strlen(text) + 1;
  char* copy = static_cast<char*>(KV_ALLOC(length));
  std::memcpy(copy, text, length);
  return copy;
}

bool WadChunk::CheckPayloadRange(uint32_t at, uint64_t bytes, const char* what) const {
  // The sum is made in 64 bits because a 32-bit one could wrap: 0xFFFFFFFC + 8 would become 4 and
  // pass. A zero-byte range at exactly the payload's end is accepted.
  if (uint64_t(at) + bytes <= length) return true;
  return Wad_Fail(tag, "%s at payload offset %u (%llu bytes) runs past the chunk's %u bytes", what,
                  at, static_cast<unsigned long long>(bytes), length);
}

bool WadChunk::CheckFileRange(uint32_t fileOffset, uint64_t bytes, const char* what) const {
  if (uint64_t(fileOffset) + bytes <= imageSize) return true;
  return Wad_Fail(tag, "%s at file offset %u (%llu bytes) lies outside the file (%u bytes)", what,
                  fileOffset, static_cast<unsigned long long>(bytes), imageSize);
}

bool WadChunk::CheckPageEntry(uint32_t fileOffset, const char* what) const {
  if (!CheckFileRange(fileOffset, 22, what)) return false;
  return (fileOffset & 1) == 0 || Wad_Fail(tag, "%s at odd offset %u", what, fileOffset);
}

bool WadChunk::ReadU32(uint32_t at, uint32_t* out, const char* what) const {
  // On failure *out keeps its old value, so callers must test the result before using it.
  if (!CheckPayloadRange(at, 4, what)) return false;
  *out = Wad_LoadU32(Payload() + at);
  return true;
}

bool WadChunk::ReadI32(uint32_t at, int32_t* out, const char* what) const {
  uint32_t v;
  if (!ReadU32(at, &v, what)) return false;
  *out = int32_t(v);
  return true;
}

bool WadChunk::ReadU64(uint32_t at, uint64_t* out, const char* what) const {
  if (!CheckPayloadRange(at, 8, what)) return false;
  std::memcpy(out, Payload() + at, 8);
  return true;
}

bool WadChunk::ReadI16(uint32_t at, int16_t* out, const char* what) const {
  if (!CheckPayloadRange(at, 2, what)) return false;
  std::memcpy(out, Payload() + at, 2);
  return true;
}

bool WadChunk::ReadU8(uint32_t at, uint8_t* out, const char* what) const {
  if (!CheckPayloadRange(at, 1, what)) return false;
  *out = Payload()[at];
  return true;
}

bool WadChunk::FileU32(uint32_t fileOffset, uint32_t* out, const char* what) const {
  if (!CheckFileRange(fileOffset, 4, what)) return false;
  *out = Wad_LoadU32(image + fileOffset);
  return true;
}

bool WadChunk::String(uint32_t fileOffset, const char** out, const char* what) const {
  *out = nullptr;
  if (fileOffset == 0) return true;
  if (fileOffset >= imageSize) {
    return Wad_Fail(tag, "%s: text offset %u lies outside the file (%u bytes)", what, fileOffset,
                    imageSize);
  }
  // The search is capped at the bytes left in the image, so unterminated text is reported rather
  // than read past the end. The result points into the image and is not a copy.
  const void* end = std::memchr(image + fileOffset, 0, imageSize - fileOffset);
  if (end == nullptr) {
    return Wad_Fail(tag, "%s: text at offset %u has no terminator before the end of the file", what,
                    fileOffset);
  }
  *out = reinterpret_cast<const char*>(image + fileOffset);
  return true;
}

bool WadChunk::ListCount(uint32_t* count) const {
  if (!ReadU32(0, count, "record count")) return false;
  // Three records need 3 * 4 + 4 = 16 bytes. In 32 bits a count of 0x40000000 would multiply to 0
  // and pass.
  if (uint64_t(*count) * 4 + 4 <= length) return true;
  return Wad_Fail(tag, "record count %u needs %llu bytes of offsets but the chunk has %u", *count,
                  static_cast<unsigned long long>(uint64_t(*count) * 4 + 4), length);
}

bool WadChunk::ListRecord(uint32_t index, uint32_t recordSize, uint32_t* recordOffset) const {
  // Offsets follow the 4-byte count, so index 2 is read at payload byte 12.
  if (!ReadU32(4 + index * 4, recordOffset, "record offset")) return false;
  // An empty slot counts as success, so callers must test for 0 before following the offset.
  if (*recordOffset == 0) return true;
  if (uint64_t(*recordOffset) + recordSize <= imageSize) return true;
  return Wad_Fail(tag, "record %u at file offset %u (%u bytes) lies outside the file (%u bytes)",
                  index, *recordOffset, recordSize, imageSize);
}
