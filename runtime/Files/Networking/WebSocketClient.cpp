// The WebSocket client over the runtime's own sockets: a non-blocking TCP connect (then TLS for
// "wss"), the HTTP upgrade, then masked frames out and the server's frames in. All progress is
// made by the calls of the owning socket, so no thread of its own is needed; the three locks keep
// the state, the receive side and the send side apart, and no call holds two at once.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "host/HostSocket.h"
#include "host/HostTls.h"
#include "runtime/Files/Base/Base64.h"
#include "runtime/Files/Networking/NetworkSocket.h"
#include "runtime/Files/Networking/NetworkTable.h"
#include "runtime/Files/Networking/WebSocketClient.h"
#include "runtime/Files/Networking/WebSocketFrame.h"

namespace {

constexpr int32_t kReadChunk = 4096;
constexpr int32_t kMaxResponseHead = 16384;
// Reads one call of Receive makes at most, so that a busy peer cannot hold the frame.
constexpr int32_t kReadsPerCall = 64;

bool HasControlBytes(const std::string& text) {
  for (const char c : text) {
    if (uint8_t(c) <= 0x20 || uint8_t(c) == 0x7F) return true;
  }
  return false;
}

bool ContainsNoCase(std::string_view value, std::string_view word) {
  for (size_t i = 0; i + word.size() <= value.size(); ++i) {
    if (Http_SameName(value.substr(i, word.size()), word)) return true;
  }
  return false;
}

class SocketWebSocketClient final : public WebSocketClient {
 public:
  SocketWebSocketClient(int32_t socketId, const WebSocketUrl& target, const char* subProtocol)
      : id_(socketId), url_(target) {
    std::lock_guard<std::mutex> lock(stateLock_);
    if (!BuildRequest(subProtocol)) return;
    uint32_t address = 0;
    if (!Network_ResolveAddress(url_.host.c_str(), &address)) {
      Fail("Socket(%d): Error opening WinHTTP connection (error code %u)\n", 0);
      return;
    }
    os_ = host::SocketOpen(false);
    if (os_ == host::kInvalidSocket || !host::SocketSetNonBlocking(os_, true)) {
      Fail("Socket(%d): Error opening WinHTTP connection (error code %u)\n",
           host::SocketLastErrorCode());
      return;
    }
    host::SocketSetNoDelay(os_);
    if (host::SocketConnect(os_, address, url_.port) == host::ConnectStart::Failed) {
      Fail("Socket(%d): WebSocket connection failed\n", 0);
      return;
    }
    connecting_ = true;
  }

  ~SocketWebSocketClient() override { CloseHandles(); }

  int32_t GetConnectionState() override {
    std::lock_guard<std::mutex> lock(stateLock_);
    Advance();
    if (connected_) return 1;
    if (failed_) {
      CloseHandles();
      return 2;
    }
    return 0;
  }

  int32_t WaitForConnection(int32_t milliseconds) override {
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
      int32_t wait = 10;
      {
        std::lock_guard<std::mutex> lock(stateLock_);
        Advance();
        if (connected_) {
          connecting_ = false;
          return 1;
        }
        if (failed_) {
          connecting_ = false;
          CloseHandles();
          return 2;
        }
        if (milliseconds >= 0) {
          const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(
              std::chrono::steady_clock::now() - start).count();
          if (spent >= milliseconds) return 0;
          if (milliseconds - spent < wait) wait = int32_t(milliseconds - spent);
        }
      }
      WaitForSocket(wait);
    }
  }

  bool Send(const uint8_t* bytes, int32_t count, bool text) override {
    bool open;
    {
      std::lock_guard<std::mutex> lock(stateLock_);
      open = connected_;
    }
    {
      std::lock_guard<std::recursive_mutex> lock(receiveLock_);
      if (closed_) {
        Network_Log("Attempted to send packet on closed WebSocket\n");
        open = false;
      }
    }
    if (!open) return false;
    std::lock_guard<std::recursive_mutex> lock(sendLock_);
    QueueFrame(&out_, text ? kWsText : kWsBinary, bytes, count);
    return Flush();
  }

  bool Receive(const uint8_t** bytes, int32_t* count, bool* text) override {
    bool open;
    {
      std::lock_guard<std::mutex> lock(stateLock_);
      open = connected_;
    }
    if (!open) return false;
    {
      std::lock_guard<std::recursive_mutex> lock(sendLock_);
      Flush();
    }
    bool got = false;
    std::vector<uint8_t> control;
    {
      std::lock_guard<std::recursive_mutex> lock(receiveLock_);
      got = ReceiveLocked(bytes, count, text);
      control.swap(control_);
    }
    // Pongs and a closing frame go out after the receive lock is left.
    if (!control.empty()) {
      std::lock_guard<std::recursive_mutex> lock(sendLock_);
      out_.insert(out_.end(), control.begin(), control.end());
      Flush();
    }
    return got;
  }

  bool IsClosed() override {
    std::lock_guard<std::recursive_mutex> lock(receiveLock_);
    return closed_;
  }

 private:
  enum class Phase { Connect, Tls, Request, Response, Open };

  bool ReceiveLocked(const uint8_t** bytes, int32_t* count, bool* text) {
    in_.erase(in_.begin(), in_.begin() + ptrdiff_t(consumed_));
    consumed_ = 0;
    for (int32_t reads = 0; !closed_; ++reads) {
      if (TakeMessage(bytes, count, text)) return true;
      if (closed_ || reads == kReadsPerCall) return false;
      const int32_t n = ReadMore();
      if (n == 0) return false;
      if (n < 0) {
        Network_Log("Socket(%d) - Lost connection to %s\n", id_, url_.host.c_str());
        closed_ = true;
      }
    }
    return false;
  }

  void Fail(const char* format, uint32_t code) {
    Network_Log(format, id_, code);
    failed_ = true;
    connecting_ = false;
  }

  // The upgrade request; a path or sub-protocol that would break the request's lines is refused.
  bool BuildRequest(const char* subProtocol) {
    if (HasControlBytes(url_.path)) {
      Fail("Socket(%d): Error opening WinHTTP request (error code %u)\n", 0);
      return false;
    }
    uint8_t nonce[16];
    if (!host::RandomBytes(nonce, sizeof nonce)) {
      Fail("Socket(%d): Error opening WebSocket connection (error code %u)\n", 0);
      return false;
    }
    char key[25];
    Base64_Encode(nonce, sizeof nonce, key, sizeof key);
    char accept[29];
    WebSocket_AcceptValue(key, 24, accept);
    expectedAccept_ = accept;
    const bool defaultPort = url_.port == (url_.secure ? 443 : 80);
    request_ = "GET " + url_.path + " HTTP/1.1\r\nHost: " + url_.host +
               (defaultPort ? "" : ":" + std::to_string(url_.port)) +
               "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: " + key +
               "\r\nSec-WebSocket-Version: 13\r\nUser-Agent: Kilnworks\r\n";
    if (subProtocol && *subProtocol) {
      const std::string protocol = subProtocol;
      if (HasControlBytes(protocol) || protocol.size() > 480) {
        Fail("Socket(%d): Error add request headers (error code %u)\n", 0);
        return false;
      }
      request_ += "Sec-WebSocket-Protocol: " + protocol + "\r\n";
    }
    request_ += "\r\n";
    return true;
  }

  // As far as the connection can go now (state lock held).
  void Advance() {
    while (!failed_ && !connected_ && os_ != host::kInvalidSocket) {
      const Phase before = phase_;
      switch (phase_) {
        case Phase::Connect: AdvanceConnect(); break;
        case Phase::Tls: AdvanceTls(); break;
        case Phase::Request: AdvanceRequest(); break;
        case Phase::Response: AdvanceResponse(); break;
        case Phase::Open: return;
      }
      if (phase_ == before) return;
    }
  }

  void AdvanceConnect() {
    if (host::SocketWaitWritable(os_, 0) <= 0) return;
    if (host::SocketPendingError(os_) != 0) {
      Fail("Socket(%d): WebSocket connection failed\n", 0);
      return;
    }
    if (!url_.secure) {
      phase_ = Phase::Request;
      return;
    }
    tls_ = host::TlsOpenClient(os_, url_.host.c_str());
    if (!tls_) {
      Fail("Socket(%d): Error opening WebSocket connection (error code %u)\n", 0);
      return;
    }
    phase_ = Phase::Tls;
  }

  void AdvanceTls() {
    const host::TlsProgress progress = host::TlsHandshake(tls_);
    wantWrite_ = progress == host::TlsProgress::WantWrite;
    if (progress == host::TlsProgress::Done) {
      phase_ = Phase::Request;
    } else if (progress == host::TlsProgress::Failed) {
      Network_Log("Socket(%d): %s\n", id_, host::TlsLastError(tls_));
      Fail("Socket(%d): WebSocket connection failed\n", 0);
    }
  }

  void AdvanceRequest() {
    while (requestSent_ < request_.size()) {
      const int32_t n = WriteSome(reinterpret_cast<const uint8_t*>(request_.data()) + requestSent_,
                                  int32_t(request_.size() - requestSent_));
      if (n < 0) {
        Fail("Socket(%d): WebSocket connection failed\n", 0);
        return;
      }
      if (n == 0) return;
      requestSent_ += size_t(n);
    }
    phase_ = Phase::Response;
  }

  // The input is the receive side's, but nothing receives before the connection is open.
  void AdvanceResponse() {
    int32_t head = 0;
    while ((head = Http_HeadLength(in_.data(), int32_t(in_.size()))) == 0) {
      if (in_.size() > size_t(kMaxResponseHead)) {
        Fail("Socket(%d): Bad response (error code %u)\n", 0);
        return;
      }
      const int32_t n = ReadMore();
      if (n == 0) return;
      if (n < 0) {
        Fail("Socket(%d): Bad response (error code %u)\n", 0);
        return;
      }
    }
    const std::string_view text(reinterpret_cast<const char*>(in_.data()), size_t(head));
    uint32_t status = 0;
    const size_t blank = text.find(' ');
    if (text.substr(0, 5) == "HTTP/" && blank != std::string_view::npos) {
      for (size_t i = blank + 1; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        status = status * 10 + uint32_t(text[i] - '0');
      }
    }
    if (status != 101) {
      Fail("Socket(%d): Bad response (error code %u)\n", status);
      return;
    }
    bool upgrade = false, connection = false, accepted = false;
    size_t at = 0;
    std::string_view name, value;
    while (Http_NextHeader(text, &at, &name, &value)) {
      while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
      if (Http_SameName(name, "Upgrade")) upgrade = Http_SameName(value, "websocket");
      if (Http_SameName(name, "Connection")) connection = ContainsNoCase(value, "upgrade");
      if (Http_SameName(name, "Sec-WebSocket-Accept")) accepted = value == expectedAccept_;
    }
    if (!upgrade || !connection || !accepted) {
      Fail("Socket(%d): WebSocket upgrade failed (error code %u)\n", status);
      return;
    }
    // Frames that came with the response stay for the first Receive.
    consumed_ = size_t(head);
    Network_Log("Socket(%d): WebSocket connection established\n", id_);
    phase_ = Phase::Open;
    connecting_ = false;
    connected_ = true;
  }

  // Bytes appended to the input: the count, 0 when none are waiting, -1 at the end or on failure.
  int32_t ReadMore() {
    const size_t used = in_.size();
    in_.resize(used + kReadChunk);
    int32_t n = 0;
    if (tls_) {
      n = host::TlsRead(tls_, in_.data() + used, kReadChunk);
    } else {
      n = host::SocketReceive(os_, in_.data() + used, kReadChunk);
      if (n == 0) {
        n = -1;
      } else if (n < 0 && host::SocketLastError() == host::SocketError::WouldBlock) {
        n = 0;
      }
    }
    in_.resize(used + size_t(n > 0 ? n : 0));
    return n;
  }

  int32_t WriteSome(const uint8_t* bytes, int32_t count) {
    if (tls_) return host::TlsWrite(tls_, bytes, count);
    const int32_t n = host::SocketSend(os_, bytes, count);
    if (n < 0 && host::SocketLastError() == host::SocketError::WouldBlock) return 0;
    return n;
  }

  static void QueueFrame(std::vector<uint8_t>* queue, int32_t opcode, const uint8_t* bytes,
                         int32_t count) {
    const size_t used = queue->size();
    queue->resize(used + size_t(WebSocket_HeaderSize(count, true) + count));
    WebSocket_WriteFrame(queue->data() + used, opcode, bytes, count, true);
  }

  // Writes what the socket takes of the queued frames; false when the connection failed.
  bool Flush() {
    while (outSent_ < out_.size()) {
      const int32_t n = WriteSome(out_.data() + outSent_, int32_t(out_.size() - outSent_));
      if (n < 0) {
        Network_Log("WebSocketSend: %u\n", uint32_t(host::SocketLastErrorCode()));
        out_.clear();
        outSent_ = 0;
        return false;
      }
      if (n == 0) return true;
      outSent_ += size_t(n);
    }
    out_.clear();
    outSent_ = 0;
    return true;
  }

  // One complete message from the input (receive lock held).
  bool TakeMessage(const uint8_t** bytes, int32_t* count, bool* text) {
    while (consumed_ < in_.size()) {
      uint8_t* position = in_.data() + consumed_;
      const int64_t available = int64_t(in_.size() - consumed_);
      WebSocketFrameHeader frame;
      if (!WebSocket_ReadFrameHeader(position, available, &frame)) return false;
      const int64_t assembled = frame.opcode == kWsContinuation ? int64_t(message_.size()) : 0;
      if (frame.length > uint64_t(kWebSocketMessageCap - assembled)) {
        Network_Log("Socket(%d): WebSocket message over %lld bytes, closing\n", id_,
                    static_cast<long long>(kWebSocketMessageCap));
        const uint8_t status[2] = {uint8_t(kWsCloseTooBig >> 8), uint8_t(kWsCloseTooBig & 255)};
        QueueFrame(&control_, kWsClose, status, 2);
        closed_ = true;
        return false;
      }
      if (uint64_t(available - frame.headerSize) < frame.length) return false;
      uint8_t* payload = position + frame.headerSize;
      const int32_t n = int32_t(frame.length);
      if (frame.masked) WebSocket_Mask(payload, n, frame.key);
      consumed_ += size_t(frame.headerSize) + size_t(n);
      switch (frame.opcode) {
        case kWsPing: QueueFrame(&control_, kWsPong, payload, n); continue;
        case kWsPong: continue;
        case kWsClose:
          Network_Log("Socket(%d) - Lost connection to %s\n", id_, url_.host.c_str());
          closed_ = true;
          return false;
        case kWsText:
        case kWsBinary:
        case kWsContinuation: break;
        default:
          Network_Log("Socket(%d): Unknown WebSocket opcode %d (header is 0x%x, length is %d)\n",
                      id_, frame.opcode, frame.first, int32_t(available));
          closed_ = true;
          return false;
      }
      if (frame.opcode != kWsContinuation) {
        messageIsText_ = frame.opcode == kWsText;
        message_.clear();
      }
      if (frame.fin && frame.opcode != kWsContinuation) {
        *bytes = payload;
        *count = n;
        *text = messageIsText_;
        return true;
      }
      message_.insert(message_.end(), payload, payload + n);
      if (frame.fin) {
        handed_.swap(message_);
        message_.clear();
        *bytes = handed_.data();
        *count = int32_t(handed_.size());
        *text = messageIsText_;
        return true;
      }
    }
    return false;
  }

  void WaitForSocket(int32_t milliseconds) {
    if (os_ == host::kInvalidSocket) return;
    if (phase_ == Phase::Connect || (phase_ == Phase::Tls && wantWrite_)) {
      host::SocketWaitWritable(os_, milliseconds);
    } else {
      uint8_t ready = 0;
      host::SocketPollReadable(&os_, 1, &ready, milliseconds);
    }
  }

  void CloseHandles() {
    host::TlsClose(tls_);
    tls_ = nullptr;
    host::SocketClose(os_);
    os_ = host::kInvalidSocket;
  }

  const int32_t id_;
  const WebSocketUrl url_;
  host::SocketHandle os_ = host::kInvalidSocket;
  host::TlsSession* tls_ = nullptr;

  std::mutex stateLock_;
  Phase phase_ = Phase::Connect;
  bool connecting_ = false;
  bool connected_ = false;
  bool failed_ = false;
  bool wantWrite_ = false;
  std::string request_;
  size_t requestSent_ = 0;
  std::string expectedAccept_;

  std::recursive_mutex receiveLock_;
  std::vector<uint8_t> in_;
  size_t consumed_ = 0;
  std::vector<uint8_t> message_;
  std::vector<uint8_t> handed_;
  bool messageIsText_ = false;
  bool closed_ = false;
  std::vector<uint8_t> control_;  // frames the receive side answers with

  std::recursive_mutex sendLock_;
  std::vector<uint8_t> out_;
  size_t outSent_ = 0;
};

}  // namespace

WebSocketClient* WebSocketClient_Create(int32_t socketId, const WebSocketUrl& url,
                                        const char* subProtocol) {
  return new SocketWebSocketClient(socketId, url, subProtocol);
}
