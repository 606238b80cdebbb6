// The service's tests talk to a live kvboard over HTTP: a request with libcurl, its answer's
// status and JSON body (json-c), and a storage of each back end for the test.
#pragma once
#include <curl/curl.h>
#include <json-c/json.h>
#include <libpq-fe.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "tests/support/BoardServer.h"
#include "tests/support/TestFolder.h"

namespace board_test {

struct Answer {
  long status = 0;
  std::string body;
  std::string retryAfter;
  std::shared_ptr<json_object> json;
  // A member of the body (null when absent).
  json_object* operator[](const char* key) const {
    json_object* value = nullptr;
    return json && json_object_object_get_ex(json.get(), key, &value) ? value : nullptr;
  }
  int64_t Int(const char* key) const { return json_object_get_int64((*this)[key]); }
  std::string Text(const char* key) const {
    const char* text = json_object_get_string((*this)[key]);
    return text != nullptr ? text : "";
  }
  bool Truth(const char* key) const { return json_object_get_boolean((*this)[key]) != 0; }
};

inline size_t Collect(char* bytes, size_t size, size_t count, void* out) {
  static_cast<std::string*>(out)->append(bytes, size * count);
  return size * count;
}
inline size_t CollectHeader(char* bytes, size_t size, size_t count, void* out) {
  const std::string line(bytes, size * count);
  if (line.rfind("Retry-After:", 0) == 0) *static_cast<std::string*>(out) = line.substr(12, line.find('\r') - 12);
  return size * count;
}

// One request; `token` is sent as the bearer token when not empty.
inline Answer Call(const std::string& base, const char* method, const std::string& path, const std::string& body = {},
                   const std::string& token = {}) {
  Answer answer;
  CURL* curl = curl_easy_init();
  const std::string url = base + path;
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, 10000L);
  curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
  const std::string authorization = "Authorization: Bearer " + token;
  if (!token.empty()) headers = curl_slist_append(headers, authorization.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  if (!body.empty() || std::string_view(method) != "GET") {
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
  }
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer.body);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, CollectHeader);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &answer.retryAfter);
  if (curl_easy_perform(curl) == CURLE_OK) curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &answer.status);
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  answer.json.reset(json_tokener_parse(answer.body.c_str()), json_object_put);
  return answer;
}

// The board's storage for one test: a SQLite file in the test's folder, or a database of its own
// on the PostgreSQL cluster that KV_POSTGRES_URL names (dropped after the test).
class Storage {
 public:
  Storage(const std::string& kind, const std::filesystem::path& folder) {
    if (kind == "sqlite") {
      database_ = (folder / "board.sqlite").string();
      return;
    }
    const char* cluster = std::getenv("KV_POSTGRES_URL");
    if (cluster == nullptr || *cluster == '\0') return;
    cluster_ = cluster;
    name_ = "kv_board_" + std::to_string(getpid()) + "_" + std::to_string(std::random_device()() % 1000000);
    if (!Admin("CREATE DATABASE " + name_)) return;
    database_ = cluster_ + (cluster_.find('?') == std::string::npos ? "?" : "&") + "dbname=" + name_;
  }
  ~Storage() {
    if (!name_.empty() && !database_.empty()) Admin("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
  }
  // Empty when the back end is not at hand.
  const std::string& Database() const { return database_; }

 private:
  bool Admin(const std::string& statement) {
    PGconn* c = PQconnectdb(cluster_.c_str());
    bool ok = PQstatus(c) == CONNECTION_OK;
    if (ok) {
      PGresult* r = PQexec(c, statement.c_str());
      ok = PQresultStatus(r) == PGRES_COMMAND_OK;
      if (!ok) ADD_FAILURE() << statement << ": " << PQresultErrorMessage(r);
      PQclear(r);
    } else {
      ADD_FAILURE() << "cannot reach the PostgreSQL cluster: " << PQerrorMessage(c);
    }
    PQfinish(c);
    return ok;
  }
  std::string cluster_, name_, database_;
};

// A test on each back end: a folder of its own, the storage and a running service.
class OnEachStorage : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    folder_ = test_folder::Fresh("kv_board");
    test_board::GiveToServiceUser(folder_);
    storage_ = std::make_unique<Storage>(GetParam(), folder_);
    if (storage_->Database().empty()) GTEST_SKIP() << "KV_POSTGRES_URL names no PostgreSQL cluster (scripts/test starts one)";
  }
  void TearDown() override {
    const bool keep = HasFailure();
    if (keep && server_) std::cerr << "the service's log:\n" << server_->Log();
    server_.reset();
    storage_.reset();
    if (!keep) std::filesystem::remove_all(folder_);
  }
  // Starts (or starts again) the service on the test's storage.
  void Start(const std::vector<std::string>& options = {"--rate-address", "0", "--rate-token", "0"}) {
    server_.reset();
    server_ = std::make_unique<test_board::BoardServer>(folder_, storage_->Database(), options);
    ASSERT_TRUE(server_->Running()) << server_->Log();
  }
  Answer Get(const std::string& path, const std::string& token = {}) const {
    return Call(server_->Url(), "GET", path, {}, token);
  }
  Answer Send(const char* method, const std::string& path, const std::string& body, const std::string& token = {}) const {
    return Call(server_->Url(), method, path, body, token);
  }
  struct Registered {
    std::string token, code;
  };
  Registered Register(const std::string& name) const {
    const Answer a = Send("POST", "/v1/players", "{\"name\":\"" + name + "\"}");
    EXPECT_EQ(a.status, 201) << a.body;
    return {a.Text("token"), a.Text("friend_code")};
  }
  Answer Post(const std::string& token, int64_t score, const std::string& board = "B") const {
    return Send("POST", "/v1/boards/" + board + "/scores", "{\"score\":" + std::to_string(score) + "}", token);
  }

  std::filesystem::path folder_;
  std::unique_ptr<Storage> storage_;
  std::unique_ptr<test_board::BoardServer> server_;
};

// The rows of an answer as "rank name score" lines.
inline std::string RowsText(const Answer& a) {
  std::string out;
  json_object* rows = a["rows"];
  for (size_t i = 0; rows != nullptr && i < json_object_array_length(rows); ++i) {
    json_object* row = json_object_array_get_idx(rows, i);
    json_object *rank, *name, *score;
    json_object_object_get_ex(row, "rank", &rank);
    json_object_object_get_ex(row, "name", &name);
    json_object_object_get_ex(row, "score", &score);
    out += std::to_string(json_object_get_int64(rank)) + " " + json_object_get_string(name) + " " +
           std::to_string(json_object_get_int64(score)) + "\n";
  }
  return out;
}

}  // namespace board_test
