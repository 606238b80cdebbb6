// A remote-debugger client for tests: connects to the debugger server on loopback, passes the
// engine's socket handshake and exchanges debugger packets. Every wait is bounded: `pump` runs
// between reads (the in-process tests serve the link there), and a read gives up at the deadline.
// Test support only: the runtime never includes this (sockets belong to host/ there).
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace debug_client {

constexpr uint32_t kMagic = 0xBE11C0DEu;

// Little-endian request fields.
struct Packet {
  std::vector<uint8_t> bytes;
  explicit Packet(uint32_t command) {
    U32(kMagic);
    U32(44);
    U32(0);  // the total length, patched by Bytes()
    U32(command);
  }
  Packet& U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(v >> (8 * i)));
    return *this;
  }
  Packet& U64(uint64_t v) {
    for (int i = 0; i < 8; ++i) bytes.push_back(uint8_t(v >> (8 * i)));
    return *this;
  }
  Packet& F64(double d) {
    uint64_t v;
    std::memcpy(&v, &d, 8);
    return U64(v);
  }
  Packet& Raw(const std::vector<uint8_t>& more) {
    bytes.insert(bytes.end(), more.begin(), more.end());
    return *this;
  }
  const std::vector<uint8_t>& Bytes() {
    const uint32_t n = uint32_t(bytes.size());
    std::memcpy(bytes.data() + 8, &n, 4);
    return bytes;
  }
};

// Reads of a reply.
struct Reply {
  std::vector<uint8_t> bytes;
  size_t at = 0;
  uint32_t U32() {
    uint32_t v = 0;
    if (at + 4 <= bytes.size()) std::memcpy(&v, bytes.data() + at, 4);
    at += 4;
    return v;
  }
  uint64_t U64() {
    uint64_t v = 0;
    if (at + 8 <= bytes.size()) std::memcpy(&v, bytes.data() + at, 8);
    at += 8;
    return v;
  }
  double F64() {
    const uint64_t v = U64();
    double d;
    std::memcpy(&d, &v, 8);
    return d;
  }
  std::string Text() {
    const uint32_t n = U32();
    std::string s;
    if (n > 0 && at + n <= bytes.size()) s.assign(reinterpret_cast<const char*>(bytes.data() + at), n - 1);
    at += n;
    return s;
  }
  uint32_t Length() const {
    uint32_t v = 0;
    if (bytes.size() >= 8) std::memcpy(&v, bytes.data() + 4, 4);
    return v;
  }
};

class Client {
 public:
  explicit Client(std::function<void()> pump, double seconds = 20.0) : pump_(std::move(pump)), seconds_(seconds) {}
  ~Client() { Close(); }

  bool Connect(int port) {
    const auto deadline = Deadline();
    while (std::chrono::steady_clock::now() < deadline) {
      fd_ = socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in a{};
      a.sin_family = AF_INET;
      a.sin_port = htons(uint16_t(port));
      a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      if (connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) return true;
      Close();
      Wait(1);
    }
    return false;
  }
  // The greeting, the hello and the confirmation.
  bool Handshake() {
    std::vector<uint8_t> greeting;
    if (!ReadExactly(17, &greeting)) return false;
    uint8_t hello[16];
    const uint32_t words[4] = {0xCAFEF00Du, 0x5EED1E55u, 16u, 0u};
    std::memcpy(hello, words, 16);
    if (!SendRaw(hello, 16)) return false;
    std::vector<uint8_t> confirmation;
    return ReadExactly(12, &confirmation);
  }
  bool Send(Packet& p) { return SendRaw(p.Bytes().data(), p.Bytes().size()); }
  bool SendRaw(const void* bytes, size_t n) { return fd_ >= 0 && send(fd_, bytes, n, MSG_NOSIGNAL) == ssize_t(n); }
  // One reply: its header's length says how much belongs to it.
  bool Receive(Reply* reply) {
    reply->bytes.clear();
    reply->at = 0;
    if (!ReadExactly(8, &reply->bytes)) return false;
    const uint32_t length = reply->Length();
    if (length < 8 || length > (64u << 20)) return false;
    std::vector<uint8_t> rest;
    if (!ReadExactly(length - 8, &rest)) return false;
    reply->bytes.insert(reply->bytes.end(), rest.begin(), rest.end());
    return true;
  }
  // True when nothing arrives within `milliseconds` of pumping.
  bool Quiet(int milliseconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < until) {
      if (pump_) pump_();
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, 5) > 0) return false;
    }
    return true;
  }
  void Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

 private:
  std::chrono::steady_clock::time_point Deadline() const {
    return std::chrono::steady_clock::now() + std::chrono::milliseconds(int64_t(seconds_ * 1000));
  }
  void Wait(int ms) {
    if (pump_) pump_();
    poll(nullptr, 0, ms);
  }
  bool ReadExactly(size_t n, std::vector<uint8_t>* out) {
    const auto deadline = Deadline();
    while (out->size() < n && std::chrono::steady_clock::now() < deadline) {
      if (pump_) pump_();
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, 5) <= 0) continue;
      uint8_t chunk[65536];
      const size_t want = n - out->size() < sizeof chunk ? n - out->size() : sizeof chunk;
      const ssize_t got = recv(fd_, chunk, want, 0);
      if (got <= 0) return false;
      out->insert(out->end(), chunk, chunk + got);
    }
    return out->size() == n;
  }

  std::function<void()> pump_;
  double seconds_;
  int fd_ = -1;
};

}  // namespace debug_client
