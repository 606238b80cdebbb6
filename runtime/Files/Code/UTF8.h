// UTF-8 text operations. Texts are NUL-terminated byte strings. Nothing is validated: a
// sequence's length comes from its lead byte alone and malformed input decodes to some code point.
// One guarantee holds for any input: no operation reads past the terminator. A NUL where a
// sequence expects a following byte ends the sequence there (the missing bits count as zero)
// and the decoder stops on the NUL, so a walk over cut-short text still ends at its terminator.
#pragma once
#include <cstdint>

// Writes 1 to 4 bytes for the code point at *cursor and advances the cursor. The caller makes
// the buffer large enough (4 bytes per code point suffice).
inline void UTF8_PutChar(char** cursor, uint32_t codePoint) {
  char* out = *cursor;
  if (codePoint < 0x80) {
    out[0] = static_cast<char>(codePoint);
    *cursor = out + 1;
  } else if (codePoint < 0x800) {
    out[0] = static_cast<char>(0xC0 | (codePoint >> 6));
    out[1] = static_cast<char>(0x80 | (codePoint & 0x3F));
    *cursor = out + 2;
  } else if (codePoint < 0x10000) {
    out[0] = static_cast<char>(0xE0 | ((codePoint >> 12) & 0x0F));
    out[1] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (codePoint & 0x3F));
    *cursor = out + 3;
  } else {
    out[0] = static_cast<char>(0xF0 | ((codePoint >> 18) & 0x07));
    out[1] = static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (codePoint & 0x3F));
    *cursor = out + 4;
  }
}

// The code point at `text`; *size receives the bytes it spans (never past a NUL that cuts the
// sequence short). A NUL lead byte decodes to 0 with size 1.
inline uint32_t UTF8_DecodeAt(const char* text, int32_t* size) {
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  uint32_t lead = p[0];
  if (lead < 0x80) {
    *size = 1;
    return lead;
  }
  uint32_t b1 = p[1];
  if ((lead & 0xF8) == 0xF0) {
    uint32_t high = (lead & 0x07) << 18;
    if (b1 == 0) { *size = 1; return high; }
    high |= (b1 & 0x3F) << 12;
    uint32_t b2 = p[2];
    if (b2 == 0) { *size = 2; return high; }
    high |= (b2 & 0x3F) << 6;
    uint32_t b3 = p[3];
    if (b3 == 0) { *size = 3; return high; }
    *size = 4;
    return high | (b3 & 0x3F);
  }
  if (lead & 0x20) {
    uint32_t high = (lead & 0x0F) << 12;
    if (b1 == 0) { *size = 1; return high; }
    high |= (b1 & 0x3F) << 6;
    uint32_t b2 = p[2];
    if (b2 == 0) { *size = 2; return high; }
    *size = 3;
    return high | (b2 & 0x3F);
  }
  uint32_t high = (lead & 0x1F) << 6;
  if (b1 == 0) { *size = 1; return high; }
  *size = 2;
  return high | (b1 & 0x3F);
}

// The code point at *text; *text moves past it.
inline uint32_t UTF8_DecodeChar(const char** text) {
  int32_t size;
  uint32_t codePoint = UTF8_DecodeAt(*text, &size);
  *text += size;
  return codePoint;
}
inline uint32_t UTF8_DecodeChar(char** text) {
  int32_t size;
  uint32_t codePoint = UTF8_DecodeAt(*text, &size);
  *text += size;
  return codePoint;
}

// The code point at `text`; nothing moves.
inline uint32_t UTF8_PeekChar(const char* text) {
  int32_t size;
  return UTF8_DecodeAt(text, &size);
}

// Number of code points before the terminator: the bytes that are not continuation bytes.
int64_t UTF8_Length(const char* text);

// Compares at most `count` code points: the difference (a minus b) of the first unequal pair, or
// 0 when they agree or both texts end together.
int32_t UTF8_CompareN(const char* a, const char* b, int32_t count);

// Compares without case (each code point lower-cased as a 16-bit character by the C runtime):
// 0 when the texts agree, else the difference (a minus b) of the first code points, as decoded,
// whose lower-case forms differ. The comparison ends where either text ends.
int32_t UTF8_CompareNoCase(const char* a, const char* b);

// The last position of c1 or c2 (characters below 0x80 only; the terminator counts, so a NUL
// argument finds the end), walking back one code point at a time; null when neither occurs.
const char* UTF8_FindLastOf(const char* text, char c1, char c2);

// A list of unique names. The array and the copies live on the C heap; the array grows by one
// entry per addition.
struct StringList {
  int32_t count = 0;
  char** items = nullptr;
};

// Appends a copy of the name unless it is "." or ".." or already in the list (byte for byte).
void StringList_AddUnique(StringList* list, const char* name);
// Frees every copy and the array; the list is empty afterwards.
void StringList_Free(StringList* list);
