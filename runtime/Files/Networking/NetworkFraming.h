// The engine's own protocol over streams and datagrams: the 12-byte packet header that lets a
// byte stream be cut back into packets, and the greeting / hello / confirmation handshake.
#pragma once
#include <cstdint>

class kvSocket;
class kvServer;

constexpr uint32_t kPacketMagic = 0xDEADC0DEu;
constexpr uint32_t kPacketHeaderSize = 12;
constexpr uint32_t kDebugPacketMagic = 0xBE11C0DEu;
constexpr uint32_t kDebugPacketHeaderSize = 44;  // the protocol word of every debugger packet
constexpr uint32_t kDebugPacketMinimum = 16;      // a debugger packet's header: magic, 44, length, command
constexpr uint32_t kClientSignature1 = 0xCAFEF00Du;
constexpr uint32_t kClientSignature2 = 0x5EED1E55u;
constexpr uint32_t kServerSignature1 = 0xB00B1E5Au;
constexpr uint32_t kServerSignature2 = 0x0DDBA115u;
constexpr int32_t kHelloSize = 16;
constexpr int32_t kConfirmationSize = 12;
extern const char kGreeting[];  // "KW:Anvil-Connect" with its terminator
constexpr int32_t kGreetingSize = 17;
extern const char kRefusal[];  // "KW:BYE", sent without a terminator
constexpr int32_t kRefusalSize = 6;

inline uint32_t ReadWord(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline void WriteWord(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
  p[2] = uint8_t(v >> 16);
  p[3] = uint8_t(v >> 24);
}
void WritePacketHeader(uint8_t* header, int32_t payloadSize);
// True when the block begins with a whole packet header.
bool HasPacketHeader(const uint8_t* bytes, int32_t length);
void WriteHello(uint8_t* hello);
void WriteConfirmation(uint8_t* confirmation);
bool IsHello(const uint8_t* bytes, int32_t length);

// Cuts a block into packets for the server's OnData (or the socket's DeliverData); a header
// whose size cannot be a packet drops the block and marks the stream for dropping. A message of
// a WebSocket client (`onePacket`) gives at most its first packet.
void UnpackKWS(kvSocket* socket, kvServer* server, const uint8_t* bytes, int32_t length,
               int32_t messageType, bool onePacket = false);
// One step of the client side of the handshake: 0 failed, 1 in progress, 2 done.
int32_t ProcessKWSHandshake(kvSocket* socket);
// The connect of the built-ins (handshake on or off); 0 or -1.
int32_t ConnectWrap(kvSocket* socket, const char* target, int32_t port, bool handshake);
