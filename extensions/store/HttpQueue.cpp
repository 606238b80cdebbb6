#include "extensions/store/HttpQueue.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <list>

#include "extensions/store/BoardAnswers.h"

namespace store {
namespace {

constexpr long kConnectMs = 4000, kTotalMs = 8000;

// libcurl's calls, opened once (libcurl.so.4, its ABI number since 2006).
struct Curl {
  decltype(&::curl_global_init) globalInit;
  decltype(&::curl_multi_init) multiInit;
  decltype(&::curl_multi_add_handle) multiAdd;
  decltype(&::curl_multi_remove_handle) multiRemove;
  decltype(&::curl_multi_perform) multiPerform;
  decltype(&::curl_multi_info_read) multiInfoRead;
  decltype(&::curl_multi_cleanup) multiCleanup;
  decltype(&::curl_easy_init) easyInit;
  decltype(&::curl_easy_setopt) easySetopt;
  decltype(&::curl_easy_getinfo) easyGetinfo;
  decltype(&::curl_easy_strerror) easyStrerror;
  decltype(&::curl_easy_cleanup) easyCleanup;
  decltype(&::curl_slist_append) slistAppend;
  decltype(&::curl_slist_free_all) slistFreeAll;
};

template <typename T>
bool Find(void* library, T* call, const char* name) {
  *call = reinterpret_cast<T>(dlsym(library, name));
  return *call != nullptr;
}

const Curl* LoadCurl() {
  static const Curl* loaded = [] () -> const Curl* {
    void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return nullptr;
    static Curl c;
    const bool all = Find(library, &c.globalInit, "curl_global_init") && Find(library, &c.multiInit, "curl_multi_init") &&
                     Find(library, &c.multiAdd, "curl_multi_add_handle") &&
                     Find(library, &c.multiRemove, "curl_multi_remove_handle") &&
                     Find(library, &c.multiPerform, "curl_multi_perform") &&
                     Find(library, &c.multiInfoRead, "curl_multi_info_read") &&
                     Find(library, &c.multiCleanup, "curl_multi_cleanup") && Find(library, &c.easyInit, "curl_easy_init") &&
                     Find(library, &c.easySetopt, "curl_easy_setopt") &&
                     Find(library, &c.easyGetinfo, "curl_easy_getinfo") &&
                     Find(library, &c.easyStrerror, "curl_easy_strerror") &&
                     Find(library, &c.easyCleanup, "curl_easy_cleanup") &&
                     Find(library, &c.slistAppend, "curl_slist_append") &&
                     Find(library, &c.slistFreeAll, "curl_slist_free_all");
    if (!all || c.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) return nullptr;
    return &c;
  }();
  return loaded;
}

struct Transfer {
  int64_t tag = 0;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string body;     // sent
  std::string answer;   // received
  bool oversize = false;
};

size_t Receive(char* bytes, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  if (t->answer.size() + n > kAnswerLimit) {
    t->oversize = true;
    return 0;  // ends the transfer
  }
  t->answer.append(bytes, n);
  return n;
}

}  // namespace

struct HttpQueue::State {
  const Curl* curl = nullptr;
  CURLM* multi = nullptr;
  std::list<Transfer> transfers;

  void End(Transfer& t) {
    curl->multiRemove(multi, t.easy);
    curl->easyCleanup(t.easy);
    curl->slistFreeAll(t.headers);
  }
};

HttpQueue::HttpQueue() : state_(std::make_unique<State>()) {}

HttpQueue::~HttpQueue() {
  if (state_->multi == nullptr) return;
  for (Transfer& t : state_->transfers) state_->End(t);
  state_->curl->multiCleanup(state_->multi);
}

bool HttpQueue::Available() {
  if (state_->multi != nullptr) return true;
  state_->curl = LoadCurl();
  if (state_->curl != nullptr) state_->multi = state_->curl->multiInit();
  return state_->multi != nullptr;
}

void HttpQueue::Start(int64_t tag, const char* method, const std::string& url, const std::string& body,
                      const std::string& token) {
  const Curl& c = *state_->curl;
  Transfer& t = state_->transfers.emplace_back();
  t.tag = tag;
  t.body = body;
  t.easy = c.easyInit();
  t.headers = c.slistAppend(nullptr, "Content-Type: application/json");
  if (!token.empty()) t.headers = c.slistAppend(t.headers, ("Authorization: Bearer " + token).c_str());
  c.easySetopt(t.easy, CURLOPT_URL, url.c_str());
  c.easySetopt(t.easy, CURLOPT_CUSTOMREQUEST, method);
  if (std::string_view(method) != "GET") {
    c.easySetopt(t.easy, CURLOPT_POSTFIELDS, t.body.c_str());
    c.easySetopt(t.easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(t.body.size()));
  }
  c.easySetopt(t.easy, CURLOPT_HTTPHEADER, t.headers);
  c.easySetopt(t.easy, CURLOPT_WRITEFUNCTION, Receive);
  c.easySetopt(t.easy, CURLOPT_WRITEDATA, &t);
  c.easySetopt(t.easy, CURLOPT_PRIVATE, &t);
  c.easySetopt(t.easy, CURLOPT_CONNECTTIMEOUT_MS, kConnectMs);
  c.easySetopt(t.easy, CURLOPT_TIMEOUT_MS, kTotalMs);
  c.easySetopt(t.easy, CURLOPT_NOSIGNAL, 1L);
  c.easySetopt(t.easy, CURLOPT_FOLLOWLOCATION, 0L);
  c.easySetopt(t.easy, CURLOPT_PROTOCOLS_STR, "http,https");
  c.easySetopt(t.easy, CURLOPT_SSL_VERIFYPEER, 1L);
  c.easySetopt(t.easy, CURLOPT_SSL_VERIFYHOST, 2L);
  c.easySetopt(t.easy, CURLOPT_USERAGENT, "kvstore");
  c.multiAdd(state_->multi, t.easy);
}

std::vector<HttpResult> HttpQueue::Pump() {
  std::vector<HttpResult> done;
  if (state_->multi == nullptr || state_->transfers.empty()) return done;
  const Curl& c = *state_->curl;
  int running = 0;
  c.multiPerform(state_->multi, &running);
  int left = 0;
  while (CURLMsg* message = c.multiInfoRead(state_->multi, &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    Transfer* t = nullptr;
    c.easyGetinfo(message->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
    HttpResult r;
    r.tag = t->tag;
    if (message->data.result == CURLE_OK) {
      r.answered = true;
      c.easyGetinfo(t->easy, CURLINFO_RESPONSE_CODE, &r.status);
      r.body = std::move(t->answer);
    } else {
      r.error = t->oversize ? "the answer is too large" : c.easyStrerror(message->data.result);
    }
    done.push_back(std::move(r));
    state_->End(*t);
    state_->transfers.remove_if([&](const Transfer& x) { return &x == t; });
  }
  return done;
}

size_t HttpQueue::Running() const { return state_->transfers.size(); }

}  // namespace store
