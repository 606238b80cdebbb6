// zlib streams (RFC 1950) of a range of used bytes, and the inflation of a buffer's used bytes.
// A stream that is damaged or ends early is refused: no partial output is ever handed back.
#include <algorithm>
#include <zlib.h>

#include "runtime/Files/Buffer/IBuffer.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"

uint8_t* IBuffer::Compress(int32_t offset, int32_t count, int32_t* outLength) {
  int32_t start = 0;
  int32_t length = 0;
  if (!UsedRange(offset, count, &start, &length)) return nullptr;
  const uint64_t capacity = static_cast<uint64_t>(length) / 100 + length + 12;
  uint8_t* block = static_cast<uint8_t*>(KV_ALLOC(capacity));
  if (!block) return nullptr;
  uLongf written = static_cast<uLongf>(capacity);
  if (compress(block, &written, m_pData + start, static_cast<uLong>(length)) != Z_OK ||
      written > static_cast<uLongf>(kBufferMaxSize)) {
    KV_FREE(block);
    return nullptr;
  }
  uint8_t* shrunk = static_cast<uint8_t*>(KV_REALLOC(block, written));
  if (shrunk) block = shrunk;
  *outLength = static_cast<int32_t>(written);
  return block;
}

uint8_t* IBuffer::Decompress(int32_t* outLength, int32_t limit) {
  *outLength = 0;
  if (!m_pData || m_UsedSize <= 0) return nullptr;
  z_stream stream{};
  stream.next_in = m_pData;
  stream.avail_in = static_cast<uInt>(m_UsedSize);
  const int init = inflateInit(&stream);
  if (init != Z_OK) {
    if (g_DebugConsole) g_DebugConsole->Output("inflateInit failed with error:%d\n", init);
    return nullptr;
  }
  const int64_t step = std::max<int64_t>(8192, 2LL * m_UsedSize);
  const int64_t most = std::clamp<int64_t>(limit, 1, kBufferMaxSize);
  int64_t capacity = std::min<int64_t>(step, most);
  uint8_t* block = static_cast<uint8_t*>(KV_ALLOC(static_cast<uint64_t>(capacity)));
  int result = block ? Z_OK : Z_MEM_ERROR;
  stream.next_out = block;
  stream.avail_out = static_cast<uInt>(capacity);
  while (block) {
    if (stream.avail_out == 0) {
      // Output beyond the limit (at most the largest buffer) is refused like a damaged stream.
      if (capacity >= most) {
        result = Z_BUF_ERROR;
        break;
      }
      const int64_t grown = std::min<int64_t>(capacity + step, most);
      uint8_t* larger = static_cast<uint8_t*>(KV_REALLOC(block, static_cast<uint64_t>(grown)));
      if (!larger) {
        result = Z_MEM_ERROR;
        break;
      }
      block = larger;
      stream.next_out = block + capacity;
      stream.avail_out = static_cast<uInt>(grown - capacity);
      capacity = grown;
    }
    result = inflate(&stream, Z_NO_FLUSH);
    if (result == Z_STREAM_END) break;
    if (result == Z_OK && stream.avail_out == 0) continue;
    // Room for output is left, so anything short of progress means the stream is damaged or
    // ends before its end marker.
    if (result == Z_OK && stream.avail_in > 0) continue;
    if (result == Z_OK) result = Z_BUF_ERROR;
    break;
  }
  if (result != Z_STREAM_END) {
    if (g_DebugConsole) {
      g_DebugConsole->Output("inflate failed with error:%d %s\n", result,
                             stream.msg ? stream.msg : "");
    }
    inflateEnd(&stream);
    KV_FREE(block);
    return nullptr;
  }
  *outLength = static_cast<int32_t>(stream.total_out);
  inflateEnd(&stream);
  return block;
}
