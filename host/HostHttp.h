// HTTP requests of the host system (libcurl), for the runtime's request threads. One call runs one
// transfer to its end on the calling thread.
//
// What every transfer keeps, whatever the caller asks: the server's certificate and host name are
// verified for https, only http and https are spoken (also after a redirect), at most
// kHttpMaxRedirects redirects are followed, no cookies are stored or sent unless the caller's own
// headers carry them, and the transfer can be stopped from outside through the sink.
#pragma once
#include <cstddef>
#include <cstdint>

namespace host {

constexpr int32_t kHttpMaxRedirects = 10;

// Starts the HTTP library once; call it on the main thread before the first request thread.
// False when the library cannot start (no request can then be made).
bool HttpInit();

// Where a failed transfer stopped.
enum class HttpStage {
  None,     // it did not fail
  Connect,  // the URL could not be used (malformed, or a scheme other than http and https)
  Open,     // the request could not be set up
  Send,     // no response arrived: the connection, TLS or the request failed
  Read,     // the response stopped arriving (also when the sink stopped it)
};

struct HttpRequestSpec {
  const char* url = nullptr;
  const char* method = "GET";     // "GET", "POST", "HEAD", or any other verb
  const char* headers = nullptr;  // "Name: value" lines separated by CR LF, or null
  const void* body = nullptr;     // sent when not null (copied before the transfer starts)
  int64_t bodyLength = 0;
  const char* userAgent = nullptr;
};

// Called on the calling thread while the transfer runs.
struct HttpResponseSink {
  void* user = nullptr;
  // Once, before the first body bytes (or at the end when the reply has no body): the final
  // reply's status, its raw header block (status line first, lines ending in CR LF) and its
  // content length (-1 when unknown).
  void (*onHeaders)(void* user, int32_t status, const char* headers, size_t length,
                    int64_t contentLength) = nullptr;
  // A piece of the body; false stops the transfer (stage Read).
  bool (*onBody)(void* user, const void* bytes, size_t count) = nullptr;
  // Asked at least once a second; true stops the transfer.
  bool (*shouldStop)(void* user) = nullptr;
};

struct HttpFailure {
  HttpStage stage = HttpStage::None;
  char message[256] = {};  // the library's own description
};

// Runs the request. True when the whole reply arrived (whatever its status); otherwise false with
// the stage and the reason in `failure`.
bool HttpPerform(const HttpRequestSpec& request, const HttpResponseSink& sink,
                 HttpFailure* failure);

}  // namespace host
