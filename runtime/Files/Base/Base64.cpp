/*
 * Turns bytes into base64 text and back using one alphabet and a reverse table built from it at
 * compile time. Encoding checks the full output size before it writes, while decoding stops
 * quietly at the first character without a digit value. The length function predicts the decoded
 * size by examining only the last group.
 */
#include "runtime/Files/Base/Base64.h"

#include <array>
#include <cstring>

#include "runtime/Files/Code/ErrorReport.h"

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int8_t kInvalid = -1;

constexpr std::array<int8_t, 256> BuildDecodeTable() {
  std::array<int8_t, 256> table{};
  for (int8_t& v : table) v = kInvalid;
  // Everything else, "=" and the terminator included, stays kInvalid, which is what ends a decode.
  for (int i = 0; i < 64; ++i) table[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i);
  return table;
}

constexpr std::array<int8_t, 256> kDecode = BuildDecodeTable();

// The cast matters where char is signed: a byte above 127 would otherwise index before the table.
inline int DigitValue(char ch) { return kDecode[static_cast<uint8_t>(ch)]; }

// The number of leading characters the decoder accepts.
int32_t AcceptedLength(const char* text) {
  int32_t n = 0;
  while (text[n] && DigitValue(text[n]) != kInvalid) ++n;
  return n;
}

}  // namespace

void Base64_Encode(const void* bytes, int32_t length, char* out, int32_t size) {
  if (!bytes || length < 0) length = 0;
  // Rounds up to whole groups of three: 4 bytes give 4 * (6 / 3) = 8 characters. 64 bits keep a
  // length near the int32 limit from overflowing.
  int64_t encoded = 4 * ((static_cast<int64_t>(length) + 2) / 3);
  if (!out || size < encoded + 1) {
    Error_Report("base64_encode:: error too small a buffer passed in to base64_encode, encoded "
                 "size %d, buffer size %d\n",
                 static_cast<int>(encoded), size);
    if (out && size > 0) out[0] = '\0';
    return;
  }
  const uint8_t* p = static_cast<const uint8_t*>(bytes);
  char* o = out;
  int32_t i = 0;
  for (; i + 3 <= length; i += 3) {
    uint32_t group = (uint32_t(p[i]) << 16) | (uint32_t(p[i + 1]) << 8) | p[i + 2];
    *o++ = kAlphabet[group >> 18];
    *o++ = kAlphabet[(group >> 12) & 63];
    *o++ = kAlphabet[(group >> 6) & 63];
    *o++ = kAlphabet[group & 63];
  }
  int32_t left = length - i;
  if (left > 0) {
    // The missing bytes count as zero bits. A lone "A" (0x41) gives digits 16 and 16, so "QQ==".
    uint32_t group = uint32_t(p[i]) << 16;
    if (left == 2) group |= uint32_t(p[i + 1]) << 8;
    *o++ = kAlphabet[group >> 18];
    *o++ = kAlphabet[(group >> 12) & 63];
    *o++ = left == 2 ? kAlphabet[(group >> 6) & 63] : '=';
    *o++ = '=';
  }
  *o = '\0';
}

void Base64_Decode(const char* text, int32_t size, void* out, bool terminate) {
  if (!text || !out || size <= 0) return;
  uint8_t* o = static_cast<uint8_t*>(out);
  // One byte is held back for the terminator; with size 1 nothing but the terminator is written.
  int32_t room = terminate ? size - 1 : size;
  int32_t written = 0;
  uint32_t bits = 0;
  int bitCount = 0;  // undecoded bits held in bits; a partial group's leftover bits are dropped
  for (const char* p = text; *p && written < room; ++p) {
    int v = DigitValue(*p);
    if (v == kInvalid) break;
    // At most 6 bits wait here when 6 more arrive, so 12 are enough. For "QUI=" the first two
    // digits give 1044, and 1044 >> 4 is 65, "A".
    bits = ((bits << 6) | static_cast<uint32_t>(v)) & 0xFFF;
    bitCount += 6;
    if (bitCount >= 8) {
      bitCount -= 8;
      o[written++] = static_cast<uint8_t>(bits >> bitCount);
    }
  }
  if (terminate) o[written] = 0;
}

int32_t Base64_DecodedLength(const char* text) {
  if (!text) return 0;
  int64_t length = static_cast<int64_t>(std::strlen(text));
  // Rounding up lets a text without its padding count the same: "QUI" becomes 4, and the scan of
  // "UI" gives 2.
  int64_t padded = (length + 3) & ~int64_t(3);
  if (padded == 0) return 0;
  // The last group's first character is at padded - 4; the scan from padded - 3 never starts
  // past the terminator.
  return static_cast<int32_t>(3 * (padded / 4 - 1) + AcceptedLength(text + padded - 3));
}
