// The service's tests on each storage: a SQLite file in the test's folder or a PostgreSQL
// database of the test's own, and a live kvboard on it.
#pragma once
#include <libpq-fe.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "tests/support/BoardHttp.h"
#include "tests/support/BoardServer.h"
#include "tests/support/TestFolder.h"

namespace board_test {

using test_board::Answer;
using test_board::Call;
using test_board::RowsText;

// The board's storage for one test: a SQLite file in the test's folder, or a database of its own
// on the PostgreSQL cluster that KV_POSTGRES_URL names (dropped after the test); "replica" reads
// the downloads through a second connection as from a read replica (the same database here).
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
    if (kind == "postgresql_replica") readDatabase_ = database_;
  }
  ~Storage() {
    if (!name_.empty() && !database_.empty()) Admin("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
  }
  // Empty when the back end is not at hand.
  const std::string& Database() const { return database_; }
  const std::string& ReadDatabase() const { return readDatabase_; }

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
  std::string cluster_, name_, database_, readDatabase_;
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
  void Start(std::vector<std::string> options = {"--rate-address", "0", "--rate-token", "0"}) {
    server_.reset();
    if (!storage_->ReadDatabase().empty()) options.insert(options.end(), {"--read-database", storage_->ReadDatabase()});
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

}  // namespace board_test
