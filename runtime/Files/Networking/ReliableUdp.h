// Reliable UDP: on a socket with the mode on, datagrams carry a CRC, a type and a sequence number;
// the sender keeps each one and resends it every 3 s until the receiver acknowledges it (at most
// a fixed number of times), and the receiver drops damaged datagrams and repeats. One sequence
// counter and the lists of pending datagrams and of peers serve the whole process, under
// SocketMutex on the main thread.
#pragma once
#include <cstdint>

constexpr int32_t kRelyHeaderSize = 12;
constexpr int32_t kRelyRingSize = 255;
// Resends of one datagram before it is given up.
constexpr int32_t kRelyMaxResends = 10;
// A peer heard from no more for this long (with nothing to acknowledge) is forgotten.
constexpr int64_t kRelyPeerIdleMicros = 60 * 1000000LL;
// At most this many peers are remembered; a new one replaces the longest silent.
constexpr int32_t kRelyMaxPeers = 1024;

// The clock of the layer in microseconds (the runtime's clock; tests may replace it).
extern int64_t (*Rely_Clock)();

// Sends the payload reliably through the socket slot: the payload size, -4 when no more than the
// header went, or the send's negative code.
int32_t Rely_Send(int32_t socketId, const char* host, int32_t port, const uint8_t* payload,
                  int32_t n);
// The offset of the payload to deliver from a datagram of a reliable socket, or -1 for none.
int32_t Rely_FilterIncoming(int32_t socketId, const uint8_t* datagram, int32_t length,
                            const char* sender, int32_t senderPort);
// True for a sequence number new from that sender, false for a repeat.
bool Rely_RecordReceived(int32_t socketId, const char* sender, int32_t senderPort,
                         uint32_t sequence);
// Once per network step: due acknowledgements and peer expiry, then at most one resend.
void Rely_Step();
// Forgets every pending datagram and peer (shutdown).
void Rely_Reset();

int32_t Rely_PendingCount();
int32_t Rely_PeerCount();
