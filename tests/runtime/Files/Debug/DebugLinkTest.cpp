// The debugger link over loopback, served by the tick on this thread: the handshake, the status,
// update, game-information and batch replies with their lengths, unknown commands answered with
// nothing, and a table of hostile packets that must neither crash nor break the link.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/Files/Debug/DebugLink.h"
#include "runtime/Files/Debug/DebugState.h"
#include "runtime/Files/Networking/NetworkServer.h"
#include "runtime/Files/Networking/NetworkSocket.h"
#include "tests/support/DebugClient.h"

namespace {

using debug_client::Packet;
using debug_client::Reply;

class DebugLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Debug_StartServer(0));
    ASSERT_NE(g_DebugServer, nullptr);
    ASSERT_TRUE(client.Connect(g_DebugServer->listener->port));
    ASSERT_TRUE(client.Handshake());
    for (int i = 0; i < 200 && !Debug_IsConnected(); ++i) client.Quiet(5);
    ASSERT_TRUE(Debug_IsConnected());
  }
  void TearDown() override {
    client.Close();
    Debug_StopServer();
  }
  // Sends the packet and reads its reply, checking the header.
  Reply Ask(Packet p, uint32_t command) {
    Reply r;
    EXPECT_TRUE(client.Send(p));
    EXPECT_TRUE(client.Receive(&r)) << "command " << command;
    EXPECT_EQ(r.U32(), debug_client::kMagic);
    EXPECT_EQ(r.U32(), r.bytes.size()) << "the length is the reply's size";
    EXPECT_EQ(r.U32(), command);
    return r;
  }
  debug_client::Client client{Debug_NetworkTick};
};

TEST_F(DebugLinkTest, StatusEchoesItsTagAndTheUpdateWhileRunningIsTheShortBody) {
  Reply status = Ask(Packet(1).U32(0x1234).U32(0), 1);
  EXPECT_EQ(status.U32(), 0u) << "not paused";
  EXPECT_EQ(status.U32(), 0x1234u);
  Reply update = Ask(Packet(11).U32(0), 11);
  EXPECT_EQ(update.U32(), 0u);
  EXPECT_EQ(update.bytes.size(), 12u + 4 + 4 + 24 + 4) << "paused, globals, counts, instances";
}

TEST_F(DebugLinkTest, PauseMakesTheUpdateTheFullBodyAndResumeEndsIt) {
  Packet pause(3);
  ASSERT_TRUE(client.Send(pause));
  EXPECT_TRUE(client.Quiet(100)) << "pause has no reply";
  EXPECT_TRUE(g_DebugPaused);
  Reply update = Ask(Packet(11).U32(0), 11);
  EXPECT_EQ(update.U32(), 1u);
  update.U32();  // in use
  update.U64();  // free
  EXPECT_EQ(update.U64(), ~uint64_t(0)) << "no bytecode runs";
  Packet resume(4);
  ASSERT_TRUE(client.Send(resume));
  client.Quiet(100);
  EXPECT_FALSE(g_DebugPaused);
}

TEST_F(DebugLinkTest, GameInformationBeginsWithItsVersionTag) {
  Reply info = Ask(Packet(2), 2);
  ASSERT_GE(info.bytes.size(), 24u);
  EXPECT_EQ(std::vector<uint8_t>(info.bytes.begin() + 12, info.bytes.begin() + 16),
            (std::vector<uint8_t>{0x5F, 0x52, 0x45, 0x56}));
  info.U32();
  EXPECT_EQ(info.U32(), 17u);
  EXPECT_EQ(info.U32(), 0u);
  EXPECT_EQ(info.U32(), 0x434F4445u);
}

TEST_F(DebugLinkTest, BatchesAnswerEachEntryAndUnknownCommandsAnswerNothing) {
  Reply empty = Ask(Packet(19).U32(0), 19);
  EXPECT_EQ(empty.bytes.size(), 16u);
  Reply batch = Ask(Packet(19).U32(2).U32(15).U32(99), 19);
  EXPECT_EQ(batch.U32(), 2u);
  EXPECT_EQ(batch.U32(), 15u);
  EXPECT_EQ(batch.U32(), 0xFFFFFFFFu) << "nothing picked";
  EXPECT_EQ(batch.U32(), 99u) << "the unknown entry is echoed alone";
  EXPECT_EQ(batch.at, batch.bytes.size());
  Reply picked = Ask(Packet(15), 15);
  EXPECT_EQ(picked.bytes.size(), 16u);
  Reply side = Ask(Packet(21), 0);  // no command word: its body starts at 8
  EXPECT_EQ(side.bytes.size(), 12u);
  for (uint32_t unknown : {0u, 5u, 22u, 1000u}) {
    Packet p(unknown);
    ASSERT_TRUE(client.Send(p));
    EXPECT_TRUE(client.Quiet(50)) << unknown;
  }
}

// Hostile packets: raw addresses, forged handles, fix-ups and offsets outside their blocks,
// counts and lengths past the packet. Each is answered (or ignored) and the link goes on.
TEST_F(DebugLinkTest, HostilePacketsNeitherCrashNorBreakTheLink) {
  int local = 0;
  const uint64_t stack = reinterpret_cast<uintptr_t>(&local);
  const std::vector<uint8_t> badWatch = {
      0, 0, 0, 0,              // name: empty
      8, 0, 0, 0,              // code: 8 bytes
      0, 0, 0, 0xC0, 0, 0, 0, 0,
      1, 0, 0, 0,              // one variable group
      2, 0, 0, 0, 'x', 0,      // "x"
      1, 0, 0, 0, 0, 0, 0, 0,  // one fix-up of kind 0 ...
      0xF0, 0xFF, 0xFF, 0x7F,  // ... far outside the code
      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  struct Case {
    const char* what;
    Packet packet;
    bool replies;
  } cases[] = {
      {"breakpoint at null", Packet(9).U32(1).U64(0).U32(1).U32(0), false},
      {"breakpoint at an odd address", Packet(9).U32(1).U64(1).U32(1).U32(0), false},
      {"breakpoint on this test's stack", Packet(9).U32(1).U64(stack).U32(1).U32(0), false},
      {"breakpoint count past the packet", Packet(9).U32(0x7FFFFFFF).U64(0xDEADBEEF), false},
      {"breakpoint condition longer than the packet", Packet(9).U32(1).U64(8).U32(1).U32(1u << 30), false},
      {"struct by a raw address", Packet(8).U32(1).U64(stack), true},
      {"array by a forged handle", Packet(12).U32(2).U64(0x100000001ull).U32(0).U64(~0ull).U32(0), true},
      {"instances past the packet", Packet(7).U32(1000000), true},
      {"watch whose fix-up lies outside its code", Packet(10).U32(1).U32(7).Raw(badWatch), true},
      {"watch with a code length past the packet", Packet(10).U32(1).U32(7).U32(0).U32(0x7FFFFFF0), true},
      {"data-structure page far past any table", Packet(13).U32(1).U32(0).U32(0x7FFFFFFF).U32(0x7FFFFFFF), true},
      {"grid page at a column past its width", Packet(13).U32(1).U32(5).U32(0).U32(0x40000000), true},
      {"buffer block far past any buffer", Packet(16).U32(1).U32(0).U32(0xFFFFFFFF), true},
      {"edit of a structure that does not exist", Packet(17).U32(0).U32(12345).U32(0).U32(0).U32(1).U32(0x7FFFFFFF), true},
      {"pixels of a surface that does not exist", Packet(18).U32(1).U32(999).U32(0), true},
      {"a batch whose count runs past the packet", Packet(19).U32(0x7FFFFFFF).U32(1), true},
      {"a step with a negative mode", Packet(6).U32(0xFFFFFFFF), false},
      {"a bare header", Packet(1), true},
  };
  for (Case& c : cases) {
    ASSERT_TRUE(client.Send(c.packet)) << c.what;
    if (c.replies) {
      Reply r;
      ASSERT_TRUE(client.Receive(&r)) << c.what;
      EXPECT_EQ(r.Length(), r.bytes.size()) << c.what;
    } else {
      EXPECT_TRUE(client.Quiet(30)) << c.what;
    }
  }
  Reply status = Ask(Packet(1).U32(77).U32(0), 1);
  status.U32();
  EXPECT_EQ(status.U32(), 77u) << "the link still answers";
}

// A watch whose fix-ups would write outside its code is refused whole, and the next watch of the
// request is still evaluated.
TEST_F(DebugLinkTest, AWatchWithAFixUpOutsideItsCodeIsNotEvaluated) {
  const std::vector<uint8_t> outside = {
      0, 0, 0, 0,                                      // name: empty
      4, 0, 0, 0, 0, 0, 0x0F, 0,                       // code: one word
      0, 0, 0, 0, 0, 0, 0, 0,                          // no variable or function groups
      0, 0, 0, 0,                                      // no texts
      1, 0, 0, 0, 0, 0, 0, 0};                         // one text fix-up at offset 0
  const std::vector<uint8_t> constant = {
      0, 0, 0, 0,                                      // name: empty
      8, 0, 0, 0, 3, 0, 0x0F, 0xC0, 0, 0, 0, 0,        // push.e 3 (an int16 immediate) and padding
      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  Reply r = Ask(Packet(10).U32(2).U32(1).Raw(outside).U32(2).Raw(constant), 10);
  EXPECT_EQ(r.U32(), 2u);
  EXPECT_EQ(r.U32(), 1u);
  EXPECT_EQ(r.U32(), uint32_t(1)) << "a text";
  EXPECT_EQ(r.Text(), "Unable to evaluate");
  EXPECT_EQ(r.U32(), 2u) << "the second watch's tag";
  EXPECT_EQ(r.at + 4 <= r.bytes.size(), true);
}

TEST(DebugLinkOff, WithoutAServerNothingListensAndTheTickDoesNothing) {
  ASSERT_EQ(g_DebugServer, nullptr);
  g_DebugLastServiceTime = 5;
  Debug_NetworkTick();
  EXPECT_EQ(g_DebugLastServiceTime, 5);
  EXPECT_FALSE(Debug_IsConnected());
}

}  // namespace
