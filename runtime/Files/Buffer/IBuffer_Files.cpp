// Buffer files: a file holds exactly a range of a buffer's bytes, with no header, so a file saved
// from a buffer and loaded back gives the same bytes.
#include <cstring>

#include "runtime/Files/Buffer/BufferFile.h"
#include "runtime/Files/Buffer/IBuffer.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"

bool IBuffer::UsedRange(int32_t offset, int32_t count, int32_t* start, int32_t* length) const {
  *start = 0;
  *length = 0;
  if (m_UsedSize <= 0) return false;
  *start = offset < 0 ? 0 : (offset >= m_UsedSize ? m_UsedSize - 1 : offset);
  const int32_t remaining = m_UsedSize - *start;
  *length = (count < 0 || count > remaining) ? remaining : count;
  return *length > 0;
}

bool IBuffer::Save(const char* name, int32_t offset, int32_t count) {
  int32_t start = 0;
  int32_t length = 0;
  UsedRange(offset, count, &start, &length);
  const char* reason = "";
  if (BufferFile_Write(name, m_pData ? m_pData + start : nullptr, length, &reason)) return true;
  if (g_DebugConsole) {
    g_DebugConsole->Output("Failed to save buffer to file %s: %s\n", name ? name : "(null)",
                           reason);
  }
  return false;
}

static bool IsUrl(const char* name) {
  return std::strncmp(name, "http://", 7) == 0 || std::strncmp(name, "https://", 8) == 0;
}

bool IBuffer::Load(const char* name, int32_t fileOffset, int32_t count, int32_t bufferOffset) {
  if (!name || IsUrl(name)) return false;
  uint8_t* data = nullptr;
  int64_t length = 0;
  if (!BufferFile_Read(name, &data, &length)) return false;
  if (length > 0) {
    // Clamping the file offset, clipping the count and the destination rules of each kind are
    // those of every bulk copy.
    CopyFromMemory(this, data, static_cast<int32_t>(length), fileOffset, count, bufferOffset,
                   m_Kind == buffer_grow, Wraps(), false);
  }
  KV_FREE(data);
  return true;
}
