// The service on HTTP/1.1 through libmicrohttpd: a pool of threads on one listening socket made
// before (so privileges can go before the storage opens); a request's body is collected up to the
// limit, the service answers it, and one line per request goes to the log (never the token).
// Connections idle for the timeout are closed, so a slow client holds nothing for long.
#pragma once
#include <memory>

namespace board {

class BoardService;

struct FrontOptions {
  int listenSocket = -1;
  unsigned threads = 2;
  unsigned timeoutSeconds = 10;
  unsigned connections = 512;
  unsigned connectionsPerAddress = 128;
};

class HttpFront {
 public:
  HttpFront(BoardService& service, const FrontOptions& options);
  ~HttpFront();
  bool Running() const;

 private:
  struct Daemon;
  std::unique_ptr<Daemon> daemon_;
};

}  // namespace board
