// Base64 text of a range of used bytes, and Base64 text decoded into a buffer.
#include "runtime/Files/Base/Base64.h"
#include "runtime/Files/Buffer/IBuffer.h"
#include "runtime/Platform/MemoryManager.h"

char* IBuffer::Base64Encode(int32_t offset, int32_t count) {
  int32_t start = 0;
  int32_t length = 0;
  UsedRange(offset, count, &start, &length);
  const int64_t textSize = 4LL * length / 3 + 4;
  if (textSize > INT32_MAX) return nullptr;
  char* text = static_cast<char*>(KV_ALLOC(static_cast<uint64_t>(textSize)));
  if (!text) return nullptr;
  text[0] = '\0';
  if (length > 0) Base64_Encode(m_pData + start, length, text, static_cast<int32_t>(textSize));
  return text;
}

bool IBuffer::Base64Decode(const char* text, int32_t offset, int32_t count) {
  if (!text) return false;
  const int32_t length = Base64_DecodedLength(text);
  if (length <= 0) return false;
  // Cleared: a text that stops early decodes to fewer bytes than its length promises.
  uint8_t* bytes = static_cast<uint8_t*>(KV_ALLOC_CLEAR(static_cast<uint64_t>(length)));
  if (!bytes) return false;
  Base64_Decode(text, length, bytes, false);
  CopyFromMemory(this, bytes, length, 0, count, offset, m_Kind == buffer_grow || m_Size == 0,
                 Wraps(), false);
  KV_FREE(bytes);
  return true;
}
