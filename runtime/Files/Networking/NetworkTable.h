// The socket table: 1,024 slots, each holding a socket or a server; the slot index is the id
// scripts hold. SocketMutex guards the table and every socket and server operation.
#pragma once
#include <cstdint>

class kvSocket;
class kvServer;
struct Mutex;

constexpr int32_t kSocketTableSize = 1024;
constexpr int32_t kNetworkEventNumber = 68;

struct SocketSlot {
  bool inUse = false;
  bool acceptedByServer = false;
  kvSocket* socket = nullptr;
  kvServer* server = nullptr;
};

extern SocketSlot g_SocketTable[kSocketTableSize];
extern int32_t g_network_connect_timeout;  // milliseconds
extern bool g_network_async_connect;
// The largest framed packet a peer may announce (header included); a larger one drops the stream.
constexpr int32_t kNetworkDefaultMaxPacket = 16 * 1024 * 1024;
extern int32_t g_network_max_packet_size;

Mutex* Network_Mutex();
// Holds SocketMutex (re-entrant) for a scope.
class SocketMutexLock {
 public:
  SocketMutexLock();
  ~SocketMutexLock();
  SocketMutexLock(const SocketMutexLock&) = delete;
  SocketMutexLock& operator=(const SocketMutexLock&) = delete;
};

// The lowest free slot, taken with both pointers clear; -1 when all are taken.
int32_t Network_AllocSlot();
// The socket of a used socket slot, or null.
kvSocket* Network_SocketAt(int32_t id);
// Releases a slot with what it holds (a server with every client slot it accepted); no events.
void FreeSocket(int32_t index);
// The index of the used slot that holds the socket, released; -1 when none holds it.
int32_t FreeSocket(kvSocket* socket);

// Once per frame after Begin Step: connects, handshakes, servers and reads.
void Network_Step();
void Network_PollServers();
// Shutdown: every slot released.
void Network_FreeAll();
// Registers the network built-ins and the frame hook (the "Networking" group).
void Network_Init();

// Event 68 maps.
void Network_PostConnectEvent(int32_t type, int32_t serverId, int32_t socketId, int32_t port,
                              int32_t otherPort, const char* ip);
void Network_PostDataEvent(int32_t id, const uint8_t* payload, int32_t size, const char* ip,
                           int32_t port, int32_t messageType);
void Network_PostConnectResult(int32_t socketId, bool succeeded, const char* ip, int32_t port);

// The log line writer of the layer (the debug console).
void Network_Log(const char* format, ...) __attribute__((format(printf, 1, 2)));
