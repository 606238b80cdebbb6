#include "runtime/Files/Networking/ReliableUdp.h"

#include <cstring>
#include <list>
#include <string>
#include <vector>

#include "runtime/Files/Networking/NetworkFraming.h"
#include "runtime/Files/Networking/NetworkServer.h"
#include "runtime/Files/Networking/NetworkSocket.h"
#include "runtime/Files/Networking/NetworkTable.h"
#include "runtime/Platform/Checksum.h"
#include "runtime/Platform/Timing.h"

int64_t (*Rely_Clock)() = Timing_Time;

namespace {

constexpr int64_t kAckIntervalMicros = 1000000;
constexpr int64_t kResendIntervalMicros = 3000000;

enum RelyType : uint8_t { kUnsequenced = 0, kData = 1, kAck = 2 };

struct RelyPending {
  uint32_t sequence = 0;
  std::vector<uint8_t> datagram;
  std::string host;
  int32_t port = 0;
  int32_t socketId = -1;
  int64_t sentAt = 0;
  int32_t resends = 0;
};

struct RelyPeer {
  std::string host;
  int32_t port = 0;
  int32_t socketId = -1;
  uint32_t ring[kRelyRingSize] = {};
  uint8_t ackStart = 0;
  uint8_t writeIndex = 0;
  int32_t waiting = 0;  // numbers from ackStart not yet acknowledged (up to the whole ring)
  int64_t lastAck = 0;
  int64_t lastHeard = 0;
};

uint32_t g_rely_sequence = 1;
std::list<RelyPending> g_pending;
std::list<RelyPeer> g_peers;

std::vector<uint8_t> Datagram(RelyType type, uint32_t sequence, const uint8_t* body, int32_t n) {
  std::vector<uint8_t> datagram(size_t(kRelyHeaderSize + n), 0);
  datagram[4] = type;
  WriteWord(datagram.data() + 8, sequence);
  if (n > 0) std::memcpy(datagram.data() + kRelyHeaderSize, body, size_t(n));
  WriteWord(datagram.data(), CRC32_Buffer(datagram.data() + 4, int32_t(datagram.size()) - 4));
  return datagram;
}

// One datagram without header through the socket slot (a server slot's listening socket).
int32_t SendBuffer(int32_t socketId, const std::string& host, int32_t port,
                   const std::vector<uint8_t>& datagram) {
  if (socketId < 0 || socketId >= kSocketTableSize || !g_SocketTable[socketId].inUse) return -1;
  const SocketSlot& slot = g_SocketTable[socketId];
  kvSocket* socket = slot.server ? slot.server->listener : slot.socket;
  if (!socket) return -1;
  return socket->SendUDP(host.c_str(), port, datagram.data(), int32_t(datagram.size()), false);
}

void AddPending(int32_t socketId, const std::string& host, int32_t port,
                std::vector<uint8_t> datagram, uint32_t sequence) {
  RelyPending record;
  record.sequence = sequence;
  record.datagram = std::move(datagram);
  record.host = host;
  record.port = port;
  record.socketId = socketId;
  record.sentAt = Rely_Clock();
  g_pending.push_back(std::move(record));
}

void SendAck(RelyPeer& peer) {
  if (peer.waiting == 0) return;
  std::vector<uint8_t> numbers(size_t(peer.waiting) * 4);
  for (int32_t i = 0; i < peer.waiting; ++i) {
    WriteWord(numbers.data() + 4 * i, peer.ring[(peer.ackStart + i) % kRelyRingSize]);
  }
  const uint32_t sequence = g_rely_sequence++;
  std::vector<uint8_t> ack = Datagram(kAck, sequence, numbers.data(), int32_t(numbers.size()));
  SendBuffer(peer.socketId, peer.host, peer.port, ack);
  AddPending(peer.socketId, peer.host, peer.port, std::move(ack), sequence);
  peer.ackStart = peer.writeIndex;
  peer.waiting = 0;
  peer.lastAck = Rely_Clock();
}

RelyPeer& FindOrAddPeer(int32_t socketId, const char* sender, int32_t senderPort, bool* added) {
  *added = false;
  for (RelyPeer& peer : g_peers) {
    if (peer.port == senderPort && peer.socketId == socketId && peer.host == sender) return peer;
  }
  if (int32_t(g_peers.size()) >= kRelyMaxPeers) {
    // Spoofed senders cannot grow the list: the longest silent peer makes room.
    auto oldest = g_peers.begin();
    for (auto it = g_peers.begin(); it != g_peers.end(); ++it) {
      if (it->lastHeard < oldest->lastHeard) oldest = it;
    }
    g_peers.erase(oldest);
  }
  *added = true;
  RelyPeer& peer = g_peers.emplace_back();
  peer.host = sender;
  peer.port = senderPort;
  peer.socketId = socketId;
  peer.lastAck = Rely_Clock();
  return peer;
}

void RemoveFirstPending(uint32_t sequence) {
  for (auto it = g_pending.begin(); it != g_pending.end(); ++it) {
    if (it->sequence == sequence) {
      g_pending.erase(it);
      return;
    }
  }
}

}  // namespace

int32_t Rely_Send(int32_t socketId, const char* host, int32_t port, const uint8_t* payload,
                  int32_t n) {
  const uint32_t sequence = g_rely_sequence++;
  std::vector<uint8_t> datagram = Datagram(kData, sequence, payload, n);
  const int32_t sent = SendBuffer(socketId, host, port, datagram);
  AddPending(socketId, host, port, std::move(datagram), sequence);
  if (sent < 0) return sent;
  return sent > kRelyHeaderSize ? sent - kRelyHeaderSize : -4;
}

bool Rely_RecordReceived(int32_t socketId, const char* sender, int32_t senderPort,
                         uint32_t sequence) {
  bool added = false;
  RelyPeer& peer = FindOrAddPeer(socketId, sender, senderPort, &added);
  peer.lastHeard = Rely_Clock();
  if (!added) {
    for (const uint32_t seen : peer.ring) {
      if (seen == sequence) {
        Network_Log("Already received packet %d from %s:%d\n", int32_t(sequence), sender,
                    senderPort);
        return false;
      }
    }
  }
  peer.ring[peer.writeIndex] = sequence;
  peer.writeIndex = uint8_t((peer.writeIndex + 1) % kRelyRingSize);
  if (++peer.waiting == kRelyRingSize) SendAck(peer);
  return true;
}

int32_t Rely_FilterIncoming(int32_t socketId, const uint8_t* datagram, int32_t length,
                            const char* sender, int32_t senderPort) {
  // Shorter than its header: nothing can be read from it.
  const bool sequenced = length >= 5 && (datagram[4] == kData || datagram[4] == kAck);
  if (length < 8 || (sequenced && length < kRelyHeaderSize)) {
    Network_Log("RELY: malformed packet from %s:%d (too short).  discarding!\n", sender, senderPort);
    return -1;
  }
  if (CRC32_Buffer(datagram + 4, length - 4) != ReadWord(datagram)) {
    Network_Log("RELY: crc on incoming packet from %s:%d does not match, discarding!\n", sender,
                senderPort);
    return -1;
  }
  switch (datagram[4]) {
    case kUnsequenced: return 8;
    case kData:
      return Rely_RecordReceived(socketId, sender, senderPort, ReadWord(datagram + 8))
                 ? kRelyHeaderSize
                 : -1;
    case kAck: {
      if (!Rely_RecordReceived(socketId, sender, senderPort, ReadWord(datagram + 8))) return -1;
      for (int32_t at = kRelyHeaderSize; at + 4 <= length; at += 4) {
        RemoveFirstPending(ReadWord(datagram + at));
      }
      return -1;
    }
    default:
      Network_Log("RELY: malformed packet from %s:%d (unknown type).  discarding!\n", sender,
                  senderPort);
      return -1;
  }
}

void Rely_Step() {
  const int64_t now = Rely_Clock();
  for (auto it = g_peers.begin(); it != g_peers.end();) {
    if (now - it->lastAck > kAckIntervalMicros) SendAck(*it);
    if (it->waiting == 0 && now - it->lastHeard > kRelyPeerIdleMicros) {
      it = g_peers.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = g_pending.begin(); it != g_pending.end();) {
    if (now - it->sentAt <= kResendIntervalMicros) return;
    if (it->resends >= kRelyMaxResends) {
      Network_Log("RELY: giving up on packet %d to %s:%d after %d resends\n",
                  int32_t(it->sequence), it->host.c_str(), it->port, it->resends);
      it = g_pending.erase(it);
      continue;
    }
    if (SendBuffer(it->socketId, it->host, it->port, it->datagram) < 0) {
      it = g_pending.erase(it);
      continue;
    }
    it->sentAt = now;
    ++it->resends;
    g_pending.splice(g_pending.end(), g_pending, it);
    return;
  }
}

void Rely_Reset() {
  g_pending.clear();
  g_peers.clear();
  g_rely_sequence = 1;
}

int32_t Rely_PendingCount() { return int32_t(g_pending.size()); }
int32_t Rely_PeerCount() { return int32_t(g_peers.size()); }
