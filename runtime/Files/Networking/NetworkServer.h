// A server: a listening TCP socket (or a bound UDP socket) with the set of clients it accepted.
// Each accepted client takes a socket-table slot; the network step polls every server once per
// frame with a zero wait.
#pragma once
#include <cstdint>

#include "host/HostSocket.h"

class kvSocket;

// The clients of a server (the listening socket first), with their handles packed from the
// front for the poll.
struct ClientSet {
  static constexpr int32_t kCapacity = 1024;
  int32_t count = 0;
  host::SocketHandle handles[kCapacity];
  kvSocket* owners[kCapacity];  // the socket of each handle, for the poll's answer
  kvSocket* sockets[kCapacity] = {};
  bool Add(kvSocket* socket);
  bool Remove(kvSocket* socket);
  bool Contains(const kvSocket* socket) const;
};

class kvServer {
 public:
  explicit kvServer(bool raw);
  ~kvServer();
  kvServer(const kvServer&) = delete;
  kvServer& operator=(const kvServer&) = delete;

  int32_t Start(int32_t kind, int32_t port, int32_t clientLimit, bool debugger);
  void SetId(int32_t index);
  void Poll();
  void OnData(kvSocket* client, const uint8_t* bytes, int32_t length, int32_t messageType);
  bool RemoveClient(kvSocket* client);
  // A client's HTTP upgrade request (with whatever followed it in the block); answered, or the
  // client is marked for dropping without an event.
  void UpgradeWebSocket(kvSocket* client, const uint8_t* bytes, int32_t length);

  kvSocket* listener = nullptr;
  ClientSet* clients = nullptr;
  uint8_t* receive = nullptr;
  int32_t receiveSize = 65536;
  int32_t id = -1;
  bool raw = false;
  bool debugger = false;
  int32_t kind = 0;
  int32_t clientLimit = 1014;
  int32_t clientCount = 0;

 private:
  void PollStream();
  void PollDatagrams();
  void Accept();
  void Disconnect(kvSocket* client);
  void ExpireHandshakes();
};

// The debugger's packet handler for debugger clients; null until the remote debugger sets it.
extern void (*ProcessDebugPacket)(kvSocket* client, const uint8_t* bytes, int32_t length);
// The remote debugger's side of a debugger client's life; null entries are skipped. A debugger
// server listens on loopback only and accepts loopback peers only.
struct DebugClientHooks {
  void (*connected)() = nullptr;     // it passed the socket handshake
  void (*disconnected)() = nullptr;  // after it passed the handshake, it closed
};
extern DebugClientHooks g_DebugClientHooks;
// Waits up to `milliseconds` for a client or the listener of the server to become readable.
void kvServer_WaitReadable(const kvServer* server, int32_t milliseconds);
