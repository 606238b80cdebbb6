/*
 * Keeps the fixed table whose indices are the socket ids, and moves everything in it forward once
 * per network step. A step polls servers, advances client connects and reads client sockets, with
 * SocketMutex held throughout. What they find leaves through the Post functions, which build a map
 * and queue it as a network event. Slots are freed through Release, which detaches a socket from
 * the servers before deleting it.
 */
#include "runtime/Files/Networking/NetworkTable.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "runtime/Files/Buffer/BufferTypes.h"
#include "runtime/Files/Buffer/Buffer_Manager.h"
#include "runtime/Files/Buffer/IBuffer.h"
#include "runtime/Files/IO/AsyncEventList.h"
#include "runtime/Files/Networking/NetworkServer.h"
#include "runtime/Files/Networking/NetworkSocket.h"
#include "runtime/Files/Networking/ReliableUdp.h"
#include "runtime/Files/Support/DSEntryPoints.h"
#include "runtime/Files/Support/DSTables.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/Mutex.h"

SocketSlot g_SocketTable[kSocketTableSize];
// Used both for the blocking wait in kvSocket::Connect and for the asynchronous check in
// UpdateConnection.
int32_t g_network_connect_timeout = 50000;
bool g_network_async_connect = false;
int32_t g_network_max_packet_size = kNetworkDefaultMaxPacket;

namespace {

Mutex g_SocketMutex;

// Frees whatever the slot holds; the caller must hold SocketMutex. A slot not in use is left
// alone, so releasing twice does nothing.
void Release(int32_t index) {
  SocketSlot& slot = g_SocketTable[index];
  if (!slot.inUse) return;
  slot.inUse = false;
  slot.acceptedByServer = false;
  if (kvServer* server = slot.server) {
    for (SocketSlot& other : g_SocketTable) {
      // A server's clients sit in table slots of their own, so they go first, while its client set
      // can still tell which ones belong to it. Clients of other servers stay.
      if (!other.acceptedByServer || !other.socket || !server->clients ||
          !server->clients->Contains(other.socket)) {
        continue;
      }
      server->RemoveClient(other.socket);
      delete other.socket;
      other = SocketSlot{};
    }
    delete server;
  }
  if (kvSocket* socket = slot.socket) {
    for (SocketSlot& other : g_SocketTable) {
      // Taken out of the client sets before it is deleted, or a later poll would reach a freed
      // socket.
      if (other.server) other.server->RemoveClient(socket);
    }
    socket->Close();
    socket->state = kSocketClosed;
    delete socket;
  }
  slot.socket = nullptr;
  slot.server = nullptr;
}

}  // namespace

// The mutex is set up at the first request, so it must be reached through this function and not
// directly.
Mutex* Network_Mutex() {
  if (!g_SocketMutex.section) Mutex_Init(&g_SocketMutex, "SocketMutex");
  return &g_SocketMutex;
}

SocketMutexLock::SocketMutexLock() { Mutex_Lock(Network_Mutex()); }
SocketMutexLock::~SocketMutexLock() { Mutex_Unlock(Network_Mutex()); }

void Network_Log(const char* format, ...) {
  if (!g_DebugConsole) return;
  char line[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  // Passed as an argument, not as the format, so a percent sign in the finished text is not read
  // as a directive. Text beyond 1,023 characters is cut off.
  g_DebugConsole->Output("%s", line);
}

// Returns the lowest free index, or -1 when the table is full. The slot is reset and marked in use
// but holds no socket or server yet; Network_Step passes over it until it does.
int32_t Network_AllocSlot() {
  SocketMutexLock lock;
  for (int32_t i = 0; i < kSocketTableSize; ++i) {
    if (g_SocketTable[i].inUse) continue;
    g_SocketTable[i] = SocketSlot{};
    g_SocketTable[i].inUse = true;
    return i;
  }
  return -1;
}

// Takes no lock, so the caller must hold SocketMutex for as long as it uses the pointer; Release
// may delete the socket otherwise.
kvSocket* Network_SocketAt(int32_t id) {
  if (id < 0 || id >= kSocketTableSize || !g_SocketTable[id].inUse) return nullptr;
  return g_SocketTable[id].socket;
}

void FreeSocket(int32_t index) {
  if (index < 0 || index >= kSocketTableSize) {
    Network_Log("FreeSocket: Specified socket %d invalid\n", index);
    return;
  }
  SocketMutexLock lock;
  Release(index);
}

// Searches by pointer for callers that do not know the index, and returns the freed index or -1
// when no slot holds the socket.
int32_t FreeSocket(kvSocket* socket) {
  SocketMutexLock lock;
  for (int32_t i = 0; i < kSocketTableSize; ++i) {
    if (g_SocketTable[i].inUse && g_SocketTable[i].socket == socket) {
      Release(i);
      return i;
    }
  }
  return -1;
}

void Network_Step() {
  SocketMutexLock lock;
  for (SocketSlot& slot : g_SocketTable) {
    if (!slot.inUse) continue;
    if (slot.server) {
      slot.server->Poll();
      continue;
    }
    kvSocket* socket = slot.socket;
    if (!socket) continue;
    // Runs before the tests below, so a socket whose connect finishes in this step can be read in
    // the same step.
    socket->UpdateConnection();
    // Accepted sockets are read by their server's poll, so reading them here too would take bytes
    // from it. Sockets still connecting or shaking hands wait, as their first bytes belong to the
    // handshake. A WebSocket client may have no OS handle of its own.
    if (!socket->receive.data || slot.acceptedByServer || socket->asyncConnectPending ||
        socket->webSocketConnecting || socket->handshakePending ||
        (socket->os == host::kInvalidSocket && !socket->webSocket)) {
      continue;
    }
    if (SocketKind_IsStream(socket->kind)) {
      socket->ProcessData(nullptr);
    } else {
      socket->ReceiveDatagrams();
    }
  }
  Rely_Step();
}

// Services only the servers; client sockets and the reliable-UDP step wait for Network_Step.
void Network_PollServers() {
  SocketMutexLock lock;
  for (SocketSlot& slot : g_SocketTable) {
    if (slot.inUse && slot.server) slot.server->Poll();
  }
}

// The lock is taken anew for each slot, so other threads can get in between two releases. The
// reliable-UDP state is reset last, after the sockets are gone.
void Network_FreeAll() {
  for (int32_t i = 0; i < kSocketTableSize; ++i) {
    SocketMutexLock lock;
    Release(i);
  }
  SocketMutexLock lock;
  Rely_Reset();
}

void Network_PostConnectEvent(int32_t type, int32_t serverId, int32_t socketId, int32_t port,
                              int32_t otherPort, const char* ip) {
  const int32_t map = DS_MapCreateIndex(0);
  DS_MapAddReal(map, "type", type);
  DS_MapAddReal(map, "id", serverId);
  DS_MapAddReal(map, "socket", socketId);
  DS_MapAddReal(map, "port", port);
  DS_MapAddReal(map, "other_port", otherPort);
  DS_MapAddString(map, "ip", ip);
  AsyncEvent_PostMap(map, kNetworkEventNumber);
}

// The payload is copied into a new buffer, so the caller may reuse its memory as soon as this
// returns. An empty payload still posts an event, with size 0.
void Network_PostDataEvent(int32_t id, const uint8_t* payload, int32_t size, const char* ip,
                           int32_t port, int32_t messageType) {
  const int32_t bufferIndex = Buffer_Create(size, buffer_fixed, 1);
  if (IBuffer* buffer = Buffer_Get(bufferIndex)) {
    if (size > 0) std::memcpy(buffer->Data(), payload, size_t(size));
    buffer->RaiseUsedSize(size);
  }
  const int32_t map = DS_MapCreateIndex(0);
  DS_MapAddReal(map, "type", 3);
  DS_MapAddReal(map, "id", id);
  DS_MapAddReal(map, "buffer", bufferIndex);
  DS_MapAddReal(map, "size", size);
  DS_MapAddString(map, "ip", ip);
  DS_MapAddReal(map, "port", port);
  // Only WebSocket messages carry a type, 1 for binary or 2 for text; the -1 of other data leaves
  // the key out.
  if (messageType > 0) DS_MapAddReal(map, "message_type", messageType);
  AsyncEvent_PostMapBuffer(map, bufferIndex, kNetworkEventNumber);
}

// The socket id goes in under both "socket" and "id", so a handler can match on either.
void Network_PostConnectResult(int32_t socketId, bool succeeded, const char* ip, int32_t port) {
  const int32_t map = DS_MapCreateIndex(0);
  DS_MapAddReal(map, "type", 4);
  DS_MapAddReal(map, "socket", socketId);
  DS_MapAddReal(map, "id", socketId);
  DS_MapAddReal(map, "succeeded", succeeded ? 1 : 0);
  DS_MapAddString(map, "ip", ip);
  DS_MapAddReal(map, "port", port);
  AsyncEvent_PostMap(map, kNetworkEventNumber);
}
