// The two collectors that gather text for the remote debugger between two status replies: the
// queue of typed one-line messages the runtime posts (debug output, dialogs, room switches,
// saves, surfaces...) and the capture of what the consoles print while capture is on. No
// debugger connects in this program, so both only fill up to their limits and then drop.
// Main thread only, no lock.
#pragma once
#include <cstdint>

// Message types the producers post.
constexpr int32_t DEBUG_MESSAGE_OUTPUT = 1;
constexpr int32_t DEBUG_MESSAGE_GAME_FLOW = 2;
constexpr int32_t DEBUG_MESSAGE_GRAPHICS = 4;

constexpr uint16_t kDebugMessageLimit = 4096;       // further messages are dropped
constexpr uint16_t kDebugMessageFirstCapacity = 64;
constexpr int32_t kDebugMessageTextLimit = 511;      // longer texts are cut
constexpr int32_t kDebugConsoleTextSize = 32768;     // holds 32,766 characters and the NUL

struct DebugMessage {
  int32_t type;
  char* text;  // owned memory-manager copy
};

// Oldest first; the entry array is made on first use and kept when the queue is drained.
struct DebugMessageQueue {
  DebugMessage* entries = nullptr;
  uint16_t count = 0;
  uint16_t capacity = kDebugMessageFirstCapacity;
};
extern DebugMessageQueue g_DebugMessageQueue;

struct DebugConsoleText {
  char* text = nullptr;  // made zero-filled on first use
  int32_t length = 0;
  int32_t capacity = 0;
};
extern DebugConsoleText g_DebugConsoleText;
// While set, every console message is also appended to g_DebugConsoleText. Off at start; nothing
// in this program switches it on.
extern bool g_DebugCaptureConsole;

// Queues one message formatted printf-style (cut at 511 characters); dropped when the queue is
// full.
void Debug_QueueMessage(int32_t type, const char* format, ...) __attribute__((format(printf, 2, 3)));
// The drain after a status reply has sent the messages: texts freed, count 0.
void Debug_DrainMessages();

// Appends a console text whole, or drops it whole when it does not fit.
void Debug_AppendConsoleText(const char* text);
// The drain after the captured text has been sent: empty text.
void Debug_ClearConsoleText();
