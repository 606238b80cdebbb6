// The network_* built-ins: create, connect, send, resolve, destroy and configure over the
// socket table. Each holds SocketMutex while it works on the table.
#include <cstdlib>
#include <cstring>

#include "runtime/Files/Buffer/Buffer_Manager.h"
#include "runtime/Files/Buffer/IBuffer.h"
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/BuiltinTable.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Networking/NetworkFraming.h"
#include "runtime/Files/Networking/NetworkServer.h"
#include "runtime/Files/Networking/NetworkSocket.h"
#include "runtime/Files/Networking/NetworkTable.h"
#include "runtime/Files/Networking/ReliableUdp.h"
#include "runtime/Files/Run/RunFrameHooks.h"

namespace {

// Bytes of receive buffer that CreateSocket gives a new socket, whatever its kind.
constexpr int32_t kReceiveBufferSize = 65536;
// The highest client limit CreateServer takes: 1014 passes, 1015 is refused.
constexpr int32_t kMaxClients = 1014;

// These two kinds send through SendWebSocket; the others use SendPacket or Send.
bool IsWebSocket(const kvSocket* socket) {
  return socket->kind == eSocketType_ws || socket->kind == eSocketType_wss;
}

// WebSocket sockets are always available here: only Bluetooth is refused.
bool RefusedKind(int32_t kind) {
  if (kind == eSocketType_bluetooth) {
    Error_Report("Error: Bluetooth not yet implemented");
    return true;
  }
  return false;
}

// Serves both create built-ins and returns the slot, which is also the socket's id, or -1. An
// unbound stream socket gets no OS handle here, while a datagram socket gets one at once, since it
// can send without a connect. The port is used only when `bound` is true.
int32_t CreateSocket(int32_t kind, bool bound, int32_t port) {
  if (RefusedKind(kind)) return -1;
  SocketMutexLock lock;
  // The slot is claimed before the socket is built, so a failure after this point has to give it
  // back.
  const int32_t slot = Network_AllocSlot();
  if (slot < 0) {
    Error_Report("Cannot allocate any more sockets");
    return -1;
  }
  kvSocket* socket = new kvSocket(kind);
  socket->id = slot;
  socket->AllocReceiveBuffer(kReceiveBufferSize);
  g_SocketTable[slot].socket = socket;
  if (bound || SocketKind_IsDatagram(kind)) socket->CreateOSSocket();
  // A non-blocking handle lets a read with nothing waiting return at once instead of stalling the
  // game.
  if (SocketKind_IsDatagram(kind)) host::SocketSetNonBlocking(socket->os, true);
  // Kind 3 is left unbound even when a port was given. For the others a failed bind gives up the
  // slot, so the script gets -1 and no half-made socket stays in the table.
  if (bound && kind != 3 && socket->Bind(port) != 0) {
    FreeSocket(slot);
    return -1;
  }
  return slot;
}

// The socket or server slot a send names, or null.
const SocketSlot* UsedSlot(int32_t id) {
  // Ids come straight from scripts and may be negative or past the end, so the range is tested
  // before the table is indexed.
  if (id < 0 || id >= kSocketTableSize || !g_SocketTable[id].inUse) return nullptr;
  return &g_SocketTable[id];
}

// A server sends through its listener, so the send built-ins take server ids as well as socket
// ids. Null passes through, which lets callers chain this onto UsedSlot and test the result once.
kvSocket* SendingSocket(const SocketSlot* slot) {
  if (!slot) return nullptr;
  return slot->server ? slot->server->listener : slot->socket;
}

// The bytes of the buffer a send names, at most its size.
bool TakeBytes(int32_t bufferIndex, int32_t size, const uint8_t** bytes, int32_t* count) {
  // The size is clamped, not refused: with a 100-byte buffer, 250 gives 100 bytes, 40 gives 40 and
  // -5 gives 0. The pointer leads into the buffer itself, so it must be used before the buffer
  // changes or goes away.
  IBuffer* buffer = Buffer_Get(bufferIndex);
  if (!buffer) return false;
  *bytes = buffer->Data();
  *count = size < 0 ? 0 : (size > buffer->Size() ? buffer->Size() : size);
  return true;
}

// The socket and the bytes a send names (socket, buffer and size at those argument places); null
// when the slot or the buffer is missing.
kvSocket* SendTarget(RValue* args, int32_t socketArg, int32_t bufferArg, const uint8_t** bytes,
                     int32_t* count) {
  // The size is read from the argument right after the buffer, so the two must stay adjacent in
  // the argument list of each send built-in.
  kvSocket* socket = SendingSocket(UsedSlot(KVGI32(args, socketArg)));
  if (!socket || !TakeBytes(KVGI32(args, bufferArg), KVGI32(args, bufferArg + 1), bytes, count)) {
    return nullptr;
  }
  return socket;
}

// The connect built-ins name a socket slot; any other id is refused before the table is read.
kvSocket* ConnectingSocket(int32_t id) {
  kvSocket* socket = Network_SocketAt(id);
  // A client that a server accepted already has its connection, so its slot cannot be pointed at
  // another host.
  if (!socket || g_SocketTable[id].acceptedByServer) {
    Error_Report("Illegal socket index");
    return nullptr;
  }
  return socket;
}

KV_BUILTIN(F_NetworkCreateSocket) {
  RValue_AssignReal(result, -1);
  RValue_AssignReal(result, CreateSocket(KVGI32(args, 0), false, 0));
}

KV_BUILTIN(F_NetworkCreateSocketExt) {
  RValue_AssignReal(result, -1);
  RValue_AssignReal(result, CreateSocket(KVGI32(args, 0), true, KVGI32(args, 1)));
}

// Serves both server built-ins; `raw` makes a server that skips the greeting and hello. The
// arguments are checked before a slot is claimed, so those early returns leave the table untouched
// and the result at -1.
void CreateServer(RValue* result, RValue* args, bool raw) {
  RValue_AssignReal(result, -1);
  const int32_t kind = KVGI32(args, 0);
  const int32_t port = KVGI32(args, 1);
  const int32_t limit = KVGI32(args, 2);
  if (limit > kMaxClients) {
    Error_Report("Maximum number of clients for server must be less than %d on this platform",
                 kMaxClients);
    return;
  }
  if (limit < 1) {
    Error_Report("Maximum number of clients for server cannot be less than 1");
    return;
  }
  if (kind == eSocketType_bluetooth) {
    Error_Report("Error: Bluetooth not yet implemented");
    return;
  }
  if (kind == eSocketType_wss) {
    Error_Report("Error: WSS not yet implemented");
    return;
  }
  SocketMutexLock lock;
  const int32_t slot = Network_AllocSlot();
  if (slot < 0) {
    Error_Report("Cannot allocate anymore sockets");
    return;
  }
  kvServer* server = new kvServer(raw);
  // The server is not in the table yet when Start fails, so it is deleted here and the claimed
  // slot is cleared by hand.
  if (server->Start(kind, port, limit, false) != 0) {
    delete server;
    g_SocketTable[slot] = SocketSlot{};
    return;
  }
  // SetId also copies the slot to the listener, which exists only once Start has succeeded.
  server->SetId(slot);
  g_SocketTable[slot].server = server;
  RValue_AssignReal(result, slot);
}

KV_BUILTIN(F_NetworkCreateServer) { CreateServer(result, args, false); }
KV_BUILTIN(F_NetworkCreateServerRaw) { CreateServer(result, args, true); }

// The four connects: handshake or raw, waiting or asynchronous.
void Connect(RValue* result, int32_t argc, RValue* args, bool handshake, bool async) {
  RValue_AssignReal(result, -1);
  if (argc != 3) {
    Error_Report("Illegal argument count");
    return;
  }
  const int32_t id = KVGI32(args, 0);
  const char* host = KVGS(args, 1);
  const int32_t port = KVGI32(args, 2);
  // Held through the whole connect, the wait of a synchronous one included.
  SocketMutexLock lock;
  kvSocket* socket = ConnectingSocket(id);
  if (!socket) return;
  // ConnectWrap reads the waiting mode from this global, so an asynchronous built-in sets it for
  // one call and the earlier value is put back afterwards. The other two do not force waiting:
  // when network_set_config option 1 has switched the global on, it stays on for them too.
  const bool before = g_network_async_connect;
  if (async) g_network_async_connect = true;
  // A WebSocket goes through ConnectWrap even for a raw connect, because that is where the URL is
  // parsed and the client created; `handshake` then only decides about the greeting and hello.
  const bool wrapped = handshake || socket->kind == eSocketType_ws || socket->kind == eSocketType_wss;
  const int32_t connected = wrapped ? ConnectWrap(socket, host, port, handshake)
                                    : socket->Connect(host, port);
  g_network_async_connect = before;
  // Success is the socket id for the asynchronous built-ins and 0 for the others; a failure leaves
  // -1 for both.
  if (connected == 0) RValue_AssignReal(result, async ? id : 0);
}

KV_BUILTIN(F_NetworkConnect) { Connect(result, argc, args, true, false); }
KV_BUILTIN(F_NetworkConnectRaw) { Connect(result, argc, args, false, false); }
KV_BUILTIN(F_NetworkConnectAsync) { Connect(result, argc, args, true, true); }
KV_BUILTIN(F_NetworkConnectRawAsync) { Connect(result, argc, args, false, true); }

// Sends the bytes as one packet behind the engine's header, so the receiver can cut it out of the
// stream again. For a WebSocket the first flag asks for that header and the second, off here, for
// a text message.
KV_BUILTIN(F_NetworkSendPacket) {
  RValue_AssignReal(result, -1);
  SocketMutexLock lock;
  const uint8_t* bytes = nullptr;
  int32_t count = 0;
  kvSocket* socket = SendTarget(args, 0, 1, &bytes, &count);
  if (!socket) return;
  RValue_AssignReal(result, IsWebSocket(socket) ? socket->SendWebSocket(bytes, count, true, false)
                                                : socket->SendPacket(bytes, count));
}

KV_BUILTIN(F_NetworkSendRaw) {
  RValue_AssignReal(result, -1);
  // A bit set: 1 asks for binary, 2 for text, and a missing argument counts as 0.
  const int32_t options = argc > 3 ? KVGI32(args, 3) : 0;
  // 3 has both bits set. It is tested on its own because the range check below would let it
  // through.
  if (options == 3) {
    Error_Report("network_send_raw() - Invalid combined use of network_send_binary and "
                 "network_send_text");
    return;
  }
  if (options < 0 || options > 3) {
    Error_Report("network_send_raw() - Invalid 'options' parameter");
    return;
  }
  SocketMutexLock lock;
  const uint8_t* bytes = nullptr;
  int32_t count = 0;
  kvSocket* socket = SendTarget(args, 0, 1, &bytes, &count);
  if (!socket) return;
  if (IsWebSocket(socket)) {
    // Only bit 2 changes what is sent, so options 0 and 1 act alike on a WebSocket.
    RValue_AssignReal(result, socket->SendWebSocket(bytes, count, false, (options & 2) != 0));
    return;
  }
  // On other kinds the option is reported as misuse, yet the bytes are still sent.
  if (options & 1) {
    Error_Report("network_send_raw() - Invalid use of network_send_binary option with "
                 "non-WebSocket socket");
  } else if (options & 2) {
    Error_Report("network_send_raw() - Invalid use of network_send_text option with "
                 "non-WebSocket socket");
  }
  RValue_AssignReal(result, socket->Send(bytes, count));
}

KV_BUILTIN(F_NetworkSendBroadcast) {
  RValue_AssignReal(result, -1);
  const int32_t bufferIndex = KVGI32(args, 2);
  // SendTarget refuses a missing buffer without a message, so it is looked up here first to give
  // the script one. A missing socket still ends in a silent -1.
  if (!Buffer_Get(bufferIndex)) {
    Error_Report("Illegal Buffer ID");
    return;
  }
  SocketMutexLock lock;
  const uint8_t* bytes = nullptr;
  int32_t count = 0;
  kvSocket* socket = SendTarget(args, 0, 2, &bytes, &count);
  if (!socket) return;
  const int32_t sent = socket->SendBroadcast(KVGI32(args, 1), bytes, count);
  // Success is reported as the clamped byte count, not as the value SendBroadcast returned; a
  // negative value is passed on as it is.
  RValue_AssignReal(result, sent < 0 ? sent : count);
}

// Host, port, buffer and size are arguments 1 to 4. `header` separates the framed form from the
// raw one. A socket without an OS handle gives -1.
void SendUdp(RValue* result, RValue* args, bool header) {
  RValue_AssignReal(result, -1);
  SocketMutexLock lock;
  const uint8_t* bytes = nullptr;
  int32_t count = 0;
  const int32_t id = KVGI32(args, 0);
  kvSocket* socket = SendTarget(args, 0, 3, &bytes, &count);
  if (!socket || socket->os == host::kInvalidSocket) return;
  // Reliable sending needs the framed form and a slot that holds this very socket. For a server id
  // `socket` is the listener, which the slot keeps under `server`, so the send goes on to plain
  // UDP below.
  if (header && socket->reliableUdp && g_SocketTable[id].socket == socket) {
    RValue_AssignReal(result, Rely_Send(id, KVGS(args, 1), KVGI32(args, 2), bytes, count));
    return;
  }
  RValue_AssignReal(result, socket->SendUDP(KVGS(args, 1), KVGI32(args, 2), bytes, count, header));
}

KV_BUILTIN(F_NetworkSendUdp) { SendUdp(result, args, true); }
KV_BUILTIN(F_NetworkSendUdpRaw) { SendUdp(result, args, false); }

KV_BUILTIN(F_NetworkResolve) {
  char text[16];
  Network_ResolveToText(KVGS(args, 0), text, sizeof text);
  RValue_SetString(result, text);
}

KV_BUILTIN(F_NetworkDestroy) { FreeSocket(KVGI32(args, 0)); }

// The result stays 0 when the id names nothing; otherwise it is what SetTimeouts returns. A server
// id sets the time-outs of its listener.
KV_BUILTIN(F_NetworkSetTimeout) {
  RValue_AssignReal(result, 0);
  SocketMutexLock lock;
  kvSocket* socket = SendingSocket(UsedSlot(KVGI32(args, 0)));
  if (socket) RValue_AssignReal(result, socket->SetTimeouts(KVGI32(args, 1), KVGI32(args, 2)));
}

// Options 2, 3 and 5 name a socket; a server slot is refused with the option's text.
kvSocket* ConfigSocket(int32_t id, const char* serverText) {
  // An unused id gives null without a message; only a server is reported.
  const SocketSlot* slot = UsedSlot(id);
  if (!slot) return nullptr;
  if (slot->server) {
    Error_Report("%s", serverText);
    return nullptr;
  }
  return slot->socket;
}

// The first argument picks the option and decides what the rest mean. Options 0, 1 and 6 change
// settings of the whole program, the others one slot. The result is 0, except that option 4
// returns what SetAbortiveClose gives and an unknown option -1.
KV_BUILTIN(F_NetworkSetConfig) {
  RValue_AssignReal(result, 0);
  // A call without arguments becomes option -1 and ends in the default case.
  const int32_t option = argc > 0 ? KVGI32(args, 0) : -1;
  SocketMutexLock lock;
  switch (option) {
    case 0: g_network_connect_timeout = KVGI32(args, 1); return;
    case 1: g_network_async_connect = KVGB(args, 1); return;
    case 2:
    case 3:
      if (kvSocket* socket = ConfigSocket(
              KVGI32(args, 1),
              option == 2 ? "unable to enable reliable UDP on a server it must be a socket"
                          : "unable to disable reliable UDP on a server it must be a socket")) {
        // SendUdp reads this flag to choose between Rely_Send and a plain framed send.
        socket->reliableUdp = option == 2;
      }
      return;
    case 4: {
      kvSocket* socket = SendingSocket(UsedSlot(KVGI32(args, 1)));
      if (socket) RValue_AssignReal(result, socket->SetAbortiveClose());
      return;
    }
    case 5:
      if (kvSocket* socket = ConfigSocket(KVGI32(args, 1),
                                          "unable to set WS Protocol on a server it must be a socket")) {
        // The socket owns a heap copy of the name, so the earlier copy is freed and the script's
        // string is duplicated, not pointed at. ConnectWrap hands the name to the WebSocket client
        // as it creates it, so a name set later has no part in that connect.
        std::free(socket->subProtocol);
        socket->subProtocol = strdup(KVGS(args, 2));
      }
      return;
    case 6: {
      // The largest framed packet a peer may announce; below one header it means the default.
      const int32_t limit = KVGI32(args, 1);
      // 12 is the smallest limit kept; 11, 0 or a negative number brings back the default.
      // PacketLength compares header and payload together with the limit, so 1000 admits payloads
      // of up to 988 bytes.
      g_network_max_packet_size = limit >= int32_t(kPacketHeaderSize) ? limit : kNetworkDefaultMaxPacket;
      return;
    }
    default:
      RValue_AssignReal(result, -1);
      Error_Report("network_set_config : unknown parameter");
      return;
  }
}

// The names scripts call, each with its function and an argument count. network_set_config has -1,
// since its options read different numbers of arguments.
constexpr BuiltinTableEntry kNetworkBuiltins[] = {
    {"network_create_socket", F_NetworkCreateSocket, 1},
    {"network_create_socket_ext", F_NetworkCreateSocketExt, 2},
    {"network_create_server", F_NetworkCreateServer, 3},
    {"network_create_server_raw", F_NetworkCreateServerRaw, 3},
    {"network_connect", F_NetworkConnect, 3},
    {"network_connect_raw", F_NetworkConnectRaw, 3},
    {"network_connect_async", F_NetworkConnectAsync, 3},
    {"network_connect_raw_async", F_NetworkConnectRawAsync, 3},
    {"network_send_packet", F_NetworkSendPacket, 3},
    {"network_send_raw", F_NetworkSendRaw, 3},
    {"network_send_broadcast", F_NetworkSendBroadcast, 3},
    {"network_send_udp", F_NetworkSendUdp, 5},
    {"network_send_udp_raw", F_NetworkSendUdpRaw, 5},
    {"network_resolve", F_NetworkResolve, 1},
    {"network_destroy", F_NetworkDestroy, 1},
    {"network_set_timeout", F_NetworkSetTimeout, 3},
    {"network_set_config", F_NetworkSetConfig, -1},
};

}  // namespace

void Network_Init() {
  {
    // The inner scope releases the lock before the built-ins are registered.
    SocketMutexLock lock;
    for (SocketSlot& slot : g_SocketTable) slot = SocketSlot{};
  }
  Function_RegisterTable(kNetworkBuiltins);
  // Makes Network_Step part of the run frame, which is where network events get processed.
  g_RunFrameHooks.networkProcessEvents = Network_Step;
}
