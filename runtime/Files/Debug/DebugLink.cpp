// The debugger link: the server's life, the per-tick service, the packet commands handled here
// and the thread that serves the link during a modal dialog.
#include "runtime/Files/Debug/DebugLink.h"

#include <mutex>
#include <thread>

#include "host/HostThread.h"
#include "runtime/Files/Buffer/IBuffer.h"
#include "runtime/Files/Code/DebugInfo.h"
#include "runtime/Files/Code/VM_Exec.h"
#include "runtime/Files/Debug/DebugBreakpoints.h"
#include "runtime/Files/Debug/DebugCommands.h"
#include "runtime/Files/Debug/DebugHandles.h"
#include "runtime/Files/Debug/DebugState.h"
#include "runtime/Files/Debug/DebugWire.h"
#include "runtime/Files/Debug/Profiler.h"
#include "runtime/Files/Graphics/Graphics_Window.h"
#include "runtime/Files/Graphics/WindowViews.h"
#include "runtime/Files/IO/InputState.h"
#include "runtime/Files/Networking/NetworkFraming.h"
#include "runtime/Files/Networking/NetworkServer.h"
#include "runtime/Files/Networking/NetworkSocket.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Files/Room/Room_Main.h"
#include "runtime/Files/Run/FrameTick.h"
#include "runtime/Files/Run/RunCommandRoom.h"
#include "runtime/Files/Run/RunFrameHooks.h"
#include "runtime/Files/Runner/DataFile.h"
#include "runtime/Files/Runner/DataFileHeader.h"
#include "runtime/Files/Shell/GameWindow.h"
#include "runtime/Files/Variable/VariableSeams.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/LaunchSettings.h"
#include "runtime/Platform/Thread.h"
#include "runtime/Platform/Timing.h"

kvServer* g_DebugServer = nullptr;
bool g_DebugConnected = false;
bool g_DebugQuitRequested = false;
bool g_DebugPaused = false;
bool g_DebugFramePacing = true;
int32_t g_DebugPickedInstance = -1;
bool g_DebugMouseWasDown = false;
bool g_DebugRestartPending = false;
int64_t g_DebugLastServiceTime = 0;
DebugFpsSamples g_DebugFps;
const char* g_DebugPendingErrorText = nullptr;

namespace {

IBuffer* g_Reply = nullptr;
std::recursive_mutex g_LinkMutex;  // the link is served by one thread at a time

struct DebugThread {
  std::thread thread;
  std::mutex termMutex;  // "TermMutex": the stop flag
  bool stop = false;
};
DebugThread* g_DebugThread = nullptr;

void Release(const char* format, const char* text) {
  if (g_ReleaseConsole) g_ReleaseConsole->Output(format, text);
}

void Connected() {
  g_DebugConnected = true;
  Release("%s", "Debugger connected\n");
}

// A debugger closed: its breakpoints go (no break word stays in the code), the game runs on.
void Disconnected() {
  Debug_ClearBreakpoints();
  Debug_SetPaused(false);
  g_DebugConnected = false;
  Release("%s", "Debugger disconnected\n");
  Debug_SetFramePacing(true);
  Profiler::SetEnabled(false);
  DebugHandle_Reset();
}

void OnPacket(kvSocket* client, const uint8_t* bytes, int32_t length) { Debug_ProcessPacket(client, bytes, length); }

void TakeFpsSample() {
  const float fps = Display_MeasuredFPS;
  if (LayoutGeneration2) {
    if (g_DebugFps.count < 128) g_DebugFps.samples[g_DebugFps.count++] = fps;
  } else {
    g_DebugFps.total += fps;
    ++g_DebugFps.count;
  }
}

void Resume() {
  Debug_SetPaused(false);
}

// The step begins where the innermost invocation stands.
void StartStep(int32_t mode) {
  g_DebugStepLine = -1;
  g_DebugStepSource = nullptr;
  g_DebugStepDepth = 0;
  if (VMExec* e = g_CurrentVMExec) {
    g_DebugStepLine = Debug_LineOf(e, e->pc);
    g_DebugStepSource = VM_SourceOf(e);
    g_DebugStepDepth = Debug_CallDepth(e);
  }
  Debug_SetPausedFlag(false);
  g_DebugStepMode = mode;
}

}  // namespace

IBuffer* Debug_ReplyBuffer() {
  if (g_Reply == nullptr) g_Reply = new IBuffer(131072, buffer_grow, 1);
  return g_Reply;
}

void Debug_BeginReply(IBuffer* reply, int32_t command) {
  reply->Seek(0, 0);
  dbg::W32(reply, kDebugPacketMagic);
  dbg::W32(reply, 0);
  if (command >= 0) dbg::W32(reply, uint32_t(command));
}

void Debug_FinishReply(IBuffer* reply, kvSocket* connection) {
  const int32_t length = reply->Position();
  reply->Seek(0, 4);
  dbg::W32(reply, uint32_t(length));
  reply->Seek(0, length);
  if (connection != nullptr) connection->Send(reply->Data(), length);
}

void Debug_SetPausedFlag(bool paused) {
  g_DebugPaused = paused;
  g_DebuggerHold = paused ? 1 : 0;
}

void Debug_SetPaused(bool paused) {
  Profiler::SetPaused(paused);
  Debug_SetPausedFlag(paused);
  g_DebugStepLine = -1;
  g_DebugStepSource = nullptr;
  if (!paused && !Window_GetFullscreen()) Window_BringToFront();
}

void Debug_SetFramePacing(bool on) {
  g_DebugFramePacing = on;
  g_TimingEnabled = on ? 1 : 0;
}

void DebugLink_Lock() { g_LinkMutex.lock(); }
void DebugLink_Unlock() { g_LinkMutex.unlock(); }
bool Debug_OnMainThread() { return Thread_IsMainThread(); }

bool Debug_IsConnected() { return g_DebugConnected; }

bool Debug_StartServer(int32_t port) {
  if (g_WadHeader.debuggerOff) {
    Release("%s", "The remote debugger is not started: this data file does not allow debugging\n");
    return false;
  }
  if (g_DebugServer != nullptr) return true;
  kvServer* server = new kvServer(false);
  if (server->Start(eSocketType_tcp, port, 4, true) != 0) {
    if (g_ReleaseConsole) g_ReleaseConsole->Output("The remote debugger cannot listen on port %d\n", port);
    delete server;
    return false;
  }
  g_DebugServer = server;
  ProcessDebugPacket = OnPacket;
  g_DebugClientHooks.connected = Connected;
  g_DebugClientHooks.disconnected = Disconnected;
  g_FrameTickHooks.debugNetworkTick = Debug_NetworkTick;
  g_RunFrameHooks.debuggerResetStopState = Debug_RearmAfterRestart;
  if (g_ReleaseConsole) g_ReleaseConsole->Output("Debug server listening on 127.0.0.1:%d\n", server->listener->port);
  return true;
}

void Debug_StopServer() {
  Debug_StopThread();
  if (g_DebugServer == nullptr) return;
  Debug_ClearBreakpoints();
  delete g_DebugServer;
  g_DebugServer = nullptr;
  ProcessDebugPacket = nullptr;
  g_DebugClientHooks = {};
  g_DebugConnected = false;
  Debug_SetPausedFlag(false);
  delete g_Reply;
  g_Reply = nullptr;
}

void Debug_NetworkTick() {
  if (g_DebugServer == nullptr) return;
  std::lock_guard<std::recursive_mutex> lock(g_LinkMutex);
  g_DebugLastServiceTime = Timing_Time();
  VM_DisarmBreakpoints();
  g_DebugServer->Poll();
  VM_ArmBreakpoints();
  if (g_DebugPaused) {
    Debug_PickInstanceUnderMouse();
  } else {
    TakeFpsSample();
  }
  if (!g_DebugConnected && g_DebugQuitRequested) {
    Release("%s", "Killing debug server\n");
    g_DebugQuitRequested = false;
    Debug_StopServer();
  }
}

void Debug_PickInstanceUnderMouse() {
  const bool down = IO_MouseButtonDown(1, 0) != 0;
  if (down == g_DebugMouseWasDown) return;
  g_DebugMouseWasDown = down;
  if (!down) return;
  g_DebugPickedInstance = -1;
  int32_t rx = 0, ry = 0;
  Window_ToRoomCoordinates(g_InputFrame.mouseX, g_InputFrame.mouseY, &rx, &ry);
  if (Run_CurrentRoom == nullptr) return;
  for (CInstance* i = Run_CurrentRoom->activeFirst; i != nullptr; i = i->roomNext) {
    if ((i->instanceFlags & (0x1u | 0x2u | 0x100000u)) != 0) continue;
    if (i->CollidesWithPoint(float(rx), float(ry), true)) {
      g_DebugPickedInstance = i->id;
      return;
    }
  }
}

void Debug_ProcessPacket(kvSocket* connection, const uint8_t* bytes, int32_t size) {
  if (size < 16) return;
  dbg::Reader header(bytes, size);
  header.position = 12;
  const uint32_t command = header.U32();
  IBuffer* reply = Debug_ReplyBuffer();
  switch (command) {
    case 1: case 7: case 8: case 10: case 11: case 12: case 13: case 16: case 17: case 18: case 19:
      Debug_ProcessRequest(command, connection, bytes, size);
      return;
    case 2:
      Debug_SendGameInfo(connection, reply);
      return;
    case 3:
      Profiler::SetPaused(true);
      Debug_SetPausedFlag(true);
      g_DebugStepSource = nullptr;
      g_DebugStepLine = -1;
      return;
    case 4:
      Resume();
      return;
    case 6:
      StartStep(header.I32());
      return;
    case 9:
      Debug_SetBreakpoints(bytes, size);
      return;
    case 14:
      g_DebugRestartPending = true;
      VM_DisarmBreakpoints();
      Command_GameRestart();
      if (g_DebugPaused) Resume();
      return;
    case 15:
      Debug_BeginReply(reply, 15);
      dbg::W32(reply, uint32_t(g_DebugPickedInstance));
      Debug_FinishReply(reply, connection);
      return;
    case 20:
      g_DebugQuitRequested = true;
      Release("%s", "Got Debugger quit command\n");
      return;
    case 21:
      Debug_SendKVDebug(connection, reply);
      return;
    default:
      if (g_ReleaseConsole) g_ReleaseConsole->Output("ProcessDebugPacket called with unknown command %d\n", int32_t(command));
      return;
  }
}

void Debug_SendKVDebug(kvSocket* connection, IBuffer* reply) {
  Debug_BeginReply(reply, -1);
  uint32_t size = 0;
  const uint8_t* side = DebugSideFile_Bytes(&size);
  if (side != nullptr && size > 0) {
    reply->WriteBytes(side, int32_t(size), 1);
  } else {
    dbg::W32(reply, 0);
  }
  if (g_DebugConsole) g_DebugConsole->Output("Debug_SendKVDebug: packet size %d\n", reply->Position());
  Debug_FinishReply(reply, connection);
}

void Debug_StartThread() {
  Profiler::SetPaused(true);
  if (g_DebugThread != nullptr || g_DebugServer == nullptr) return;
  g_DebugThread = new DebugThread();
  DebugThread* t = g_DebugThread;
  t->thread = std::thread([t] {
    host::NameCurrentThread("Debug link");
    for (;;) {
      {
        std::lock_guard<std::recursive_mutex> lock(g_LinkMutex);
        if (g_DebugServer != nullptr) g_DebugServer->Poll();
      }
      {
        std::lock_guard<std::mutex> term(t->termMutex);
        if (t->stop) return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
  });
}

void Debug_StopThread() {
  Profiler::SetPaused(false);
  if (g_DebugThread == nullptr) return;
  {
    std::lock_guard<std::mutex> term(g_DebugThread->termMutex);
    g_DebugThread->stop = true;
  }
  g_DebugThread->thread.join();
  delete g_DebugThread;
  g_DebugThread = nullptr;
}

void Debug_StartUpRemoteInterface() {
  const int32_t port = g_LaunchSettings.debugServerPort;
  if (port < 0) return;
  if (Debug_StartServer(port)) Debug_InstallVMHooks();
}
