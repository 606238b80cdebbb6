/*
 * Runs a listening socket and the clients it accepts. Start opens the listener and puts it into
 * the client set, so one poll shows both new connections and client data. For stream kinds Poll
 * accepts, reads and times out clients, and OnData takes each through its login before data is
 * delivered; for datagram kinds the listener itself receives everything. Ordinary clients live in
 * the socket table and are freed through it, while debugger clients have no slot and belong to the
 * server.
 */
#include "runtime/Files/Networking/NetworkServer.h"

#include <cstdlib>
#include <cstring>

#include "runtime/Files/Networking/NetworkFraming.h"
#include "runtime/Files/Networking/NetworkSocket.h"
#include "runtime/Files/Networking/NetworkTable.h"
#include "runtime/Platform/Timing.h"

// Null until something installs a handler; OnData then delivers debugger packets like other data.
void (*ProcessDebugPacket)(kvSocket* client, const uint8_t* bytes, int32_t length) = nullptr;
DebugClientHooks g_DebugClientHooks;

// Only waits: what the poll finds is thrown away, and a later Poll looks again for itself.
void kvServer_WaitReadable(const kvServer* server, int32_t milliseconds) {
  if (server == nullptr || server->clients == nullptr) return;
  uint8_t ready[ClientSet::kCapacity];
  host::SocketPollReadable(server->clients->handles, server->clients->count, ready, milliseconds);
}

namespace {
constexpr int32_t kClientBufferSize = 131072;
constexpr int32_t kDatagramGrowth = 32768;
}  // namespace

// `sockets` may have gaps and is what the other methods walk; `handles` and `owners` are packed,
// run in parallel and feed the poll. False means that no place was free.
bool ClientSet::Add(kvSocket* socket) {
  for (kvSocket*& entry : sockets) {
    if (entry) continue;
    entry = socket;
    bool listed = false;
    // A handle already listed is not added twice, so the poll reports it once, under its first
    // owner.
    for (int32_t i = 0; i < count; ++i) listed = listed || handles[i] == socket->os;
    if (!listed && count < kCapacity) {
      owners[count] = socket;
      handles[count++] = socket->os;
    }
    return true;
  }
  return false;
}

// The packed entry is found by the socket's OS handle, so a client must be removed before that
// handle is closed or replaced.
bool ClientSet::Remove(kvSocket* socket) {
  bool found = false;
  for (kvSocket*& entry : sockets) {
    if (entry == socket) {
      entry = nullptr;
      found = true;
      break;
    }
  }
  if (!found) return false;
  for (int32_t i = 0; i < count; ++i) {
    if (handles[i] != socket->os) continue;
    // Both arrays close the gap alike, so index i still means the same socket in each. With 4
    // entries and i = 1, the 4 - 1 - 1 = 2 behind it move down.
    std::memmove(handles + i, handles + i + 1, sizeof handles[0] * size_t(count - i - 1));
    std::memmove(owners + i, owners + i + 1, sizeof owners[0] * size_t(count - i - 1));
    --count;
    break;
  }
  return true;
}

bool ClientSet::Contains(const kvSocket* socket) const {
  for (const kvSocket* entry : sockets) {
    if (entry == socket) return true;
  }
  return false;
}

kvServer::kvServer(bool raw) : raw(raw) {
  receive = static_cast<uint8_t*>(std::calloc(size_t(receiveSize), 1));
}

kvServer::~kvServer() {
  // A debugger client takes no socket-table slot, so the server alone owns it; clients with a
  // slot are freed by the table.
  if (clients) {
    for (kvSocket*& client : clients->sockets) {
      // The listener of a debugger server carries isDebuggerClient as well; without the skip it
      // would be deleted here and again below.
      if (client == nullptr || client == listener || !client->isDebuggerClient) continue;
      delete client;
      client = nullptr;
    }
  }
  delete listener;
  delete clients;
  std::free(receive);
}

// Returns 0 or a non-zero error. Each failure after the kind check deletes the listener and leaves
// it null, which makes Poll do nothing. Starting again replaces the earlier listener and client
// set.
int32_t kvServer::Start(int32_t startKind, int32_t port, int32_t limit, bool debuggerServer) {
  clientLimit = limit;
  kind = startKind;
  debugger = debuggerServer;
  if (kind == eSocketType_bluetooth || kind >= 8 || kind < 0) return -1;
  delete listener;
  listener = new kvSocket(kind);
  listener->isDebuggerClient = debugger;
  if (listener->SetupServerSocket() != 0 || listener->os == host::kInvalidSocket) {
    Network_Log("Error: Can't open main server socket\n");
    delete listener;
    listener = nullptr;
    return -1;
  }
  const int32_t bound = listener->Bind(port, debugger);
  if (bound != 0) {
    Network_Log("cannot bind port ");
    delete listener;
    listener = nullptr;
    return bound;
  }
  if (SocketKind_IsStream(kind)) {
    const int32_t listening = listener->Listen(5);
    if (listening != 0) {
      Network_Log("cannot listen on selected port");
      delete listener;
      listener = nullptr;
      return listening;
    }
  } else {
    listener->AllocReceiveBuffer(kClientBufferSize);
  }
  // Port 0 asks the system for a port: the one it chose is the server's.
  listener->port = port != 0 ? port : host::SocketLocalPort(listener->os);
  delete clients;
  clients = new ClientSet();
  // The listener shares the set so that a waiting connection shows up in the same poll, but it is
  // not added to clientCount and takes nothing from the client limit.
  clients->Add(listener);
  return 0;
}

void kvServer::SetId(int32_t index) {
  id = index;
  if (listener) listener->id = index;
}

void kvServer::Poll() {
  if (!listener) return;
  if (SocketKind_IsStream(kind)) {
    PollStream();
  } else {
    PollDatagrams();
  }
}

// Reads until no datagram is waiting, so one poll empties the queue.
void kvServer::PollDatagrams() {
  for (;;) {
    const int32_t waiting = host::SocketNextDatagramSize(listener->os);
    if (waiting < 0) return;
    // The buffer grows before the read, because a datagram read into too little space loses its
    // tail. A buffer of 32768 meeting 40000 waiting bytes grows once, to 65536.
    while (waiting > receiveSize) {
      receiveSize += kDatagramGrowth;
      receive = static_cast<uint8_t*>(std::realloc(receive, size_t(receiveSize)));
    }
    uint32_t from = 0;
    int32_t fromPort = 0;
    const int32_t n = host::SocketReceiveFrom(listener->os, receive, receiveSize, &from, &fromPort);
    if (n < 0) return;
    if (n == 0) continue;  // an empty datagram carries nothing: read and dropped
    // There is no client per peer here, so the listener is stamped with the sender's address and
    // port before OnData passes it on as the source.
    Network_AddressText(from, listener->ip, sizeof listener->ip);
    listener->port = listener->otherPort = fromPort;
    OnData(listener, receive, n, -1);
  }
}

void kvServer::PollStream() {
  SocketMutexLock lock;
  uint8_t ready[ClientSet::kCapacity];
  // A copy of the set: reading may take clients out of it (only the one being read).
  host::SocketHandle handles[ClientSet::kCapacity];
  kvSocket* owners[ClientSet::kCapacity];
  const int32_t count = clients->count;
  std::memcpy(handles, clients->handles, sizeof handles[0] * size_t(count));
  std::memcpy(owners, clients->owners, sizeof owners[0] * size_t(count));
  const int32_t found = host::SocketPollReadable(handles, count, ready, 0);
  if (found < 0) Network_LogWinsockError();
  for (int32_t i = 0; found != 0 && i < count; ++i) {
    if (!ready[i]) continue;
    kvSocket* client = owners[i];
    if (client == listener) {
      // A client accepted now is not in the copied arrays, so its first read waits for the next
      // poll.
      Accept();
    } else if (!client->ProcessData(this)) {
      // False from ProcessData means that the client is gone or its stream was dropped, as after a
      // failed login.
      Disconnect(client);
    }
  }
  // Runs after the reads, so an answer that has just arrived counts before its sender is timed
  // out.
  ExpireHandshakes();
}

void kvServer::Accept() {
  const host::SocketHandle os = listener->Accept();
  if (os == host::kInvalidSocket) return;
  kvSocket* client = new kvSocket(os, kind);
  client->owner = this;
  int32_t slot = -1;
  // With a limit of 2, the third client is refused while two are connected.
  bool refused = clientCount >= clientLimit;
  if (debugger) {
    // Only a tool on this machine may drive the game.
    client->ReadPeerName();
    refused = refused || (client->peerAddress >> 24) != 127;
  }
  // A slot is claimed only for a client that is otherwise welcome, so a refusal has none to give
  // back.
  if (!refused && !debugger) {
    slot = Network_AllocSlot();
    refused = slot < 0;
  }
  if (refused) {
    client->ReadPeerName();
    Network_Log("Client Refused: %s\n", client->ip);
    if (client->Send(kRefusal, kRefusalSize) < kRefusalSize) Network_Log("send error");
    delete client;
    return;
  }
  client->isDebuggerClient = debugger;
  if (slot >= 0) {
    // Marks the slot so that the connect built-ins refuse it.
    g_SocketTable[slot].acceptedByServer = true;
    g_SocketTable[slot].socket = client;
    client->id = slot;
  }
  ++clientCount;
  host::SocketSetNonBlocking(os, true);
  clients->Add(client);
  client->ReadPeerName();
  Network_Log("Client(%d) Connected: %s\n", slot, client->ip);
  client->port = listener->port;
  if (debugger) client->AllocReceiveBuffer(kClientBufferSize);
  if (kind == eSocketType_ws) {
    // The HTTP upgrade comes first; the greeting (or the connect event) follows it.
    client->state = kSocketAwaitingUpgrade;
    client->handshakeStart = Timing_Time();
    return;
  }
  if (!raw) {
    client->state = kSocketAwaitingHello;
    client->handshakeStart = Timing_Time();
    if (client->Send(kGreeting, kGreetingSize) < kGreetingSize) {
      // A client that never got the greeting can never log in: its slot is freed at once.
      Network_Log("send error");
      // RemoveClient takes the client out of the set and the count before it is freed. No connect
      // event was posted, so none is needed for the loss.
      RemoveClient(client);
      if (slot >= 0) {
        FreeSocket(slot);
      } else {
        delete client;
      }
    }
    return;
  }
  // A raw server expects no hello, so the client counts as connected and is announced at once.
  client->state = kSocketConnected;
  Network_PostConnectEvent(1, id, slot, client->port, client->otherPort, client->ip);
}

void kvServer::Disconnect(kvSocket* client) {
  Network_Log("Client(%d) Disconnected: %s\n", client->id, client->ip);
  // Port, address and state are copied first, since the client is freed before the event that
  // reports them is posted.
  const int32_t port = client->port;
  const int32_t otherPort = client->otherPort;
  char ip[64];
  std::memcpy(ip, client->ip, sizeof ip);
  const int32_t stateBefore = client->state;
  // Comes before Close, because the set looks the client up by its OS handle.
  RemoveClient(client);
  client->Close();
  client->state = kSocketClosed;
  // A debugger client has no table slot, so it is deleted directly and reported through the hook
  // instead of an event.
  if (client->isDebuggerClient) {
    delete client;
    if (stateBefore == kSocketConnected && g_DebugClientHooks.disconnected) g_DebugClientHooks.disconnected();
    return;
  }
  const int32_t index = FreeSocket(client);
  // Only a client that was connected was ever announced.
  if (stateBefore == kSocketConnected) {
    Network_PostConnectEvent(2, id, index, port, otherPort, ip);
  }
}

// Peers that never answer the greeting would hold their slots for good: they are let go after
// the connect time-out.
void kvServer::ExpireHandshakes() {
  const int64_t now = Timing_Time();
  // Disconnect may empty the current entry during this walk; the others keep their places, so none
  // is skipped.
  for (kvSocket* client : clients->sockets) {
    if (!client || client == listener ||
        (client->state != kSocketAwaitingHello && client->state != kSocketAwaitingUpgrade)) {
      continue;
    }
    if (now - client->handshakeStart <= int64_t(g_network_connect_timeout) * 1000) continue;
    Network_Log("Client(%d) Handshake timed out: %s\n", client->id, client->ip);
    Disconnect(client);
  }
}

// What happens to the bytes depends on the client's state: an upgrade request, then the hello,
// then data. Datagram kinds have no login and go straight to delivery; a stream client in any
// other state has its bytes ignored.
void kvServer::OnData(kvSocket* client, const uint8_t* bytes, int32_t length,
                      int32_t messageType) {
  if (client->state == kSocketAwaitingUpgrade) {
    UpgradeWebSocket(client, bytes, length);
    return;
  }
  if (client->state == kSocketAwaitingHello && SocketKind_IsStream(kind)) {
    if (!IsHello(bytes, length)) {
      // Taken out by the server's read, which sees the dropped stream as gone (no event).
      Network_Log("ERROR: login failed\n");
      client->dropStream = true;
      return;
    }
    uint8_t confirmation[kConfirmationSize];
    WriteConfirmation(confirmation);
    if (kind == eSocketType_ws) {
      client->SendFrame(2, confirmation, kConfirmationSize);
    } else {
      client->Send(confirmation, kConfirmationSize);
    }
    // The client becomes connected, and is announced, only after the confirmation was sent, so a
    // script never hears of one that has not logged in.
    client->state = kSocketConnected;
    if (!client->isDebuggerClient) {
      Network_PostConnectEvent(1, id, client->id, client->port, client->otherPort, client->ip);
    } else if (g_DebugClientHooks.connected) {
      g_DebugClientHooks.connected();
    }
    return;
  }
  if (client->state == kSocketConnected || !SocketKind_IsStream(kind)) {
    // Eight bytes must be present before the two marker words are read; anything that does not
    // match is delivered as ordinary data.
    if (client->isDebuggerClient && ProcessDebugPacket && length >= 8 &&
        ReadWord(bytes) == kDebugPacketMagic && ReadWord(bytes + 4) == kDebugPacketHeaderSize) {
      ProcessDebugPacket(client, bytes, length);
      return;
    }
    client->DeliverData(length, bytes, messageType);
  }
}

// Counts down only when the client really was in the set, so a second call changes nothing. It
// does not free the client, and it is not meant for the listener, which was never counted.
bool kvServer::RemoveClient(kvSocket* client) {
  if (!clients || !clients->Remove(client)) return false;
  --clientCount;
  return true;
}
