// Checked reads over the loaded data file image, for the loader and for every chunk reader.
//
// Invariant: no reader touches a byte outside the image. Every offset, count and length taken from
// the file passes one of these checks before it is used; a failed check reports, through
// Error_Report, which chunk and which field were wrong, marks the load as failed and answers
// false, so the reader can stop without a crash.
#pragma once
#include <cstdint>
#include <cstring>

// One chunk as its reader sees it. `offset` is the payload's file offset; `image` is the whole
// file (chunk readers may write into their own payload, as the reference fix-ups do).
struct WadChunk {
  uint32_t tag = 0;
  uint32_t offset = 0;
  uint32_t length = 0;
  uint8_t* image = nullptr;
  uint32_t imageSize = 0;
  uint32_t formatVersion = 0;  // the header's format version (0 before the header is read)

  uint8_t* Payload() const { return image + offset; }

  // A value at a payload-relative position.
  bool ReadU32(uint32_t at, uint32_t* out, const char* what) const;
  bool ReadI32(uint32_t at, int32_t* out, const char* what) const;
  bool ReadU64(uint32_t at, uint64_t* out, const char* what) const;
  bool ReadI16(uint32_t at, int16_t* out, const char* what) const;
  bool ReadU8(uint32_t at, uint8_t* out, const char* what) const;
  // A 32-bit value at a file offset.
  bool FileU32(uint32_t fileOffset, uint32_t* out, const char* what) const;
  // True when [fileOffset, fileOffset + length) lies inside the image.
  bool CheckFileRange(uint32_t fileOffset, uint64_t length, const char* what) const;
  // True when a texture-page entry (22 bytes, 16-bit fields) at a file offset lies inside the
  // image at an even offset, so it can be read in place.
  bool CheckPageEntry(uint32_t fileOffset, const char* what) const;
  // True when [at, at + length) lies inside the payload.
  bool CheckPayloadRange(uint32_t at, uint64_t length, const char* what) const;
  // The NUL-terminated text at a file offset; offset 0 gives null.
  bool String(uint32_t fileOffset, const char** out, const char* what) const;
  // The record list shape: the count, checked against the payload, and record i's offset
  // (0 for an empty slot), whose record of recordSize bytes is checked against the image.
  bool ListCount(uint32_t* count) const;
  bool ListRecord(uint32_t index, uint32_t recordSize, uint32_t* recordOffset) const;
};

// The loader's failure state for one load: set by Wad_Fail, cleared when a pass starts.
struct WadLoadState {
  uint32_t failures = 0;        // reports made by Wad_Fail
  bool unresolvedName = false;  // a function or variable name that no table knows
};
extern WadLoadState g_WadLoadState;

// Reports "Error on load\n<tag>: <text>\n" through Error_Report and counts the failure; false.
bool Wad_Fail(uint32_t tag, const char* format, ...) __attribute__((format(printf, 2, 3)));
// The tag as text (four characters, non-printing bytes shown as '?').
struct WadTagText {
  char text[5];
};
WadTagText Wad_TagText(uint32_t tag);

// Little-endian loads and stores at any alignment.
inline uint32_t Wad_LoadU32(const uint8_t* at) {
  uint32_t v;
  std::memcpy(&v, at, 4);
  return v;
}
inline void Wad_StoreU32(uint8_t* at, uint32_t v) { std::memcpy(at, &v, 4); }

// A memory-manager copy of a text; null stays null.
char* Wad_CopyText(const char* text);
