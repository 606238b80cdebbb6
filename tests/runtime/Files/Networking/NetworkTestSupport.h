// Fixture for the network layer on loopback: the network built-ins registered, a pump that runs
// network steps and asynchronous-event passes until a condition holds or a deadline passes, and
// the delivered event-68 maps with the bytes of their buffers.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "host/HostSocket.h"
#include "runtime/Files/Buffer/BufferTypes.h"
#include "runtime/Files/Buffer/Buffer_Manager.h"
#include "runtime/Files/Buffer/IBuffer.h"
#include "runtime/Files/IO/AsyncTestSupport.h"
#include "runtime/Files/Networking/NetworkServer.h"
#include "runtime/Files/Networking/NetworkSocket.h"
#include "runtime/Files/Networking/NetworkTable.h"
#include "runtime/Platform/Timing.h"

namespace network_test {

struct NetEvent {
  std::map<std::string, builtin_test::Entry> map;
  std::string bytes;  // the buffer's bytes of a data event
  double Number(const char* key) const {
    auto found = map.find(key);
    return found == map.end() ? -999 : found->second.number;
  }
  std::string Text(const char* key) const {
    auto found = map.find(key);
    return found == map.end() ? std::string("<none>") : found->second.text;
  }
};

class NetworkTest : public async_test::AsyncTest {
 protected:
  void SetUp() override {
    AsyncTest::SetUp();
    Timing_Init();
    Network_Init();
    onEvent = [this](const async_test::Delivered& event) {
      if (event.number != kNetworkEventNumber) return;
      NetEvent net{event.map, {}};
      if (net.Number("type") == 3) {
        if (IBuffer* buffer = Buffer_Get(int32_t(net.Number("buffer")))) {
          net.bytes.assign(reinterpret_cast<const char*>(buffer->Data()),
                           size_t(buffer->UsedSize()));
        }
      }
      events.push_back(net);
    };
  }
  void TearDown() override {
    Network_FreeAll();
    for (host::SocketHandle s : peers) host::SocketClose(s);
    g_network_connect_timeout = 50000;
    g_network_async_connect = false;
    AsyncTest::TearDown();
  }

  // Network steps and event passes every 2 ms until `done`; false after the deadline.
  bool Pump(const std::function<bool()>& done, int32_t milliseconds = 5000) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < deadline) {
      Network_Step();
      Pass();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }
  void PumpFor(int32_t milliseconds) {
    Pump([] { return false; }, milliseconds);
  }

  std::vector<const NetEvent*> OfType(int32_t type) const {
    std::vector<const NetEvent*> found;
    for (const NetEvent& e : events) {
      if (e.Number("type") == type) found.push_back(&e);
    }
    return found;
  }
  bool HasType(int32_t type, size_t count = 1) const { return OfType(type).size() >= count; }

  // A fixed buffer holding the bytes.
  static int32_t BufferOf(const std::string& bytes) {
    const int32_t index = Buffer_Create(int32_t(bytes.size()), buffer_fixed, 1);
    std::memcpy(Buffer_Get(index)->Data(), bytes.data(), bytes.size());
    return index;
  }

  static int32_t ServerPort(int32_t server) { return g_SocketTable[server].server->listener->port; }

  // A plain blocking TCP connection to a loopback port, closed at the end of the test.
  host::SocketHandle Peer(int32_t port) {
    host::SocketHandle s = host::SocketOpen(false);
    EXPECT_EQ(host::SocketConnect(s, 0x7F000001u, port), host::ConnectStart::Connected);
    peers.push_back(s);
    return s;
  }
  static void SendAll(host::SocketHandle s, const std::string& bytes) {
    ASSERT_EQ(host::SocketSend(s, bytes.data(), int32_t(bytes.size())), int32_t(bytes.size()));
  }

  bool DebugHas(const std::string& text) const {
    for (const std::string& line : debug.lines) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }

  std::vector<NetEvent> events;
  std::vector<host::SocketHandle> peers;
};

inline std::string Word(uint32_t v) {
  std::string w(4, '\0');
  for (int i = 0; i < 4; ++i) w[size_t(i)] = char((v >> (8 * i)) & 255);
  return w;
}

// A framed packet as network_send_packet writes it.
inline std::string Framed(const std::string& payload) {
  return Word(0xDEADC0DEu) + Word(12) + Word(uint32_t(payload.size())) + payload;
}

}  // namespace network_test
