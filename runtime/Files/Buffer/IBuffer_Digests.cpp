// MD5, SHA-1 and CRC-32 of a range of a buffer's whole size. In a wrap buffer the range starts at
// the offset reduced modulo the size and continues at the start each time it passes the end, so
// the digest equals that of the same bytes laid out in order.
#include <algorithm>
#include <zlib.h>

#include "runtime/Files/Buffer/IBuffer.h"
#include "runtime/Files/Buffer/MD5.h"
#include "runtime/Files/Buffer/Sha1.h"
#include "runtime/Platform/Checksum.h"

template <typename Consume>
bool IBuffer::ForEachDigestPiece(int32_t offset, int32_t count, Consume consume) const {
  if (m_Size <= 0 || !m_pData) return false;
  int64_t start = offset;
  int64_t remaining = count < 0 ? m_Size : count;
  if (Wraps()) {
    start %= m_Size;
    if (start < 0) start += m_Size;
  } else {
    start = std::clamp<int64_t>(start, 0, m_Size - 1);
    remaining = std::min<int64_t>(remaining, m_Size - start);
  }
  while (remaining > 0) {
    const int64_t piece = std::min<int64_t>(remaining, m_Size - start);
    consume(m_pData + start, static_cast<int32_t>(piece));
    remaining -= piece;
    start = 0;
  }
  return true;
}

bool IBuffer::MD5(char (&hex)[33], int32_t offset, int32_t count) {
  MD5Context context;
  MD5_Init(&context);
  const bool any = ForEachDigestPiece(offset, count, [&](const uint8_t* bytes, int32_t length) {
    MD5_Update(&context, bytes, static_cast<size_t>(length));
  });
  if (!any) return false;
  MD5_Final(&context);
  MD5_ToHex(context.digest, hex);
  return true;
}

bool IBuffer::SHA1(char (&hex)[41], int32_t offset, int32_t count) {
  Sha1Context context;
  Sha1_Init(&context);
  const bool any = ForEachDigestPiece(offset, count, [&](const uint8_t* bytes, int32_t length) {
    Sha1_Update(&context, bytes, static_cast<size_t>(length));
  });
  if (!any) return false;
  Sha1_Final(&context);
  Sha1_ToHex(context.intermediate, hex);
  return true;
}

bool IBuffer::CRC32(uint32_t* crc, int32_t offset, int32_t count) {
  bool first = true;
  uint32_t value = 0xFFFFFFFF;
  const bool any = ForEachDigestPiece(offset, count, [&](const uint8_t* bytes, int32_t length) {
    if (first) {
      value = CRC32_Buffer(bytes, length);
      first = false;
    } else {
      // Same polynomial: zlib's running value is the complement of the register.
      value = ~static_cast<uint32_t>(::crc32(~value, bytes, static_cast<uInt>(length)));
    }
  });
  if (!any) return false;
  *crc = value;
  return true;
}
