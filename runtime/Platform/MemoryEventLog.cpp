// The memory event log: each record is "EVNT", the text's length (32-bit little-endian) and the
// text without its terminator. Records collect in a buffer and are appended to the log file
// whenever the next one would not fit (at once when there is no buffer). The log's storage comes
// from the C heap; it is guarded by the allocator's lock. No log is attached by default.
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/HostConsole.h"
#include "runtime/Platform/MemoryManager.h"
#include "runtime/Platform/MemoryManagerInternal.h"

namespace {

constexpr size_t kTextBytes = 512;
constexpr size_t kRecordHeadBytes = 8;

struct EventLog {
  char* path = nullptr;
  char* buffer = nullptr;
  uint32_t capacity = 0;
  uint32_t used = 0;
};

constinit EventLog s_log;
constinit std::atomic<bool> s_logAttached{false};

void WriteBuffered() {
  if (s_log.used == 0) return;
  host::AppendToFile(s_log.path, s_log.buffer, s_log.used);
  s_log.used = 0;
}

void Append(const char* record, uint32_t length) {
  if (s_log.used + length > s_log.capacity) WriteBuffered();
  if (length > s_log.capacity) {
    host::AppendToFile(s_log.path, record, length);
    return;
  }
  std::memcpy(s_log.buffer + s_log.used, record, length);
  s_log.used += length;
}

void DetachLocked() {
  if (!s_log.path) return;
  WriteBuffered();
  std::free(s_log.path);
  std::free(s_log.buffer);
  s_log = EventLog{};
  s_logAttached.store(false, std::memory_order_release);
}

}  // namespace

bool MemoryManager_AttachEventLog(const char* path, uint32_t bufferBytes) {
  if (!path) return false;
  MutexLock lock(MemoryManager_Mutex());
  DetachLocked();
  size_t pathBytes = std::strlen(path) + 1;
  auto* pathCopy = static_cast<char*>(std::malloc(pathBytes));
  if (pathCopy) std::memcpy(pathCopy, path, pathBytes);
  char* buffer = bufferBytes ? static_cast<char*>(std::malloc(bufferBytes)) : nullptr;
  if (!pathCopy || (bufferBytes && !buffer)) {
    std::free(pathCopy);
    std::free(buffer);
    return false;
  }
  s_log = EventLog{pathCopy, buffer, bufferBytes, 0};
  s_logAttached.store(true, std::memory_order_release);
  return true;
}

void MemoryManager_DetachEventLog() {
  MutexLock lock(MemoryManager_Mutex());
  DetachLocked();
}

void MemoryManager_LogEvent(const char* format, ...) {
  if (!format || !s_logAttached.load(std::memory_order_acquire)) return;
  char record[kRecordHeadBytes + kTextBytes];
  char* text = record + kRecordHeadBytes;
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, kTextBytes, format, args);
  va_end(args);
  uint32_t length = uint32_t(std::strlen(text));
  std::memcpy(record, "EVNT", 4);
  for (int i = 0; i < 4; ++i) record[4 + i] = char((length >> (8 * i)) & 0xFF);
  MutexLock lock(MemoryManager_Mutex());
  if (s_log.path) Append(record, uint32_t(kRecordHeadBytes) + length);
}
