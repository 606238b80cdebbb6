// The store's requests to the online board, on libcurl's multi interface: a request starts at
// once and its result comes from a later Pump, which never waits on the network (the store pumps
// once a frame). libcurl is opened with the first request, so a game with no service set never
// loads it. Every request is bounded: 4 s to connect, 8 s in all, at most kAnswerLimit bytes of
// answer, no redirects, only http and https, the server's certificate and name verified.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace store {

struct HttpResult {
  int64_t tag = 0;
  bool answered = false;  // an HTTP answer arrived whole (else no network, a timeout, an oversize answer)
  long status = 0;
  std::string body;
  std::string error;  // why it did not arrive
};

class HttpQueue {
 public:
  HttpQueue();
  ~HttpQueue();
  HttpQueue(const HttpQueue&) = delete;
  HttpQueue& operator=(const HttpQueue&) = delete;

  // False when libcurl cannot be opened (said once on the console by the caller).
  bool Available();
  // `token` goes as the bearer token when not empty; `body` as JSON when the method sends one.
  void Start(int64_t tag, const char* method, const std::string& url, const std::string& body,
             const std::string& token);
  // The requests that ended since the last call.
  std::vector<HttpResult> Pump();
  size_t Running() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace store
