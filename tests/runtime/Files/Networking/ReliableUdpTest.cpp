// Reliable UDP sockets of this process and plain UDP peers that write and read the datagrams
// themselves, on a clock the test moves: repeats and damage dropped, resends every 3 s up to the
// limit, acknowledgements across the wrap of the ring, and peers forgotten when silent.
#include "runtime/Files/Networking/NetworkFraming.h"
#include "runtime/Files/Networking/NetworkTestSupport.h"
#include "runtime/Files/Networking/ReliableUdp.h"
#include "runtime/Platform/Checksum.h"

namespace {

using network_test::NetworkTest;
using network_test::Word;
using value_test::Number;
using value_test::String;

int64_t g_fakeNow = 0;
int64_t FakeClock() { return g_fakeNow; }
constexpr int64_t kSecond = 1000000;

// A reliable datagram as the layer writes it.
std::string Reliable(uint8_t type, uint32_t sequence, const std::string& body) {
  std::string d = Word(0) + std::string(1, char(type)) + std::string(3, '\0') + Word(sequence) + body;
  const uint32_t crc = CRC32_Buffer(d.data() + 4, int32_t(d.size()) - 4);
  return Word(crc) + d.substr(4);
}

class ReliableUdp : public NetworkTest {
 protected:
  void SetUp() override {
    NetworkTest::SetUp();
    g_fakeNow = 0;
    Rely_Clock = FakeClock;
  }
  void TearDown() override {
    NetworkTest::TearDown();
    Rely_Clock = Timing_Time;
  }
  // A bound UDP socket of the table with reliable UDP on.
  int32_t ReliableSocket() {
    const int32_t id = int32_t(AsNumber(Call("network_create_socket_ext", {Number(1), Number(0)})));
    EXPECT_GE(id, 0);
    Call("network_set_config", {Number(2), Number(id)});
    EXPECT_TRUE(Network_SocketAt(id)->reliableUdp);
    return id;
  }
  static int32_t PortOf(int32_t id) { return host::SocketLocalPort(Network_SocketAt(id)->os); }
  // A plain UDP socket bound to a loopback port of its own.
  host::SocketHandle Plain() {
    host::SocketHandle s = host::SocketOpen(true);
    host::SocketBindAny(s, 0);
    host::SocketSetNonBlocking(s, true);
    peers.push_back(s);
    return s;
  }
  static void SendTo(host::SocketHandle s, const std::string& d, int32_t port) {
    ASSERT_EQ(host::SocketSendTo(s, d.data(), int32_t(d.size()), 0x7F000001u, port), int32_t(d.size()));
  }
  // Every datagram waiting on a plain socket after a short pump.
  std::vector<std::string> Drain(host::SocketHandle s) {
    PumpFor(20);
    std::vector<std::string> got;
    for (int32_t i = 0; i < 1000; ++i) {
      char bytes[2048];
      uint32_t from = 0;
      int32_t port = 0;
      const int32_t n = host::SocketReceiveFrom(s, bytes, sizeof bytes, &from, &port);
      if (n <= 0) break;
      got.emplace_back(bytes, size_t(n));
    }
    return got;
  }
  double SendUdp(int32_t socket, int32_t port, const std::string& payload) {
    return AsNumber(Call("network_send_udp", {Number(socket), String("127.0.0.1"), Number(port),
                                               Number(BufferOf(payload)), Number(double(payload.size()))}));
  }
};

TEST_F(ReliableUdp, ADatagramTravelsWithItsHeaderAndARepeatOrDamagedCopyIsDropped) {
  const int32_t sender = ReliableSocket();
  host::SocketHandle wire = Plain();
  const std::string payload(100, 'p');
  EXPECT_EQ(SendUdp(sender, host::SocketLocalPort(wire), payload), 100);
  const std::vector<std::string> sent = Drain(wire);
  ASSERT_EQ(sent.size(), 1u);
  ASSERT_EQ(sent[0].size(), 112u);
  EXPECT_EQ(sent[0][4], 1);
  EXPECT_EQ(sent[0].substr(12), payload);

  // The captured datagram twice, then a copy with one byte changed after the CRC.
  const int32_t receiver = ReliableSocket();
  host::SocketHandle from = Plain();
  SendTo(from, sent[0], PortOf(receiver));
  SendTo(from, sent[0], PortOf(receiver));
  std::string damaged = sent[0];
  damaged[50] = char(damaged[50] ^ 1);
  SendTo(from, damaged, PortOf(receiver));
  PumpFor(30);
  ASSERT_EQ(OfType(3).size(), 1u);
  EXPECT_EQ(OfType(3)[0]->bytes, payload);
  EXPECT_TRUE(DebugHas("Already received packet 1 from 127.0.0.1:"));
  EXPECT_TRUE(DebugHas("RELY: crc on incoming packet from 127.0.0.1:"));

  // Shorter than their headers: dropped with their line, nothing delivered.
  SendTo(from, std::string("\x01\x02\x03\x04\x01", 5), PortOf(receiver));
  SendTo(from, Word(0) + std::string("\x01\0\0\0", 4) + "ab", PortOf(receiver));
  PumpFor(30);
  EXPECT_EQ(OfType(3).size(), 1u);
  EXPECT_TRUE(DebugHas("(too short).  discarding!"));
}

TEST_F(ReliableUdp, AnUnacknowledgedDatagramIsResentEvery3SecondsUpToTheLimit) {
  const int32_t sender = ReliableSocket();
  host::SocketHandle wire = Plain();
  SendUdp(sender, host::SocketLocalPort(wire), "one");
  SendUdp(sender, host::SocketLocalPort(wire), "two");
  EXPECT_EQ(Drain(wire).size(), 2u);
  g_fakeNow = 3 * kSecond;
  EXPECT_TRUE(Drain(wire).empty());  // not more than 3 s yet
  g_fakeNow = 3 * kSecond + 1;
  // One resend per step for the whole process: the oldest first.
  Network_Step();
  std::vector<std::string> again = Drain(wire);
  ASSERT_GE(again.size(), 1u);
  EXPECT_EQ(again[0].substr(12), "one");
  EXPECT_EQ(Rely_PendingCount(), 2);

  int32_t resendsOfOne = again[0].substr(12) == "one" ? 1 : 0;
  for (int32_t round = 0; round < kRelyMaxResends + 2; ++round) {
    g_fakeNow += 4 * kSecond;
    for (const std::string& d : Drain(wire)) resendsOfOne += d.substr(12) == "one" ? 1 : 0;
  }
  EXPECT_EQ(resendsOfOne, kRelyMaxResends);
  EXPECT_EQ(Rely_PendingCount(), 0);
  EXPECT_TRUE(DebugHas("RELY: giving up on packet 1 to 127.0.0.1:"));
  g_fakeNow += 10 * kSecond;
  EXPECT_TRUE(Drain(wire).empty());
}

TEST_F(ReliableUdp, TwoReliableSocketsAcknowledgeEachOther) {
  const int32_t a = ReliableSocket();
  const int32_t b = ReliableSocket();
  EXPECT_EQ(SendUdp(a, PortOf(b), "ping"), 4);
  ASSERT_TRUE(Pump([&] { return HasType(3); }));
  EXPECT_EQ(OfType(3)[0]->bytes, "ping");
  EXPECT_EQ(Rely_PendingCount(), 1);
  g_fakeNow = kSecond + 1;  // b's acknowledgement is due
  Network_Step();
  // a removes its datagram; b's acknowledgement is pending until a acknowledges it.
  ASSERT_TRUE(Pump([&] { return Rely_PendingCount() == 1; }, 1000));
  g_fakeNow = 2 * kSecond + 2;
  Network_Step();
  PumpFor(20);
  EXPECT_EQ(OfType(3).size(), 1u);
  EXPECT_EQ(Rely_PeerCount(), 2);
}

TEST_F(ReliableUdp, AFullRingIsAcknowledgedAtOnceAndTheRestAcrossTheWrap) {
  const int32_t receiver = ReliableSocket();
  host::SocketHandle from = Plain();
  for (uint32_t sequence = 1; sequence <= 300; ++sequence) {
    SendTo(from, Reliable(1, sequence, "x"), PortOf(receiver));
    if (sequence % 50 == 0) PumpFor(5);
  }
  ASSERT_TRUE(Pump([&] { return HasType(3, 300); }));
  std::vector<std::string> acks = Drain(from);
  ASSERT_EQ(acks.size(), 1u);
  ASSERT_EQ(acks[0].size(), size_t(12 + 255 * 4));
  EXPECT_EQ(acks[0][4], 2);
  EXPECT_EQ(ReadWord(reinterpret_cast<const uint8_t*>(acks[0].data()) + 12), 1u);
  EXPECT_EQ(ReadWord(reinterpret_cast<const uint8_t*>(acks[0].data()) + 12 + 254 * 4), 255u);

  g_fakeNow = kSecond + 1;
  Network_Step();
  acks = Drain(from);
  ASSERT_GE(acks.size(), 1u);
  ASSERT_EQ(acks[0].size(), size_t(12 + 45 * 4));
  for (uint32_t i = 0; i < 45; ++i) {
    EXPECT_EQ(ReadWord(reinterpret_cast<const uint8_t*>(acks[0].data()) + 12 + 4 * i), 256 + i);
  }
  // Numbers that wrapped the ring are still known as repeats.
  SendTo(from, Reliable(1, 300, "x"), PortOf(receiver));
  SendTo(from, Reliable(1, 100, "x"), PortOf(receiver));
  PumpFor(20);
  EXPECT_EQ(OfType(3).size(), 300u);
}

TEST_F(ReliableUdp, SilentPeersAreForgottenAndTheirNumberIsCapped) {
  const int32_t receiver = ReliableSocket();
  host::SocketHandle from = Plain();
  SendTo(from, Reliable(1, 7, "hi"), PortOf(receiver));
  ASSERT_TRUE(Pump([&] { return HasType(3); }));
  EXPECT_EQ(Rely_PeerCount(), 1);
  g_fakeNow = 2 * kSecond;  // the acknowledgement goes out; the peer is still recent
  Network_Step();
  EXPECT_EQ(Rely_PeerCount(), 1);
  g_fakeNow = 2 * kSecond + kRelyPeerIdleMicros;
  Network_Step();
  EXPECT_EQ(Rely_PeerCount(), 0);

  for (int32_t port = 1; port <= kRelyMaxPeers + 100; ++port) {
    g_fakeNow += 1;
    Rely_RecordReceived(receiver, "10.0.0.1", port, 1);
  }
  EXPECT_EQ(Rely_PeerCount(), kRelyMaxPeers);
}

}  // namespace
