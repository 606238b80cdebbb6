// "wss" sockets against this process's WebSocket server behind a test-only TLS relay whose
// authority the test makes and the client trusts (through SSL_CERT_FILE): the certificate and the
// host name are verified, and a certificate for another name fails the connect.
#include <cstdlib>
#include <filesystem>

#include "runtime/Files/Networking/NetworkTestSupport.h"
#include "runtime/Files/Networking/TlsTestRelay.h"

namespace {

namespace fs = std::filesystem;
using network_test::NetworkTest;
using value_test::Number;
using value_test::String;

class SecureWebSocket : public NetworkTest {
 protected:
  void SetUp() override {
    NetworkTest::SetUp();
    g_network_connect_timeout = 5000;
    dir = fs::temp_directory_path() / ("kv_wss_test_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    ASSERT_TRUE(authority.WriteCa((dir / "ca.pem").string()));
    ::setenv("SSL_CERT_FILE", (dir / "ca.pem").c_str(), 1);
    server = int32_t(AsNumber(Call("network_create_server", {Number(6), Number(0), Number(4)})));
    ASSERT_GE(server, 0);
  }
  void TearDown() override {
    ::unsetenv("SSL_CERT_FILE");
    NetworkTest::TearDown();
    fs::remove_all(dir);
  }
  double Connect(int32_t kind, const std::string& url) {
    client = int32_t(AsNumber(Call("network_create_socket", {Number(kind)})));
    return AsNumber(Call("network_connect", {Number(client), String(url.c_str()), Number(0)}));
  }
  fs::path dir;
  tls_test::Authority authority;
  int32_t server = -1;
  int32_t client = -1;
};

TEST_F(SecureWebSocket, AVerifiedConnectionCarriesPacketsBothWays) {
  tls_test::Relay relay(authority, "localhost", ServerPort(server));
  // A kind-7 socket makes a "ws" URL secure.
  ASSERT_EQ(Connect(7, "ws://localhost:" + std::to_string(relay.Port()) + "/"), 0);
  EXPECT_TRUE(DebugHas("is insecure - upgrading to wss://"));
  ASSERT_TRUE(Pump([&] { return HasType(1); }));
  const int32_t accepted = int32_t(OfType(1)[0]->Number("socket"));
  EXPECT_EQ(AsNumber(Call("network_send_packet", {Number(client), Number(BufferOf("sealed")), Number(6)})), 6);
  ASSERT_TRUE(Pump([&] { return HasType(3); }));
  EXPECT_EQ(OfType(3)[0]->bytes, "sealed");
  EXPECT_EQ(AsNumber(Call("network_send_packet", {Number(accepted), Number(BufferOf("reply")), Number(5)})), 5);
  ASSERT_TRUE(Pump([&] { return HasType(3, 2); }));
  EXPECT_EQ(OfType(3)[1]->Number("id"), client);
  EXPECT_EQ(OfType(3)[1]->bytes, "reply");
}

TEST_F(SecureWebSocket, ACertificateForAnotherNameFailsTheConnect) {
  tls_test::Relay relay(authority, "other.test", ServerPort(server));
  EXPECT_EQ(Connect(7, "wss://localhost:" + std::to_string(relay.Port())), -1);
  EXPECT_TRUE(DebugHas("TLS handshake failed"));
  EXPECT_TRUE(DebugHas("hostname mismatch"));
  EXPECT_TRUE(DebugHas("WebSocket connection failed"));
  PumpFor(20);
  EXPECT_FALSE(HasType(1));
}

TEST_F(SecureWebSocket, AnAuthorityTheSystemDoesNotTrustFailsTheConnect) {
  // The system's own store, which does not hold the test's authority.
  ::unsetenv("SSL_CERT_FILE");
  tls_test::Relay relay(authority, "localhost", ServerPort(server));
  EXPECT_EQ(Connect(7, "localhost:" + std::to_string(relay.Port())), -1);
  EXPECT_TRUE(DebugHas("TLS handshake failed"));
  EXPECT_FALSE(HasType(1));
}

}  // namespace
