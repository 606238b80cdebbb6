/*
 * Receives HTTP requests through libmicrohttpd, turns each into a Request for the BoardService and
 * sends its Response back as JSON. The library calls OnRequest several times per request, and an
 * Exchange kept in the library's context pointer carries the collected parts from call to call.
 * Answer queues the reply, and OnCompleted logs the line and frees the Exchange. The callbacks run
 * on the pool's threads and share the one service, which has to outlive the HttpFront.
 */
#include "server/HttpFront.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <string>

#include "server/BoardService.h"

namespace board {
namespace {

// Several pool threads can finish requests at once; holding this around the write keeps their log
// lines whole.
std::mutex g_LogLock;

struct Exchange {
  Request request;
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  // Stays 0 until Answer has built a response, so a 0 in the log means the request ended without
  // one.
  int status = 0;
};

std::string Header(MHD_Connection* connection, const char* name) {
  const char* value = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, name);
  return value != nullptr ? value : "";
}

std::string PeerAddress(MHD_Connection* connection) {
  const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
  if (info == nullptr || info->client_addr == nullptr) return "?";
  char text[INET6_ADDRSTRLEN] = "?";
  const sockaddr* address = info->client_addr;
  if (address->sa_family == AF_INET) {
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, text, sizeof text);
  } else if (address->sa_family == AF_INET6) {
    inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr, text, sizeof text);
  }
  return text;
}

// Takes one query argument per call, and MHD_YES asks for the next. A repeated key keeps its last
// value, but once 16 keys are held everything further is passed over, even a new value for a known
// key.
MHD_Result AddQuery(void* cls, MHD_ValueKind, const char* key, const char* value) {
  auto* query = static_cast<std::map<std::string, std::string>*>(cls);
  if (key != nullptr && query->size() < 16) (*query)[key] = value != nullptr ? value : "";
  return MHD_YES;
}

MHD_Result Answer(MHD_Connection* connection, Exchange& exchange, const Response& answer) {
  // The body is copied because the Response is a temporary in OnRequest and is gone before the
  // library sends it.
  MHD_Response* response =
      MHD_create_response_from_buffer(answer.body.size(), const_cast<char*>(answer.body.data()), MHD_RESPMEM_MUST_COPY);
  if (response == nullptr) return MHD_NO;
  MHD_add_response_header(response, "Content-Type", "application/json");
  MHD_add_response_header(response, "Cache-Control", "no-store");
  if (answer.retryAfter > 0) MHD_add_response_header(response, "Retry-After", std::to_string(answer.retryAfter).c_str());
  exchange.status = answer.status;
  const MHD_Result queued = MHD_queue_response(connection, static_cast<unsigned>(answer.status), response);
  MHD_destroy_response(response);
  return queued;
}

MHD_Result OnRequest(void* cls, MHD_Connection* connection, const char* url, const char* method, const char*,
                     const char* upload, size_t* uploadSize, void** context) {
  auto& service = *static_cast<BoardService*>(cls);
  auto* exchange = static_cast<Exchange*>(*context);
  if (exchange == nullptr) {
    exchange = new Exchange;
    *context = exchange;
    Request& r = exchange->request;
    r.method = method;
    r.path = url;
    r.address = PeerAddress(connection);
    r.authorization = Header(connection, MHD_HTTP_HEADER_AUTHORIZATION);
    MHD_get_connection_values(connection, MHD_GET_ARGUMENT_KIND, AddQuery, &r.query);
    // A body announced over the limit is refused before it is read.
    const std::string length = Header(connection, MHD_HTTP_HEADER_CONTENT_LENGTH);
    uint64_t announced = 0;
    const auto [end, error] = std::from_chars(length.data(), length.data() + length.size(), announced);
    // A missing, unreadable or overflowing length is not refused here; the count of the bytes that
    // arrive catches those bodies below.
    if (error == std::errc() && end != length.data() && announced > service.limits().bodyBytes) {
      r.bodyTooLarge = true;
      return Answer(connection, *exchange, service.Handle(r));
    }
    return MHD_YES;
  }
  Request& r = exchange->request;
  // The body comes in pieces, and a size set to zero tells the library that the piece was used up.
  // A piece that would pass the limit is dropped, but the request is still read to its end and
  // then answered.
  if (*uploadSize > 0) {
    if (r.body.size() + *uploadSize > service.limits().bodyBytes) {
      r.bodyTooLarge = true;
    } else {
      r.body.append(upload, *uploadSize);
    }
    *uploadSize = 0;
    return MHD_YES;
  }
  if (exchange->status != 0) return MHD_YES;
  return Answer(connection, *exchange, service.Handle(r));
}

// One line per request: when, who, what, the answer's status and how long it took.
void OnCompleted(void*, MHD_Connection*, void** context, MHD_RequestTerminationCode) {
  auto* exchange = static_cast<Exchange*>(*context);
  if (exchange == nullptr) return;
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - exchange->start).count();
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char when[32];
  std::strftime(when, sizeof when, "%Y-%m-%dT%H:%M:%SZ", &utc);
  {
    std::lock_guard lock(g_LogLock);
    std::fprintf(stderr, "%s %s \"%s %s\" %d %.2fms\n", when, exchange->request.address.c_str(),
                 exchange->request.method.c_str(), exchange->request.path.c_str(), exchange->status, ms);
  }
  delete exchange;
  *context = nullptr;
}

}  // namespace

struct HttpFront::Daemon {
  MHD_Daemon* daemon = nullptr;
};

HttpFront::HttpFront(BoardService& service, const FrontOptions& options) : daemon_(std::make_unique<Daemon>()) {
  // The port goes unused since a listening socket is supplied. The options are variadic, so each
  // value needs the exact type the library reads, hence the size_t, and MHD_OPTION_END must close
  // the list. A failed start leaves the pointer null, which Running reports.
  daemon_->daemon = MHD_start_daemon(
      MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_ERROR_LOG | MHD_USE_EPOLL, 0, nullptr, nullptr, OnRequest, &service,
      MHD_OPTION_LISTEN_SOCKET, options.listenSocket, MHD_OPTION_THREAD_POOL_SIZE, options.threads,
      MHD_OPTION_CONNECTION_TIMEOUT, options.timeoutSeconds, MHD_OPTION_CONNECTION_LIMIT, options.connections,
      MHD_OPTION_PER_IP_CONNECTION_LIMIT, options.connectionsPerAddress, MHD_OPTION_CONNECTION_MEMORY_LIMIT,
      size_t(32 * 1024), MHD_OPTION_NOTIFY_COMPLETED, OnCompleted, nullptr, MHD_OPTION_END);
}

HttpFront::~HttpFront() {
  // Stopping waits for the pool's threads, so no callback uses the service afterwards.
  if (daemon_->daemon != nullptr) MHD_stop_daemon(daemon_->daemon);
}

bool HttpFront::Running() const { return daemon_->daemon != nullptr; }

}  // namespace board
