// The text form of the data structures: a little-endian byte stream (version id, header,
// values) written as upper-case hexadecimal, two digits per byte.
//
// Invariants:
// - Writers produce version base + 3; readers accept base + 1 .. base + 3 of their own kind and
//   refuse everything else. Nested-structure marks are never written, so never read back.
// - A reader trusts nothing: every count must be non-negative and fit the bytes that remain,
//   every read must find its bytes, a queue's head and end must lie within its capacity, and
//   arrays nest at most kDsTextMaxNesting deep. A refused text leaves the structure as it was
//   (a map, which a read always clears first, is left empty).
#pragma once
#include <cstdint>

#include "runtime/Files/Code/RValueLayout.h"

class CMemoryStream;

// Version bases; the current layout is base + 3.
constexpr int32_t DS_TEXT_STACK = 100;
constexpr int32_t DS_TEXT_QUEUE = 200;
constexpr int32_t DS_TEXT_LIST = 300;
constexpr int32_t DS_TEXT_MAP = 400;
constexpr int32_t DS_TEXT_PRIORITY = 500;
constexpr int32_t DS_TEXT_GRID = 600;

constexpr int32_t kDsTextMaxNesting = 512;

// How value records are laid out: the reader picks the mode from the version (or legacy when
// the caller asks for it).
enum DSValueMode : int32_t {
  DS_VALUE_LEGACY = 0,   // every value: int32 kind, double, string
  DS_VALUE_X01 = 1,      // base + 1
  DS_VALUE_X02 = 2,      // base + 2
  DS_VALUE_CURRENT = 3,  // base + 3
};

// Appends the value record (current layout) for the value.
void DS_WriteValue(CMemoryStream* stream, const RValue* value);

// A bounds-checked cursor over decoded bytes. Any read that does not find its bytes sets
// failed and answers 0.
struct DSTextReader {
  const uint8_t* data = nullptr;
  int64_t size = 0;
  int64_t position = 0;
  bool failed = false;
  int32_t depth = 0;

  int64_t Remaining() const { return size - position; }
  int32_t ReadInt32();
  int64_t ReadInt64();
  double ReadDouble();
  // A count that is not negative and leaves at least bytesEach per item in what remains.
  bool ReadCount(int32_t* count, int64_t bytesEach);
};

// The fewest bytes one value record takes in a mode.
int64_t DS_MinValueBytes(DSValueMode mode);

// Reads one value record into out (storage holding no reference). False when refused; out then
// holds no reference either.
bool DS_ReadValue(DSTextReader* reader, DSValueMode mode, RValue* out);

// Decodes the hexadecimal text into stream and points reader at it; reads the version and
// answers the value mode, or -1 when the version is not base + 1 .. base + 3.
int32_t DS_OpenText(const char* text, int32_t base, bool legacy, CMemoryStream* stream,
                    DSTextReader* reader);
