// A tiny HTTP/1.1 server on 127.0.0.1 for tests that must not touch the network: a thread accepts
// connections on an ephemeral port, one thread per connection reads a request (headers and a
// Content-Length body), asks the handler for a response and writes it, then closes. A handler may
// hold its response at the gate (WaitAtGate) until the test opens it, and a response may stop part
// way until the gate opens (holdAfter). Every wait is bounded, so a broken test ends instead of
// hanging; the destructor opens the gate and joins every thread.
//
// Test support only: the runtime never includes this (sockets belong to host/ there).
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace test_http {

struct Request {
  std::string method;
  std::string path;
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;
};

struct Response {
  int status = 200;
  std::string reason = "OK";
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  // Send this many body bytes, then wait at the gate before the rest (-1: send all at once).
  long holdAfter = -1;
};

class LocalHttpServer {
 public:
  using Handler = std::function<Response(const Request&, LocalHttpServer&)>;

  explicit LocalHttpServer(Handler handler) : handler_(std::move(handler)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int yes = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 64);
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    acceptor_ = std::thread([this] { AcceptLoop(); });
  }

  ~LocalHttpServer() {
    stopping_ = true;
    OpenGate();
    acceptor_.join();
    ::close(listener_);
    std::vector<std::thread> connections;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      connections.swap(connections_);
    }
    for (std::thread& connection : connections) connection.join();
  }

  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  int Port() const { return port_; }
  std::string Url(const std::string& path, const char* scheme = "http") const {
    return std::string(scheme) + "://127.0.0.1:" + std::to_string(port_) + path;
  }

  // Releases every response held at the gate, now and later.
  void OpenGate() {
    std::lock_guard<std::mutex> lock(mutex_);
    gateOpen_ = true;
    changed_.notify_all();
  }
  // Lets `count` more waiters pass the gate.
  void Release(int count) {
    std::lock_guard<std::mutex> lock(mutex_);
    permits_ += count;
    changed_.notify_all();
  }
  // Called by a handler: waits (at most 20 s) until the gate opens or lets it pass.
  void WaitAtGate() {
    std::unique_lock<std::mutex> lock(mutex_);
    ++waitingAtGate_;
    changed_.notify_all();
    changed_.wait_for(lock, std::chrono::seconds(20), [this] { return gateOpen_ || permits_ > 0; });
    if (!gateOpen_ && permits_ > 0) --permits_;
    --waitingAtGate_;
    changed_.notify_all();
  }

  // The requests seen so far, in the order they arrived.
  std::vector<Request> Seen() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return seen_;
  }
  // Waits (bounded) until at least `count` requests arrived; false on time-out.
  bool WaitForRequests(size_t count, std::chrono::seconds timeout = std::chrono::seconds(20)) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return seen_.size() >= count; });
  }
  // Waits (bounded) until `count` handlers or held responses wait at the gate.
  bool WaitForWaiting(int count, std::chrono::seconds timeout = std::chrono::seconds(20)) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return waitingAtGate_ >= count; });
  }

  // A port on which nothing listens (bound once, then closed).
  static int FreePort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
  }

 private:
  void AcceptLoop() {
    while (!stopping_) {
      pollfd ready{listener_, POLLIN, 0};
      if (::poll(&ready, 1, 50) <= 0) continue;
      int connection = ::accept(listener_, nullptr, nullptr);
      if (connection < 0) continue;
      std::lock_guard<std::mutex> lock(mutex_);
      connections_.emplace_back([this, connection] { Serve(connection); });
    }
  }

  // Reads what is available within 5 s; false when the peer closed or nothing came.
  static bool ReadMore(int fd, std::string* data) {
    pollfd ready{fd, POLLIN, 0};
    if (::poll(&ready, 1, 5000) <= 0) return false;
    char chunk[4096];
    ssize_t count = ::recv(fd, chunk, sizeof chunk, 0);
    if (count <= 0) return false;
    data->append(chunk, static_cast<size_t>(count));
    return true;
  }

  static bool ReadRequest(int fd, Request* request) {
    std::string data;
    size_t headerEnd;
    while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos) {
      if (!ReadMore(fd, &data)) return false;
      // Not a request line (a TLS handshake, say): give up at once.
      if (!std::isalpha(static_cast<unsigned char>(data[0]))) return false;
    }
    const std::string head = data.substr(0, headerEnd);
    size_t lineEnd = head.find("\r\n");
    const std::string requestLine = head.substr(0, lineEnd);
    const size_t firstSpace = requestLine.find(' ');
    const size_t secondSpace = requestLine.find(' ', firstSpace + 1);
    request->method = requestLine.substr(0, firstSpace);
    request->path = requestLine.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    while (lineEnd != std::string::npos) {
      const size_t start = lineEnd + 2;
      lineEnd = head.find("\r\n", start);
      const std::string line =
          head.substr(start, lineEnd == std::string::npos ? std::string::npos : lineEnd - start);
      const size_t colon = line.find(':');
      if (colon == std::string::npos) continue;
      std::string name = line.substr(0, colon);
      for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      size_t valueStart = colon + 1;
      while (valueStart < line.size() && line[valueStart] == ' ') ++valueStart;
      request->headers[name] = line.substr(valueStart);
    }
    request->body = data.substr(headerEnd + 4);
    const auto length = request->headers.find("content-length");
    const size_t wanted = length == request->headers.end() ? 0 : std::stoul(length->second);
    while (request->body.size() < wanted) {
      if (!ReadMore(fd, &request->body)) return false;
    }
    return true;
  }

  static void SendAll(int fd, const char* bytes, size_t count) {
    while (count > 0) {
      ssize_t sent = ::send(fd, bytes, count, MSG_NOSIGNAL);
      if (sent <= 0) return;
      bytes += sent;
      count -= static_cast<size_t>(sent);
    }
  }

  void Serve(int fd) {
    Request request;
    if (ReadRequest(fd, &request)) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        seen_.push_back(request);
        changed_.notify_all();
      }
      Response response = handler_(request, *this);
      std::string head = "HTTP/1.1 " + std::to_string(response.status) + " " + response.reason +
                         "\r\nContent-Length: " + std::to_string(response.body.size()) +
                         "\r\nConnection: close\r\n";
      for (const auto& [name, value] : response.headers) head += name + ": " + value + "\r\n";
      head += "\r\n";
      SendAll(fd, head.data(), head.size());
      size_t first =
          response.holdAfter < 0 ? response.body.size() : static_cast<size_t>(response.holdAfter);
      if (first > response.body.size()) first = response.body.size();
      SendAll(fd, response.body.data(), first);
      if (first < response.body.size()) {
        WaitAtGate();
        SendAll(fd, response.body.data() + first, response.body.size() - first);
      }
    }
    ::shutdown(fd, SHUT_WR);
    ::close(fd);
  }

  Handler handler_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread acceptor_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::thread> connections_;
  std::vector<Request> seen_;
  bool gateOpen_ = false;
  int permits_ = 0;
  int waitingAtGate_ = 0;
};

}  // namespace test_http
