/*
 * Stores debugger text in two places: a queue of typed messages, each with its own copy of the
 * text, and one flat buffer of console output. A message is formatted in a shared scratch array,
 * then copied at its exact length. Emptying either store resets its count or length but keeps the
 * array for reuse. The append does not test the capture flag; that is left to its caller.
 */
#include "runtime/Platform/DebugMessages.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "runtime/Platform/MemoryManager.h"

DebugMessageQueue g_DebugMessageQueue;
DebugConsoleText g_DebugConsoleText;
bool g_DebugCaptureConsole = false;

namespace {

char g_MessageScratch[kDebugMessageTextLimit + 1];

// Room for one more entry: made at 64 entries, doubled when count + 1 reaches the capacity.
void MakeRoom(DebugMessageQueue& queue) {
  if (queue.entries == nullptr) {
    queue.entries = static_cast<DebugMessage*>(KV_ALLOC_CLEAR(sizeof(DebugMessage) * queue.capacity));
    return;
  }
  if (queue.count + 1 < queue.capacity) return;
  // Queueing stops at 4096 messages, so the capacity peaks at 8192 and the doubling stays within
  // 16 bits.
  const uint16_t capacity = uint16_t(queue.capacity * 2);
  auto* entries = static_cast<DebugMessage*>(KV_ALLOC_CLEAR(sizeof(DebugMessage) * capacity));
  // Only the text pointers move, so the old array is freed without its texts.
  std::memcpy(entries, queue.entries, sizeof(DebugMessage) * queue.count);
  KV_FREE(queue.entries);
  queue.entries = entries;
  queue.capacity = capacity;
}

}  // namespace

void Debug_QueueMessage(int32_t type, const char* format, ...) {
  DebugMessageQueue& queue = g_DebugMessageQueue;
  if (queue.count >= kDebugMessageLimit) return;
  MakeRoom(queue);
  va_list args;
  va_start(args, format);
  if (std::vsnprintf(g_MessageScratch, sizeof g_MessageScratch, format, args) < 0) g_MessageScratch[0] = '\0';
  va_end(args);
  // Measured from the scratch because vsnprintf returns the uncut length when a text is too long.
  const size_t length = std::strlen(g_MessageScratch);
  auto* text = static_cast<char*>(KV_ALLOC(length + 1));
  std::memcpy(text, g_MessageScratch, length + 1);
  queue.entries[queue.count++] = DebugMessage{type, text};
}

void Debug_DrainMessages() {
  DebugMessageQueue& queue = g_DebugMessageQueue;
  for (uint16_t i = 0; i < queue.count; ++i) {
    KV_FREE(queue.entries[i].text);
    queue.entries[i].text = nullptr;
  }
  queue.count = 0;
}

void Debug_AppendConsoleText(const char* text) {
  DebugConsoleText& capture = g_DebugConsoleText;
  if (capture.text == nullptr) {
    capture.text = static_cast<char*>(KV_ALLOC_CLEAR(kDebugConsoleTextSize));
    capture.length = 0;
    capture.capacity = kDebugConsoleTextSize;
  }
  const size_t length = std::strlen(text);
  // With 32,760 characters held, a text of 6 still fits and one of 7 is dropped.
  if (capture.length + length > size_t(kDebugConsoleTextSize - 2)) return;
  std::memcpy(capture.text + capture.length, text, length + 1);
  capture.length += int32_t(length);
}

void Debug_ClearConsoleText() {
  DebugConsoleText& capture = g_DebugConsoleText;
  capture.length = 0;
  if (capture.text != nullptr) capture.text[0] = '\0';
}
