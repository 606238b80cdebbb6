// The layer's texts: socket errors, configuration options and the limits of the create
// built-ins.
#include "runtime/Files/Networking/NetworkTestSupport.h"

namespace {

using network_test::NetworkTest;
using value_test::Number;
using value_test::String;

// Pins the exact wording the network layer gives to scripts and to the debug log. The error texts
// and the error mapping are checked by direct calls; most other tests run a built-in by name
// through Call, then compare its return value and the last recorded error. That record outlives a
// call, so loops over several cases clear it before each one. Socket ids are slots of one shared
// table, which the fixture empties after each test.
TEST(NetworkErrorText, EverySocketErrorHasItsText) {
  using E = host::SocketError;
  // The texts are compared character for character, so capitals, punctuation and the final newline
  // are all part of what must stay the same.
  const std::pair<E, const char*> cases[] = {
      {E::Interrupted, "Error (WSAEINTR): interrupted system call\n"},
      {E::BadFile, "Error (WSAEBADF): bad file number\n"},
      {E::Access, "Error (WSAEACCES): permission denied\n"},
      {E::Fault, "Error (WSAEFAULT): bad address\n"},
      {E::Invalid, "Error (WSAEINVAL): invalid argument\n"},
      {E::TooManyFiles, "Error (WSAEMFILE): too many open files\n"},
      {E::WouldBlock, "Error (WSAEWOULDBLOCK): operation would block\n"},
      {E::InProgress, "Error (WSAEINPROGRESS): operation now in progress\n"},
      {E::Already, "Error (WSAEALREADY): operation already in progress\n"},
      {E::NotSocket, "Error (WSAENOTSOCK): socket operation on non-socket\n"},
      {E::DestAddrRequired, "Error (WSAEDESTADDRREQ): destination address required\n"},
      {E::ProtoType, "Error (WSAEPROTOTYPE): protocol wrong type for socket\n"},
      {E::ProtoNoSupport, "Error (WSAEPROTONOSUPPORT): protocol not suppported\n"},
      {E::OpNotSupported, "Error (WSAEOPNOTSUPP): operation not supported on socket\n"},
      {E::TimedOut, "Error (WSAETIMEDOUT): Connection timed out.\n"},
      {E::ConnRefused, "Error (WSAECONNREFUSED): Connection refused.\n"},
      {E::ServiceNotFound, "Error (WSASERVICE_NOT_FOUND): (Winsock2)\n"},
  };
  for (const auto& [error, text] : cases) EXPECT_STREQ(Network_ErrorText(error), text);
  // A code without a text gives a null pointer, not an empty string, so a caller has to test the
  // result before printing it.
  EXPECT_EQ(Network_ErrorText(host::SocketError::Other), nullptr);
  // Setting errno by hand exercises the mapping without a failing socket call. The read follows at
  // once because other library calls may overwrite errno.
  errno = EAGAIN;
  EXPECT_EQ(host::SocketLastError(), host::SocketError::WouldBlock);
  errno = ECONNREFUSED;
  EXPECT_EQ(host::SocketLastError(), host::SocketError::ConnRefused);
}

class NetworkTexts : public NetworkTest {};

TEST_F(NetworkTexts, ConfigurationOptions) {
  // Options 0 and 1 write process-wide globals. The fixture's TearDown puts both back, so the
  // values set here don't reach later tests.
  EXPECT_EQ(AsNumber(Call("network_set_config", {Number(0), Number(2000)})), 0);
  EXPECT_EQ(g_network_connect_timeout, 2000);
  EXPECT_EQ(AsNumber(Call("network_set_config", {Number(1), Number(1)})), 0);
  EXPECT_TRUE(g_network_async_connect);
  EXPECT_EQ(AsNumber(Call("network_set_config", {Number(99)})), -1);
  EXPECT_EQ(errors.Last(), "network_set_config : unknown parameter");
  // A server's id is passed below where options 2, 3 and 5 accept only a socket.
  const int32_t server = int32_t(AsNumber(Call("network_create_server_raw", {Number(0), Number(0), Number(2)})));
  const struct {
    double option;
    const char* text;
  } serverRefusals[] = {
      {2, "unable to enable reliable UDP on a server it must be a socket"},
      {3, "unable to disable reliable UDP on a server it must be a socket"},
      {5, "unable to set WS Protocol on a server it must be a socket"},
  };
  for (const auto& c : serverRefusals) {
    errors.Clear();
    // A known option refused for a server still returns 0 and shows the refusal only in the error
    // text, unlike the unknown option 99, which returns -1.
    EXPECT_EQ(AsNumber(Call("network_set_config", {Number(c.option), Number(server), String("p")})), 0);
    EXPECT_EQ(errors.Last(), c.text);
  }
  // Option 4 accepts a server, which is why it is absent from the refusals above.
  EXPECT_EQ(AsNumber(Call("network_set_config", {Number(4), Number(server)})), 0);
}

TEST_F(NetworkTexts, ServerLimitsAndRefusedKinds) {
  const struct {
    double kind, limit;
    const char* text;
  } cases[] = {
      {0, 1015, "Maximum number of clients for server must be less than 1014 on this platform"},
      {0, 0, "Maximum number of clients for server cannot be less than 1"},
      {2, 4, "Error: Bluetooth not yet implemented"},
      {7, 4, "Error: WSS not yet implemented"},
  };
  for (const auto& c : cases) {
    errors.Clear();
    // The last two rows use a limit of 4, which is in range, so their refusal can come only from
    // the kind.
    EXPECT_EQ(AsNumber(Call("network_create_server", {Number(c.kind), Number(0), Number(c.limit)})), -1);
    EXPECT_EQ(errors.Last(), c.text);
  }
  // Together with the 1015 row this fixes the boundary: 1014 clients are accepted, 1015 are not.
  EXPECT_GE(AsNumber(Call("network_create_server", {Number(0), Number(0), Number(1014)})), 0);
  errors.Clear();
  EXPECT_EQ(AsNumber(Call("network_create_socket", {Number(2)})), -1);
  EXPECT_EQ(errors.Last(), "Error: Bluetooth not yet implemented");
}

TEST_F(NetworkTexts, TheTableFillsLowestFirstAndSaysWhenFull) {
  // The table must be empty at the start, since the returned id has to equal the loop counter.
  // ASSERT stops the test early because the checks below need a full table.
  for (int32_t i = 0; i < kSocketTableSize; ++i) {
    ASSERT_EQ(AsNumber(Call("network_create_socket", {Number(0)})), i);
  }
  EXPECT_EQ(AsNumber(Call("network_create_socket", {Number(0)})), -1);
  EXPECT_EQ(errors.Last(), "Cannot allocate any more sockets");
  // Servers take slots from the same table as sockets, so sockets alone can block a server. The
  // two built-ins word the refusal differently.
  EXPECT_EQ(AsNumber(Call("network_create_server", {Number(0), Number(0), Number(4)})), -1);
  EXPECT_EQ(errors.Last(), "Cannot allocate anymore sockets");
  // Freeing a slot in the middle shows that it can be used again at once, with no network step in
  // between.
  Call("network_destroy", {Number(517)});
  EXPECT_EQ(AsNumber(Call("network_create_socket", {Number(0)})), 517);
}

TEST_F(NetworkTexts, SendRawOptionsAndResolve) {
  const int32_t buffer = BufferOf("xy");
  const int32_t socket = int32_t(AsNumber(Call("network_create_socket", {Number(0)})));
  const struct {
    double options;
    const char* text;
  } cases[] = {
      {3, "network_send_raw() - Invalid combined use of network_send_binary and network_send_text"},
      {4, "network_send_raw() - Invalid 'options' parameter"},
      {1, "network_send_raw() - Invalid use of network_send_binary option with non-WebSocket socket"},
      {2, "network_send_raw() - Invalid use of network_send_text option with non-WebSocket socket"},
  };
  // Options 1 and 2 ask for binary and text, and 3 is both at once. Rows 3 and 4 report the bad
  // option even though this socket is not a WebSocket either.
  for (const auto& c : cases) {
    errors.Clear();
    Call("network_send_raw", {Number(socket), Number(buffer), Number(2), Number(c.options)});
    EXPECT_EQ(errors.Last(), c.text);
  }
  EXPECT_EQ(AsText(Call("network_resolve", {String("localhost")})), "127.0.0.1");
  // A dotted address comes back unchanged.
  EXPECT_EQ(AsText(Call("network_resolve", {String("10.1.2.3")})), "10.1.2.3");
  EXPECT_EQ(AsText(Call("network_resolve", {String("")})), "");
}

TEST_F(NetworkTexts, HexDumpLines) {
  const uint8_t bytes[] = {'A', 'b', '1', ' ', 0, 0xFF};
  Network_HexDump(bytes, 6);
  ASSERT_EQ(debug.lines.size(), 1u);
  // The line holds an eight-digit offset, the bytes in hex, a tab and the characters. The space
  // (20) is shown as a dot, just like 00 and ff.
  EXPECT_EQ(debug.lines[0], "00000000 ::  41 62 31 20 00 ff\t A b 1 . . .\n");
}

}  // namespace
