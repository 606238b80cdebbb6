/*
 * Cuts received blocks back into packets, holding an incomplete one in the socket's `pending`
 * bytes until the rest arrives, and runs the client side of connecting. ConnectWrap opens the
 * connection and, unless the connect is asynchronous, repeats ProcessKWSHandshake until it fails
 * or finishes: greeting in, hello out, confirmation in. The progress is kept in the socket, so the
 * exchange can be spread over many calls. UnpackKWS hands packets to the server's OnData or,
 * without a server, to the socket's DeliverData.
 */
#include "runtime/Files/Networking/NetworkFraming.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "runtime/Files/Networking/NetworkServer.h"
#include "runtime/Files/Networking/NetworkSocket.h"
#include "runtime/Files/Networking/NetworkTable.h"
#include "runtime/Files/Networking/WebSocketClient.h"
#include "runtime/Platform/Timing.h"

// The terminator is sent and compared too: 16 characters and the zero make the 17 bytes of
// kGreetingSize, which the assertion below keeps in step with the text.
const char kGreeting[] = "KW:Anvil-Connect";
const char kRefusal[] = "KW:BYE";
static_assert(sizeof kGreeting == kGreetingSize);

namespace {

constexpr int32_t kMaxHeldBytes = INT32_MAX;  // what a held partial packet and a new block may add up to

// The time-out is multiplied by 1000 to match the clock's units, in 64 bits because a setting
// above 2147483 would overflow 32. With a time-out of 4000, a wait is late once more than 4000000
// units have passed.
bool Late(int64_t since) {
  return Timing_Time() - since > int64_t(g_network_connect_timeout) * 1000;
}

// Packets with a server go through its login and debugger checks first; a socket without one
// delivers them directly.
void PassOn(kvSocket* socket, kvServer* server, const uint8_t* bytes, int32_t length,
            int32_t messageType) {
  if (server) {
    server->OnData(socket, bytes, length, messageType);
  } else {
    socket->DeliverData(length, bytes, messageType);
  }
}

// The size of the packet that begins the block: the whole block for raw bytes, 0 when its
// header states a size no packet can have.
int64_t PacketLength(const uint8_t* bytes, int32_t remaining) {
  // The caller passes at least one byte, so returning `remaining` can never be mistaken for the 0
  // that means an impossible size.
  if (remaining < int32_t(kPacketHeaderSize)) return remaining;
  const uint32_t magic = ReadWord(bytes);
  const uint32_t headerSize = ReadWord(bytes + 4);
  if (magic == kPacketMagic && headerSize == kPacketHeaderSize) {
    // The size word counts the payload only, so the header is added: a payload of 100 gives 112.
    // The 64-bit sum keeps a stated size near the 32-bit maximum from wrapping round to a small,
    // acceptable one.
    const int64_t total = int64_t(kPacketHeaderSize) + ReadWord(bytes + 8);
    return total > g_network_max_packet_size ? 0 : total;
  }
  if (magic == kDebugPacketMagic && headerSize == kDebugPacketHeaderSize) {
    // Here the size word already counts the header, so nothing is added; 16 is the least a packet
    // can state, and 15 gives 0.
    const int64_t total = ReadWord(bytes + 8);
    return total < kDebugPacketMinimum || total > g_network_max_packet_size ? 0 : total;
  }
  return remaining;
}

}  // namespace

// The size excludes the header, as PacketLength expects: 5 bytes of payload are written as 5 and
// read back as a packet of 17. It must not be negative, since the cast would turn it into a huge
// size.
void WritePacketHeader(uint8_t* header, int32_t payloadSize) {
  WriteWord(header, kPacketMagic);
  WriteWord(header + 4, kPacketHeaderSize);
  WriteWord(header + 8, uint32_t(payloadSize));
}

// Looks only at the two marker words; whether the stated size is acceptable is PacketLength's
// business.
bool HasPacketHeader(const uint8_t* bytes, int32_t length) {
  return length >= int32_t(kPacketHeaderSize) && ReadWord(bytes) == kPacketMagic &&
         ReadWord(bytes + 4) == kPacketHeaderSize;
}

void WriteHello(uint8_t* hello) {
  WriteWord(hello, kClientSignature1);
  WriteWord(hello + 4, kClientSignature2);
  WriteWord(hello + 8, kHelloSize);
  WriteWord(hello + 12, 0);
}

void WriteConfirmation(uint8_t* confirmation) {
  WriteWord(confirmation, kServerSignature1);
  WriteWord(confirmation + 4, kServerSignature2);
  WriteWord(confirmation + 8, kConfirmationSize);
}

// The fourth word of the hello is not looked at, so 12 of its 16 bytes are enough here.
bool IsHello(const uint8_t* bytes, int32_t length) {
  return length >= 12 && ReadWord(bytes) == kClientSignature1 &&
         ReadWord(bytes + 4) == kClientSignature2 && ReadWord(bytes + 8) == uint32_t(kHelloSize);
}

// A packet of 112 bytes that arrives as 60 and 52 shows the path: the first call finds 112 wanted
// and 60 present and stores the 60; the second joins both to 112 bytes and passes them on as one
// packet. The bytes handed on may lie in the pending buffer, so a receiver has to finish with them
// before it returns.
void UnpackKWS(kvSocket* socket, kvServer* server, const uint8_t* bytes, int32_t length,
               int32_t messageType, bool onePacket) {
  PendingBytes& pending = socket->pending;
  if (onePacket && length == 0 && pending.length == 0) {
    Network_Log("Got a WebSocket message, but UnpackKWS() didn't like it, dropping!\n");
    return;
  }
  if (pending.length > 0) {
    const int32_t held = pending.length;
    // Added in 64 bits, so the test itself cannot overflow; past it, `held + length` is known to
    // fit the 32-bit arithmetic below.
    if (int64_t(held) + length > kMaxHeldBytes) {
      Network_Log("Socket(%d): Dropped a stream from %s: a packet outgrew the limit\n",
                  socket->id, socket->ip);
      pending.length = 0;
      socket->dropStream = true;
      return;
    }
    // Room for the block behind what is held.
    if (held + length > pending.capacity) {
      pending.data = static_cast<uint8_t*>(std::realloc(pending.data, size_t(held + length)));
      pending.capacity = held + length;
    }
    if (length > 0) std::memcpy(pending.data + held, bytes, size_t(length));
    bytes = pending.data;
    length = held + length;
    // The held bytes now belong to the block being cut, so the count is cleared before packets go
    // out; whatever is still incomplete is stored afresh below.
    pending.length = 0;
  }
  int32_t offset = 0;
  // The flag is tested on each round because a receiver can set it, as OnData does on a failed
  // login; the rest of the block is then left alone.
  while (offset < length && !socket->dropStream) {
    const int32_t remaining = length - offset;
    const int64_t packet = PacketLength(bytes + offset, remaining);
    if (packet == 0) {
      Network_Log("Socket(%d): Dropped a stream from %s: a packet header states an impossible "
                  "size\n",
                  socket->id, socket->ip);
      socket->dropStream = true;
      return;
    }
    if (packet > remaining) {
      // After a join `bytes` points into pending.data itself, so Store has to cope with a source
      // inside its own buffer.
      pending.Store(bytes + offset, remaining);
      if (onePacket) Network_Log("Got a WebSocket message, but UnpackKWS() didn't like it, dropping!\n");
      return;
    }
    PassOn(socket, server, bytes + offset, int32_t(packet), messageType);
    if (onePacket) return;
    offset += int32_t(packet);
  }
}

// Keeps its place in `handshakeState`: 0 starts, 1 waits for the greeting, 3 for the confirmation.
// Neither end resets the state, so the caller stops at 0 or 2, and a new attempt begins by setting
// the state to 0, as ConnectWrap does.
int32_t ProcessKWSHandshake(kvSocket* socket) {
  const long long now = Timing_Time();
  switch (socket->handshakeState) {
    case 0:
      socket->handshakeStart = now;
      if (!socket->needsHandshake) {
        Network_Log("ProcessKWSHandshake shouldn't happen %d\n", socket->id);
        return 2;
      }
      Network_Log("Starting KWS handshake for socket(%d) at t=%lld\n", socket->id, now);
      socket->handshakeState = 1;
      return 1;
    case 1: {
      uint8_t greeting[kGreetingSize];
      // ReadExact answers 2 when all the bytes are there, 1 while some are still to come and 0 on
      // failure.
      const int32_t read = socket->ReadExact(greeting, kGreetingSize);
      if (read == 0 || (read == 2 && std::memcmp(greeting, kGreeting, kGreetingSize) != 0)) {
        Network_Log("Socket(%d): Handshake step 1 failed (format mismatch).\n", socket->id);
        return 0;
      }
      if (read == 2) {
        uint8_t hello[kHelloSize];
        WriteHello(hello);
        if (socket->webSocket) {
          socket->webSocket->Send(hello, kHelloSize, false);
        } else {
          socket->Send(hello, kHelloSize);
        }
        Network_Log("Socket(%d): Handshake step 1 completed.\n", socket->id);
        // The clock starts again, so the confirmation gets a full time-out of its own.
        socket->handshakeStart = Timing_Time();
        socket->handshakeState = 3;
      }
      if (Late(socket->handshakeStart)) {
        Network_Log("Socket(%d): Handshake step 1 timed out (start=%lld, now=%lld).\n",
                    socket->id, static_cast<long long>(socket->handshakeStart),
                    static_cast<long long>(Timing_Time()));
        return 0;
      }
      return 1;
    }
    case 3: {
      uint8_t confirmation[kConfirmationSize];
      const int32_t read = socket->ReadExact(confirmation, kConfirmationSize);
      if (read == 2) {
        const uint32_t sig1 = ReadWord(confirmation);
        const uint32_t sig2 = ReadWord(confirmation + 4);
        const uint32_t size = ReadWord(confirmation + 8);
        if (sig1 == kServerSignature1 && sig2 == kServerSignature2 && size == kConfirmationSize) {
          Network_Log("ProcessKWSHandshakeData2 returning true %d\n", socket->id);
          Network_Log("Socket(%d): Handshake completed.\n", socket->id);
          return 2;
        }
        Network_Log("ProcessKWSHandshakeData2 failed SIG1 %d SIG2 %d Size %d\n", int32_t(sig1),
                    int32_t(sig2), int32_t(size));
      }
      // Reached with 2 only when the words did not match, so a wrong confirmation fails here just
      // like a failed read.
      if (read != 1) {
        Network_Log("Socket(%d): Handshake step 2 failed (format mismatch).\n", socket->id);
        return 0;
      }
      if (Late(socket->handshakeStart)) {
        Network_Log("Socket(%d): Handshake step 2 timed out (start=%lld, now=%lld).\n",
                    socket->id, static_cast<long long>(socket->handshakeStart),
                    static_cast<long long>(Timing_Time()));
        return 0;
      }
      return 1;
    }
    default: return 1;
  }
}

namespace {

// The URL of a WebSocket connect, kept by the socket; false for a malformed one.
bool TakeWebSocketUrl(kvSocket* socket, const char* target, int32_t port) {
  WebSocketUrl url;
  if (!WebSocketUrl::Parse(target, socket->kind == eSocketType_wss, &url)) {
    Network_Log("Unable to parse WebSocket URL '%s'\n", target);
    return false;
  }
  if (socket->kind == eSocketType_wss && !url.secure) {
    Network_Log("Socket type is eSocketType_wss, but URL (%s) is insecure - upgrading to wss://\n",
                target);
    // A wss socket never connects in the clear: the URL is made secure, and port 80 becomes 443
    // while another port is kept.
    url.secure = 1;
    if (url.port == 80) url.port = 443;
  }
  // A port given by the script wins over the URL's, the upgrade above included; 0 keeps the URL's.
  if (port != 0) url.port = uint16_t(port);
  delete socket->url;
  socket->url = new WebSocketUrl(url);
  socket->port = url.port;
  Network_ResolveToText(url.host.c_str(), socket->ip, sizeof socket->ip);
  return true;
}

// A synchronous WebSocket connect: the client waited for in 50 ms steps, with the servers of
// this process polled between them.
bool WaitForWebSocket(kvSocket* socket) {
  Network_Log("Socket(%d): Waiting for synchronous connection to %s to complete...\n", socket->id,
              socket->url->host.c_str());
  int32_t connection = 0;
  while (connection == 0 && !Late(socket->connectStart)) {
    connection = socket->webSocket->WaitForConnection(50);
    Network_PollServers();
  }
  socket->webSocketConnecting = false;
  if (connection == 1) return true;
  socket->DeleteWebSocketClient();
  return false;
}

}  // namespace

// The URL is taken first, so a malformed one returns before the socket's handshake flags or its
// present client are touched.
int32_t ConnectWrap(kvSocket* socket, const char* target, int32_t port, bool handshake) {
  const bool webSocket = socket->kind == eSocketType_ws || socket->kind == eSocketType_wss;
  if (webSocket && !TakeWebSocketUrl(socket, target, port)) return -1;
  socket->needsHandshake = socket->handshakeEnabled = handshake;
  socket->connectStart = Timing_Time();
  if (webSocket) {
    // Connecting again replaces the earlier client, which is deleted before its pointer is
    // overwritten.
    socket->DeleteWebSocketClient();
    socket->webSocket = WebSocketClient_Create(socket->id, *socket->url, socket->subProtocol);
    socket->webSocketConnecting = true;
  } else {
    const int32_t connected = socket->Connect(target, port);
    if (connected != 0) {
      Network_Log("Socket ConnectWrap failed error:%d\n", connected);
      return -1;
    }
  }
  // Nothing is waited for in this mode: for a WebSocket, 0 means only that the client was created,
  // not that it is connected.
  if (g_network_async_connect) {
    Network_Log("ConnectWrap with g_network_async_connect setting handshake state to %d %d\n",
                handshake ? 1 : 0, socket->id);
    return 0;
  }
  if (webSocket && !WaitForWebSocket(socket)) return -1;
  if (socket->needsHandshake) {
    socket->handshakeState = 0;
    int32_t step = 1;
    while ((step = ProcessKWSHandshake(socket)) == 1) {
      // A server in this process answers only when it is polled.
      Network_PollServers();
      uint8_t ready = 0;
      // Both branches keep the loop from spinning: a plain socket waits up to 1 ms for its handle
      // to become readable, while with a WebSocket client the loop sleeps between steps.
      if (socket->webSocket) {
        Timing_Sleep(1000, false);
      } else {
        host::SocketPollReadable(&socket->os, 1, &ready, 1);
      }
    }
    // A failed handshake takes down the client and the OS socket, so a half-open connection is not
    // left behind a -1.
    if (step == 0) {
      socket->DeleteWebSocketClient();
      socket->webSocketConnecting = false;
      socket->Close();
      return -1;
    }
  }
  Network_Log("Socket(%d): Synchronous connection completed\n", socket->os);
  return 0;
}
