// The remote debugger's process-wide state: the link, the pause and the stepping state. The
// link is served on the main thread, or on the "Debugger Thread" while the main thread waits in a
// modal dialog; DebugLink_Lock keeps the two from serving it at once.
#pragma once
#include <cstdint>

class IBuffer;
class kvServer;
class kvSocket;

extern kvServer* g_DebugServer;  // null: no link (nothing listens, every service returns)
extern bool g_DebugConnected;
extern bool g_DebugQuitRequested;
extern bool g_DebugPaused;
extern bool g_DebugFramePacing;
extern int32_t g_DebugPickedInstance;
extern bool g_DebugMouseWasDown;
extern bool g_DebugRestartPending;
extern bool g_DebugBreakpointsReceived;
extern uint32_t g_DebugInstructionCount;
extern int64_t g_DebugLastServiceTime;
extern int32_t g_DebugVariableLimit;

// The stepping state: the pending step (-1 none, 0 into, 1 over, 2 out) and where it began.
extern int32_t g_DebugStepMode;
extern int32_t g_DebugStepLine;
extern const char* g_DebugStepSource;
extern int32_t g_DebugStepDepth;

// The frame-rate samples the tick takes while the game runs, drained by the status command.
struct DebugFpsSamples {
  float total = 0;  // version-1 data: the running total and count
  int32_t count = 0;
  float samples[128] = {};  // version-2 data: at most 128, the rest dropped
};
extern DebugFpsSamples g_DebugFps;

// The pending runtime-error text that the next full update sends once; not owned.
extern const char* g_DebugPendingErrorText;

// Every reply on a connection is built here, then sent in one piece.
IBuffer* Debug_ReplyBuffer();
// Writes the reply header (magic, length placeholder, command word unless command < 0).
void Debug_BeginReply(IBuffer* reply, int32_t command);
// Patches the length and sends the reply on the connection.
void Debug_FinishReply(IBuffer* reply, kvSocket* connection);

// Pause and resume as the commands and the disconnection drive them (the frame loop's hold and
// the profiler follow).
void Debug_SetPaused(bool paused);
// Frame pacing on or off (off: frames run back to back).
void Debug_SetFramePacing(bool on);

// Held while the link is served (tick, pause loop, debugger thread).
void DebugLink_Lock();
void DebugLink_Unlock();
// True on the thread that runs the game.
bool Debug_OnMainThread();
