/*
 * Runs one blocking libcurl transfer per call and passes the reply to the caller's sink as it
 * arrives. HttpInit loads the library's function table, and every later call goes through that
 * table, so it must have succeeded before HttpPerform. HttpPerform sets up a fresh handle, and
 * libcurl then calls back into OnHeaderLine, OnBody and OnProgress on the same thread. These share
 * a Transfer, which collects the header block and records whether the sink has had it or has
 * stopped the transfer.
 */
#include "host/HostHttp.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "host/CurlCalls.h"

namespace host {

namespace {

// The platform client's own defaults: 60 s to connect, and a reply that sends nothing for 30 s
// has failed.
constexpr long kConnectTimeoutSeconds = 60;
// Used with a limit of one byte per second, so it measures silence and not the total time: a slow
// but steady download may run longer.
constexpr long kStallSeconds = 30;
constexpr long kReadChunkBytes = 32768;

// Written once inside HttpInit and read without a lock afterwards, which is why initialisation has
// to come before the request threads.
bool g_CurlReady = false;
const CurlCalls* g_Curl = nullptr;  // set with g_CurlReady

// Lives on HttpPerform's stack and is handed to the callbacks by pointer; that works because the
// transfer ends before HttpPerform returns.
struct Transfer {
  const HttpResponseSink* sink = nullptr;
  CURL* easy = nullptr;
  std::string headerBlock;  // the header block of the reply being received
  bool headersDelivered = false;
  bool stoppedBySink = false;
};

// Called before each piece of body and once more after the transfer. The flag makes the sink see
// the headers only once, and always ahead of the body.
void DeliverHeaders(Transfer* transfer) {
  if (transfer->headersDelivered) return;
  transfer->headersDelivered = true;
  long status = 0;
  g_Curl->easyGetinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &status);
  curl_off_t length = -1;
  if (g_Curl->easyGetinfo(transfer->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK) {
    length = -1;
  }
  if (transfer->sink->onHeaders) {
    transfer->sink->onHeaders(transfer->sink->user, static_cast<int32_t>(status),
                              transfer->headerBlock.data(), transfer->headerBlock.size(),
                              static_cast<int64_t>(length));
  }
}

// Every reply (redirects and interim replies included) begins with its status line, so the block
// of the reply whose body arrives is the last one started.
size_t OnHeaderLine(char* bytes, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const size_t length = size * count;
  // After a 302 that leads to a 200, the second status line clears the first block, so the sink
  // gets the headers of the 200 alone.
  if (length >= 5 && std::memcmp(bytes, "HTTP/", 5) == 0) transfer->headerBlock.clear();
  transfer->headerBlock.append(bytes, length);
  return length;
}

size_t OnBody(char* bytes, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const size_t length = size * count;
  DeliverHeaders(transfer);
  if (length == 0 || !transfer->sink->onBody) return length;
  if (!transfer->sink->onBody(transfer->sink->user, bytes, length)) {
    transfer->stoppedBySink = true;
    return 0;  // the library ends the transfer with a write error
  }
  return length;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* transfer = static_cast<Transfer*>(user);
  if (transfer->sink->shouldStop && transfer->sink->shouldStop(transfer->sink->user)) {
    transfer->stoppedBySink = true;
    // A nonzero answer makes libcurl abort the transfer. This also works while no data arrives,
    // when OnBody would not be called.
    return 1;
  }
  return 0;
}

bool HasHeader(const char* headers, const char* name) {
  const size_t nameLength = std::strlen(name);
  for (const char* line = headers; line && *line;) {
    // The colon must follow directly, so "Content-Type-X: 1" does not match "Content-Type". A
    // match guarantees that nameLength bytes exist, so the index reaches the terminator at most.
    if (strncasecmp(line, name, nameLength) == 0 && line[nameLength] == ':') return true;
    const char* end = std::strpbrk(line, "\r\n");
    if (!end) break;
    line = end + std::strspn(end, "\r\n");
  }
  return false;
}

// One list entry per header line of the caller's text.
curl_slist* BuildHeaderList(const HttpRequestSpec& request) {
  curl_slist* list = nullptr;
  for (const char* line = request.headers; line && *line;) {
    const size_t length = std::strcspn(line, "\r\n");
    // libcurl copies the string into the list, so the temporary may go at the end of the
    // statement.
    if (length > 0) list = g_Curl->slistAppend(list, std::string(line, length).c_str());
    line += length;
    line += std::strspn(line, "\r\n");
  }
  // The platform client sends neither an Expect header nor a content type of its own.
  list = g_Curl->slistAppend(list, "Expect:");
  if (request.body && !HasHeader(request.headers, "Content-Type")) {
    // In libcurl a name with a colon and no value removes the header it would add itself. A
    // content type given by the caller is left alone.
    list = g_Curl->slistAppend(list, "Content-Type:");
  }
  return list;
}

void SetMethodAndBody(CURL* easy, const HttpRequestSpec& request) {
  const char* method = request.method ? request.method : "GET";
  if (std::strcmp(method, "HEAD") == 0) {
    // HEAD is handled first: a body in the request is then ignored, and libcurl does not wait for
    // one in the reply.
    g_Curl->easySetopt(easy, CURLOPT_NOBODY, 1L);
    return;
  }
  if (request.body) {
    // The size must be set before the copy. Without it libcurl would measure the body as text and
    // stop at the first zero byte.
    g_Curl->easySetopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                       static_cast<curl_off_t>(request.bodyLength < 0 ? 0 : request.bodyLength));
    g_Curl->easySetopt(easy, CURLOPT_COPYPOSTFIELDS, request.body);
    // Setting post fields already selects POST, so another verb, GET included, replaces only the
    // method's name and the body is still sent.
    if (std::strcmp(method, "POST") != 0) g_Curl->easySetopt(easy, CURLOPT_CUSTOMREQUEST, method);
    return;
  }
  if (std::strcmp(method, "GET") == 0) {
    g_Curl->easySetopt(easy, CURLOPT_HTTPGET, 1L);
  } else if (std::strcmp(method, "POST") == 0) {
    // An empty body of known size gives a POST with content length zero.
    g_Curl->easySetopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(0));
    g_Curl->easySetopt(easy, CURLOPT_COPYPOSTFIELDS, "");
  } else {
    g_Curl->easySetopt(easy, CURLOPT_CUSTOMREQUEST, method);
  }
}

void SetSafetyOptions(CURL* easy) {
  g_Curl->easySetopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  // The value 2 requires the certificate to match the host name.
  g_Curl->easySetopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  g_Curl->easySetopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  g_Curl->easySetopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  g_Curl->easySetopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  g_Curl->easySetopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(kHttpMaxRedirects));
  // Keeps libcurl from using signals for timeouts, which would be unsuitable with several request
  // threads.
  g_Curl->easySetopt(easy, CURLOPT_NOSIGNAL, 1L);
  g_Curl->easySetopt(easy, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
  g_Curl->easySetopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
  g_Curl->easySetopt(easy, CURLOPT_LOW_SPEED_TIME, kStallSeconds);
}

HttpStage StageOf(CURLcode code, const Transfer& transfer) {
  // Tested first, as these codes concern the URL itself, whatever has already been received.
  if (code == CURLE_URL_MALFORMAT || code == CURLE_UNSUPPORTED_PROTOCOL) return HttpStage::Connect;
  if (transfer.stoppedBySink || transfer.headersDelivered) return HttpStage::Read;
  return HttpStage::Send;
}

void Fail(HttpFailure* failure, HttpStage stage, const char* message) {
  if (!failure) return;
  failure->stage = stage;
  // Longer messages are cut to 255 characters and always terminated.
  std::snprintf(failure->message, sizeof failure->message, "%s", message ? message : "");
}

}  // namespace

bool HttpInit() {
  static std::once_flag once;
  // Concurrent callers wait for the first one, and later calls return the stored result, so a
  // failed start is not tried again.
  std::call_once(once, [] {
    g_Curl = LoadCurl();
    g_CurlReady = g_Curl != nullptr && g_Curl->globalInit(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  });
  return g_CurlReady;
}

bool HttpPerform(const HttpRequestSpec& request, const HttpResponseSink& sink,
                 HttpFailure* failure) {
  if (failure) *failure = HttpFailure{};
  if (!g_CurlReady || !request.url) {
    Fail(failure, HttpStage::Open, "the HTTP library is not started");
    return false;
  }
  Transfer transfer;
  transfer.sink = &sink;
  transfer.easy = g_Curl->easyInit();
  if (!transfer.easy) {
    Fail(failure, HttpStage::Open, "cannot create a request");
    return false;
  }
  CURL* easy = transfer.easy;
  // libcurl writes into this buffer during the transfer, so it has to outlive the handle's use.
  char errorText[CURL_ERROR_SIZE] = {};
  g_Curl->easySetopt(easy, CURLOPT_ERRORBUFFER, errorText);
  g_Curl->easySetopt(easy, CURLOPT_URL, request.url);
  if (request.userAgent) g_Curl->easySetopt(easy, CURLOPT_USERAGENT, request.userAgent);
  SetSafetyOptions(easy);
  SetMethodAndBody(easy, request);
  // libcurl keeps a pointer to this list and does not copy it, so it is freed only after the
  // transfer.
  curl_slist* headers = BuildHeaderList(request);
  g_Curl->easySetopt(easy, CURLOPT_HTTPHEADER, headers);
  g_Curl->easySetopt(easy, CURLOPT_BUFFERSIZE, kReadChunkBytes);
  g_Curl->easySetopt(easy, CURLOPT_HEADERFUNCTION, OnHeaderLine);
  g_Curl->easySetopt(easy, CURLOPT_HEADERDATA, &transfer);
  g_Curl->easySetopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
  g_Curl->easySetopt(easy, CURLOPT_WRITEDATA, &transfer);
  // Progress reporting is off by default; without this line OnProgress, and with it shouldStop,
  // would never be called.
  g_Curl->easySetopt(easy, CURLOPT_NOPROGRESS, 0L);
  g_Curl->easySetopt(easy, CURLOPT_XFERINFOFUNCTION, OnProgress);
  g_Curl->easySetopt(easy, CURLOPT_XFERINFODATA, &transfer);

  const CURLcode code = g_Curl->easyPerform(easy);
  // An HTTP error status such as 404 still counts as done, because only the transfer itself is
  // judged here.
  const bool done = code == CURLE_OK;
  if (!done)
    Fail(failure, StageOf(code, transfer), *errorText ? errorText : g_Curl->easyStrerror(code));
  // A reply without body bytes (or one that stopped before them) still reports its headers.
  if (!transfer.headerBlock.empty()) DeliverHeaders(&transfer);
  // Cleanup comes last, since DeliverHeaders still queries the handle for the status and length.
  g_Curl->slistFreeAll(headers);
  g_Curl->easyCleanup(easy);
  return done;
}

}  // namespace host
