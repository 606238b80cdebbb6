// HTTP requests against a server on 127.0.0.1 that the test itself runs; no test needs the network.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "runtime/Files/Buffer/Buffer_Manager.h"
#include "runtime/Files/Buffer/IBuffer.h"
#include "runtime/Files/IO/AsyncTestSupport.h"
#include "runtime/Files/IO/HttpRequest.h"
#include "runtime/Files/IO/LoadSaveDirectories.h"
#include "support/FreshProcess.h"
#include "support/LoadedLibraries.h"
#include "support/LocalHttpServer.h"

namespace {

using async_test::AsyncTest;
using test_http::LocalHttpServer;
using test_http::Request;
using test_http::Response;
using value_test::Number;
using value_test::String;
using value_test::Value;

// Answers every path with a description of the request it got.
Response Echo(const Request& request, LocalHttpServer&) {
  Response response;
  // Names are looked up in lower case although the tests send "X-Test" and "Cookie". An absent
  // header reads as "-", so an expected text can also prove that something was not sent.
  auto header = [&](const char* name) {
    auto found = request.headers.find(name);
    return found == request.headers.end() ? std::string("-") : found->second;
  };
  response.body = request.method + " " + request.path + " type=" + header("content-type") +
                  " test=" + header("x-test") + " cookie=" + header("cookie") +
                  " body=" + request.body;
  response.headers.push_back({"X-Reply", "yes"});
  // Only status, reason and body change here; the X-Reply header pushed above stays on the 404 as
  // well.
  if (request.path == "/missing") {
    response.status = 404;
    response.reason = "Not Found";
    response.body = "nothing here";
  }
  return response;
}

// Adds the two steps the tests share: Get starts a request and returns its id, and AwaitFinal runs
// passes until that id has its final event. Nothing is delivered between passes, so a test can
// look at a running request before it awaits it.
class HttpTest : public AsyncTest {
 protected:
  void SetUp() override {
    AsyncTest::SetUp();
    // A proxy setting of the machine must not catch the loopback server's requests.
    setenv("no_proxy", "127.0.0.1", 1);
    // libcurl knows both spellings of the variable, so both are set. The last argument overwrites
    // a value the machine already has, and the setting stays in the process after the test.
    setenv("NO_PROXY", "127.0.0.1", 1);
  }
  // A URL that is refused outright gives -1. A request that was accepted but fails later still
  // gets an id of 0 or more, and its failure shows only in the final event.
  int32_t Get(const std::string& url) {
    return int32_t(AsNumber(Call("http_get", {String(url.c_str())})));
  }
  // A timeout is recorded as a non-fatal failure, so the caller carries on and must still get an
  // event it can refer to.
  const async_test::Delivered& AwaitFinal(int32_t id) {
    EXPECT_TRUE(PassUntil([&] { return HasFinal(id); })) << "no answer for request " << id;
    // Static because the function returns a reference; a local empty event would be gone by the
    // time the caller reads it.
    static const async_test::Delivered kNone{};
    const async_test::Delivered* event = FinalOf(id);
    return event ? *event : kNone;
  }
};

TEST_F(HttpTest, GetDeliversTheReplyWithStatusAndHeaders) {
  LocalHttpServer server(Echo);
  const int32_t id = Get(server.Url("/hello?x=1"));
  ASSERT_GE(id, 0);
  const auto& event = AwaitFinal(id);
  EXPECT_EQ(event.number, 62);
  // The query string is part of the path the server sees, and a plain GET carries no content type,
  // cookie or body of its own.
  EXPECT_EQ(event.map.at("result").text, "GET /hello?x=1 type=- test=- cookie=- body=");
  EXPECT_EQ(event.map.at("url").text, server.Url("/hello?x=1"));
  EXPECT_EQ(event.map.at("http_status").number, 200);
  EXPECT_EQ(event.map.at("status").number, 0);
  EXPECT_EQ(event.headers.at("X-Reply").text, "yes");
  EXPECT_EQ(event.headers.count("HTTP/1.1 200 OK"), 0u);  // the status line is no header
  // The reply's maps are gone once the event is over.
  EXPECT_EQ(DS_FindMap(event.mapId), nullptr);
  // The headers live in a map of their own, whose id is stored in the event's map as
  // "response_headers". Both ids have to be checked, as freeing one map says nothing about the
  // other.
  EXPECT_EQ(DS_FindMap(int32_t(event.map.at("response_headers").number)), nullptr);
}

// A process that sends no request never loads the HTTP library; the first request does.
TEST_F(HttpTest, TheLibraryIsLoadedWithTheFirstRequestNotAtTheStart) {
  using test_support::Fails;
  // A library stays loaded once any earlier test has made a request, so the first check below can
  // only hold in a process that has run nothing else.
  test_support::ExpectInAFreshProcess([&] {
    if (test_support::LibraryLoaded("libcurl.so")) return Fails("loaded before any request");
    LocalHttpServer server(Echo);
    const int32_t id = Get(server.Url("/"));
    if (id < 0) return Fails("the request did not start");
    if (!PassUntil([&] { return HasFinal(id); })) return Fails("no answer");
    if (FinalOf(id)->map.at("http_status").number != 200) return Fails("not status 200");
    // The right side runs only when the library is still absent, so the message is produced just
    // for that case.
    return test_support::LibraryLoaded("libcurl.so") || Fails("not loaded after the request");
  });
}

TEST_F(HttpTest, PostStringSendsAFormBody) {
  LocalHttpServer server(Echo);
  const int32_t id = int32_t(
      AsNumber(Call("http_post_string", {String(server.Url("/form").c_str()), String("a=1&b=2")})));
  // The call passes no headers, so the form content type seen here is the one the request adds by
  // itself.
  EXPECT_EQ(AwaitFinal(id).map.at("result").text,
            "POST /form type=application/x-www-form-urlencoded test=- cookie=- body=a=1&b=2");
}

TEST_F(HttpTest, RequestSendsItsMethodHeadersAndBody) {
  LocalHttpServer server(Echo);
  // The arguments are a count of four followed by key, number, text. A null text makes the entry a
  // number: Content-Length is stored as 4.0, while the three others are strings and their 0.0 is
  // unused.
  Value headers = Number(DS_CreateMapFromPairs(4, "X-Test", 0.0, "abc", "Content-Type", 0.0,
                                               "text/plain", "Content-Length", 4.0, nullptr,
                                               "Cookie", 0.0, "session=1"));
  const int32_t id =
      int32_t(AsNumber(Call("http_request", {String(server.Url("/put").c_str()), String("PUT"),
                                             headers, String("payload-longer")})));
  // Content-Length 4 cuts the body to its first four bytes; the only cookie is the script's.
  EXPECT_EQ(AwaitFinal(id).map.at("result").text,
            "PUT /put type=text/plain test=abc cookie=session=1 body=payl");
}

TEST_F(HttpTest, RequestIntoAnEmptyBufferFillsTheBuffer) {
  Buffer_InitLocks();
  LocalHttpServer server(Echo);
  // Every argument is 1 and the reply has 35 bytes, so it fits only because the buffer grows while
  // it is being filled.
  const int32_t buffer = Buffer_Create(1, 1, 1);  // grow
  const int32_t id =
      int32_t(AsNumber(Call("http_request", {String(server.Url("/b").c_str()), String("GET"),
                                             Number(-1), Number(buffer)})));
  // The running request holds one reference to the buffer. It is given back by the time the final
  // event has been delivered, which the zero count further down confirms.
  EXPECT_EQ(Buffer_Get(buffer)->AsyncRefCount(), 1);
  const auto& event = AwaitFinal(id);
  const std::string expected = "GET /b type=- test=- cookie=- body=";
  // With a target buffer, "result" is the number of bytes written and not the text.
  EXPECT_EQ(event.map.at("result").number, double(expected.size()));
  EXPECT_EQ(event.map.at("sizeDownloaded").number, double(expected.size()));
  // Looked up again after the passes and checked before use, as the lines below read through the
  // pointer.
  IBuffer* target = Buffer_Get(buffer);
  ASSERT_NE(target, nullptr);
  // The bytes carry no terminator, so the length is given explicitly; the reply starts at offset
  // 0.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(target->Data()), expected.size()), expected);
  EXPECT_EQ(target->AsyncRefCount(), 0);
  Buffer_Delete(buffer);
}

TEST_F(HttpTest, GetFileWritesTheReplyIntoTheSaveArea) {
  // mkdtemp writes the chosen name over the X characters, so this has to be a writable array and
  // not a pointer to a literal.
  char folder[] = "/tmp/kv-http-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  // The override is process-wide. It is taken back with nullptr at the end, before the folder is
  // removed, so that later tests do not resolve into a deleted folder.
  LoadSave_OverrideSaveArea(folder);
  LocalHttpServer server(Echo);
  const int32_t id = int32_t(
      AsNumber(Call("http_get_file", {String(server.Url("/f").c_str()), String("sub/reply.txt")})));
  const auto& event = AwaitFinal(id);
  EXPECT_EQ(event.map.at("status").number, 0);
  const std::string path = std::string(folder) + "/sub/reply.txt";
  // The event reports the full path, not the relative name the call was given. The "sub" folder
  // did not exist before; the request creates it.
  EXPECT_EQ(event.map.at("result").text, path);
  FILE* file = std::fopen(path.c_str(), "rb");
  ASSERT_NE(file, nullptr);
  // Zero-filled and read to at most 127 bytes, so the text is terminated whatever the file holds.
  char text[128] = {};
  std::fread(text, 1, sizeof text - 1, file);
  std::fclose(file);
  EXPECT_STREQ(text, "GET /f type=- test=- cookie=- body=");
  LoadSave_OverrideSaveArea(nullptr);
  // A folder can be removed only when it is empty, hence the order: file, "sub", then the
  // temporary folder.
  std::remove(path.c_str());
  std::remove((std::string(folder) + "/sub").c_str());
  std::remove(folder);
}

TEST_F(HttpTest, NotFoundStillDeliversTheBodyWithItsStatus) {
  LocalHttpServer server(Echo);
  const auto& event = AwaitFinal(Get(server.Url("/missing")));
  // The two codes answer different questions: "status" 0 says that the exchange completed,
  // "http_status" says what the server thought of it.
  EXPECT_EQ(event.map.at("http_status").number, 404);
  EXPECT_EQ(event.map.at("status").number, 0);
  EXPECT_EQ(event.map.at("result").text, "nothing here");
}

TEST_F(HttpTest, FailedConnectionsCompleteWithStatusMinusOne) {
  const std::string refused =
      "http://127.0.0.1:" + std::to_string(LocalHttpServer::FreePort()) + "/";
  LocalHttpServer plain(Echo);
  // https to a port that speaks no TLS: the handshake fails, nothing is accepted unverified.
  const std::string notTls = plain.Url("/", "https");
  for (const std::string& url : {refused, notTls}) {
    // Cleared for each URL, otherwise the line logged for the refused port would satisfy the check
    // for the failed handshake.
    debug.lines.clear();
    const auto& event = AwaitFinal(Get(url));
    EXPECT_EQ(event.map.at("status").number, -1) << url;
    EXPECT_EQ(event.map.at("result").text, "") << url;
    bool logged = false;
    // rfind with position 0 can match only at the start of the line, so this is a prefix test; the
    // rest of the line is free.
    for (const std::string& line : debug.lines)
      logged |= line.rfind("HttpError:HttpSendRequest", 0) == 0;
    EXPECT_TRUE(logged) << url;
  }
}

// Where the platform call would make no entry, or an entry that never answers, the request still
// completes, as failed.
TEST_F(HttpTest, ARequestThatCannotStartCompletesAsFailed) {
  const HttpHostCalls working = g_HttpHostCalls;
  // One table fails when the session is opened, the other when the thread is started. The second
  // never runs the function it is handed, so no worker exists that could complete the request.
  const HttpHostCalls broken[] = {
      {[] { return false; }, working.startThread},
      {working.openSession,
       [](void* (*)(void*), void*, uint64_t*, int* error) {
         *error = 11;
         return false;
       }},
  };
  LocalHttpServer server(Echo);
  for (const HttpHostCalls& calls : broken) {
    g_HttpHostCalls = calls;
    const int32_t id = Get(server.Url("/never"));
    // Put back before the first ASSERT, since a fatal failure leaves the test at once and would
    // leave the broken calls in place for the tests that follow.
    g_HttpHostCalls = working;
    ASSERT_GE(id, 0);
    // Checked before any pass: a failed start must not occupy one of the running slots.
    EXPECT_EQ(Http_RunningThreadCount(), 0);
    const auto& event = AwaitFinal(id);
    EXPECT_EQ(event.map.at("status").number, -1);
  }
  EXPECT_TRUE(server.Seen().empty());
}

TEST_F(HttpTest, RedirectsAreFollowedButNotForEver) {
  LocalHttpServer server([](const Request& request, LocalHttpServer& self) {
    Response response;
    response.status = 302;
    response.reason = "Found";
    // "/start" leads to "/end", which returns without a Location; every other path leads to
    // "/loop", so "/loop" points at itself.
    const std::string next = request.path == "/start" ? "/end" : "/loop";
    if (request.path == "/end") {
      response.status = 200;
      response.body = "arrived";
      return response;
    }
    response.headers.push_back({"Location", self.Url(next)});
    return response;
  });
  EXPECT_EQ(AwaitFinal(Get(server.Url("/start"))).map.at("result").text, "arrived");
  const auto& looping = AwaitFinal(Get(server.Url("/loop")));
  EXPECT_EQ(looping.map.at("status").number, -1);
  // The first chain costs two requests, "/start" and "/end". The loop may add its first request
  // and ten followed redirects, 11 in all, before it is given up.
  EXPECT_LE(server.Seen().size(), 2u + 11u);
}

TEST_F(HttpTest, OnlyExactHttpSchemesAreRequested) {
  for (const char* url : {"ftp://127.0.0.1/", "HTTP://127.0.0.1/", "file:///etc/passwd", ""}) {
    EXPECT_EQ(AsNumber(Call("http_get", {String(url)})), -1) << url;
  }
  Pass();
  EXPECT_TRUE(delivered.empty());
  EXPECT_EQ(AsyncList_Head(), nullptr);
}

TEST_F(HttpTest, ASlowReplyReportsProgressEveryPassUntilItEnds) {
  LocalHttpServer server([](const Request&, LocalHttpServer&) {
    Response response;
    response.body = std::string(1000, 'a') + std::string(1000, 'b');
    // The server sends the 1000 'a' bytes and then stalls until the gate opens, which pins the
    // download at a known size.
    response.holdAfter = 1000;
    return response;
  });
  const int32_t id = Get(server.Url("/slow"));
  auto progress = [&] {
    for (const auto& event : delivered) {
      // Reports with fewer bytes may come first, so the wait is for the one that has seen the
      // whole first half.
      if (event.map.at("status").number == 1 && event.map.at("sizeDownloaded").number == 1000) {
        return true;
      }
    }
    return false;
  };
  ASSERT_TRUE(PassUntil(progress));
  // This refers into the delivered list, so it is read before the passes below append to that
  // list.
  const auto& report = delivered.back();
  // The announced length of the whole reply, known while only 1000 bytes have arrived.
  EXPECT_EQ(report.map.at("contentLength").number, 2000);
  EXPECT_EQ(report.map.at("url").text, server.Url("/slow"));
  EXPECT_EQ(report.map.at("id").number, id);
  const size_t reports = delivered.size();
  Pass();
  Pass();
  // No new byte arrives between these passes, so the reports come from the pass itself and not
  // from received data.
  EXPECT_EQ(delivered.size(), reports + 2);  // one progress event per pass
  server.OpenGate();
  const auto& done = AwaitFinal(id);
  EXPECT_EQ(done.map.at("status").number, 0);
  EXPECT_EQ(done.map.at("result").text.size(), 2000u);
}

TEST_F(HttpTest, AtMostEightRunAndTheOldestWaitingStartsFirst) {
  LocalHttpServer server([](const Request& request, LocalHttpServer& self) {
    self.WaitAtGate();
    Response response;
    response.body = request.path;
    return response;
  });
  std::vector<int32_t> ids;
  for (int i = 0; i < 10; ++i) ids.push_back(Get(server.Url("/hold/" + std::to_string(i))));
  // Waits until eight handlers stand at the gate; without it the counts below would race with the
  // worker threads.
  ASSERT_TRUE(server.WaitForWaiting(8));
  EXPECT_EQ(Http_RunningThreadCount(), 8);
  EXPECT_EQ(AsyncList_StateOf(ids[8]), ASYNC_STATE_WAIT_GET);
  EXPECT_EQ(AsyncList_StateOf(ids[9]), ASYNC_STATE_WAIT_GET);
  EXPECT_EQ(server.Seen().size(), 8u);

  // One reply ends and frees one slot. The waiting request starts during a pass, so the test has
  // to keep passing and cannot just sleep.
  server.Release(1);
  ASSERT_TRUE(PassUntil([&] { return server.Seen().size() == 9; }));
  // Index 8 is the ninth arrival. The order of the first eight is not checked, because their
  // threads reach the server in any order.
  EXPECT_EQ(server.Seen()[8].path, "/hold/8");
  EXPECT_EQ(AsyncList_StateOf(ids[9]), ASYNC_STATE_WAIT_GET);

  server.OpenGate();
  ASSERT_TRUE(PassUntil([&] {
    for (int32_t id : ids) {
      if (!HasFinal(id)) return false;
    }
    return true;
  }));
  for (int i = 0; i < 10; ++i) {
    // Replies may finish in any order once the gate is open; each id must still get the text of
    // its own path.
    EXPECT_EQ(FinalOf(ids[size_t(i)])->map.at("result").text, "/hold/" + std::to_string(i));
  }
  EXPECT_EQ(Http_RunningThreadCount(), 0);
}

TEST_F(HttpTest, ShutdownStopsRunningRequestsAndFreesTheList) {
  LocalHttpServer server([](const Request&, LocalHttpServer&) {
    Response response;
    response.body = std::string(100, 'x');
    response.holdAfter = 10;  // the reply stalls until the gate opens
    return response;
  });
  const int32_t id = Get(server.Url("/stall"));
  ASSERT_TRUE(server.WaitForWaiting(1));
  EXPECT_EQ(Http_RunningThreadCount(), 1);
  // The gate is still closed and 90 of the 100 bytes are outstanding, so the worker has to be
  // stopped in the middle of its transfer.
  AsyncList_Shutdown();  // returns without the server's help
  EXPECT_EQ(Http_RunningThreadCount(), 0);
  // -1 is the answer for an id that is no longer in the list.
  EXPECT_EQ(AsyncList_StateOf(id), -1);
  EXPECT_EQ(AsyncList_Head(), nullptr);
}

}  // namespace
