// The store's online board against services that fail: one that is down, one that never answers,
// one that answers nonsense, one whose answer is too large, one that refuses with 503. In each
// the frame never waits; the upload's event comes back as a failure (the failure text), the
// score stays in the save area and the board says it is offline, and the downloads end with no
// rows. Then, with the real service up (named by the options file), the next start sends the
// kept score and the board is online again with the player's friend code; and when the service
// no longer knows the player, the store registers again.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "runtime/Files/Object/Instance.h"
#include "tests/game/save/SaveCampaign.h"
#include "tests/support/BoardHttp.h"
#include "tests/support/BoardServer.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TestFolder.h"

namespace save_test {
namespace {

namespace fs = std::filesystem;
using ksl::Value;

constexpr int32_t kObjControl = 76;
constexpr const char* kOffline = "Leaderboard offline: scores are sent later";

enum class Fault { kDown, kSilent, kNonsense, kOversize, kRefusing };

// A service on 127.0.0.1 that fails as told, on a thread of its own, until it goes.
class FaultyService {
 public:
  explicit FaultyService(Fault fault) : fault_(fault) {
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 || listen(listener_, 16) != 0) return;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
    if (fault_ == Fault::kDown) {
      close(listener_);  // nothing listens there any more: refused
      listener_ = -1;
      return;
    }
    thread_ = std::thread([this] { Serve(); });
  }
  ~FaultyService() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (listener_ >= 0) close(listener_);
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  void Serve() {
    std::vector<int> clients;
    while (!stop_) {
      pollfd p{listener_, POLLIN, 0};
      if (poll(&p, 1, 20) > 0) {
        const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client >= 0) {
          char request[4096];
          usleep(20000);  // the request's bytes
          [[maybe_unused]] const ssize_t got = recv(client, request, sizeof request, MSG_DONTWAIT);
          Answer(client);
          clients.push_back(client);
        }
      }
    }
    for (int c : clients) close(c);
  }
  void Answer(int client) const {
    std::string body, status = "200 OK";
    if (fault_ == Fault::kSilent) return;  // holds the connection and says nothing
    if (fault_ == Fault::kNonsense) body = "<html>not the board</html>";
    if (fault_ == Fault::kOversize) body = "{\"rows\":[" + std::string(200000, ' ') + "],\"total\":0}";
    if (fault_ == Fault::kRefusing) {
      status = "503 Service Unavailable";
      body = "{\"error\":\"unavailable\",\"message\":\"down for a while\"}";
    }
    const std::string bytes = "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) +
                              "\r\nConnection: close\r\n\r\n" + body;
    [[maybe_unused]] const ssize_t sent = send(client, bytes.data(), bytes.size(), MSG_NOSIGNAL);
  }

  Fault fault_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_ = false;
  std::thread thread_;
};

class OnlineStore : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!game_test::DefaultDataFileExists()) GTEST_SKIP() << game_test::DefaultDataFile() << " is not built";
    folder_ = test_folder::Fresh("kv_online_store");
    home_ = folder_ / "home";
    fs::create_directories(SaveArea());
    std::ofstream(SaveArea() / "options.ini") << "[options]\nleaderboard_name=\"Wren\"\n";
  }
  void TearDown() override {
    if (run_ && !run_->ScriptErrors().empty()) ADD_FAILURE() << run_->ScriptErrors().front();
    run_.reset();
    if (!HasFailure()) fs::remove_all(folder_);
  }
  fs::path SaveArea() const { return home_ / "kvdice"; }
  // With the service named by -leaderboard, or (no arguments) by the options file.
  void Start(std::vector<std::string> arguments) {
    run_.reset();
    run_ = std::make_unique<game_test::GameRun>(
        game_test::RunOptions{.arguments = std::move(arguments), .dataHome = home_.string()});
    ASSERT_TRUE(run_->Running()) << run_->ConsoleText();
    run_->Frames(2);
  }
  CInstance* Controller() const { return run_->Instances(kObjControl).at(0); }
  Value Field(const char* name) const { return run_->Variable(Controller(), name); }
  Value OnController(const char* script, std::initializer_list<Value> arguments) const {
    return game_test::CallScript(game_test::ScriptNamed(script), arguments, Controller());
  }
  std::string Note() const {
    Value note;
    int32_t id = -1;
    EXPECT_TRUE(Function_FindByName("store_board_note", &id));
    KVC_CallExtension(g_GlobalObject, g_GlobalObject, note.Raw(), 0, id, nullptr);
    return note.Text();
  }
  // Frames until `done`, each a few milliseconds apart, for at most 15 seconds: the store's
  // requests end within their own 8 s. The longest frame is kept, to show none waited.
  bool Until(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (std::chrono::steady_clock::now() < end) {
      const auto before = std::chrono::steady_clock::now();
      run_->Frames(1);
      longest_ = std::max(longest_, std::chrono::steady_clock::now() - before);
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
  std::string Unsent() const { return test_files::ReadFile(SaveArea() / "store" / "unsent.txt"); }

  fs::path folder_, home_;
  std::unique_ptr<game_test::GameRun> run_;
  std::chrono::steady_clock::duration longest_{};
};

constexpr double kScore = 124372;  // class 2, 437 gold, floor 12

TEST_F(OnlineStore, AFailingServiceLeavesTheScoreKeptTheBoardOfflineAndNothingWaiting) {
  const std::pair<const char*, Fault> faults[] = {{"down", Fault::kDown},
                                                  {"silent", Fault::kSilent},
                                                  {"nonsense", Fault::kNonsense},
                                                  {"oversize", Fault::kOversize},
                                                  {"refusing", Fault::kRefusing}};
  for (const auto& [name, fault] : faults) {
    SCOPED_TRACE(name);
    FaultyService service(fault);
    Start({"-leaderboard", service.Url()});
    ASSERT_FALSE(HasFatalFailure());
    run_->SetGlobal("g_gold", 437);
    OnController("leaderboard_push_score", {kScore});
    EXPECT_EQ(Field("lb_submitting_time").Real(), 1);
    ASSERT_TRUE(Until([&] { return Field("lb_submitting_time").Real() == 0; })) << "the upload's event came back";
    EXPECT_STREQ(Field("lb_msg").Text(), CallGame("gtxt", {5569}).Text()) << "the failure text";
    EXPECT_EQ(Unsent(), "124372 Challenge Hollowry Top Scores\n") << "kept to be sent later";
    EXPECT_EQ(Note(), kOffline);
    // The downloads end too, with no rows.
    run_->SetGlobal("g_leaderboard_mode", 0);
    OnController("update_leaderboard", {true});
    ASSERT_TRUE(Until([&] { return Field("lb_loading_time").Real() == 0; })) << "the rows' loading ended";
    EXPECT_STREQ(game_test::CallBuiltin("array_get", {Field("lb_names"), 1}).Text(), "-");
    EXPECT_LT(longest_, std::chrono::milliseconds(500)) << "no frame waited on the network";
    run_.reset();
  }

  // The service up, named by the options file this time: the next start sends the kept score,
  // and the board is online again.
  const fs::path place = folder_ / "service";
  fs::create_directories(place);
  test_board::GiveToServiceUser(place);
  auto board = std::make_unique<test_board::BoardServer>(place, (place / "board.sqlite").string());
  ASSERT_TRUE(board->Running()) << board->Log();
  std::ofstream(SaveArea() / "options.ini", std::ios::trunc)
      << "[options]\nleaderboard_name=\"Wren\"\nleaderboard_url=\"" << board->Url() << "\"\n";
  Start({});
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Until([&] { return Unsent().empty(); })) << board->Log();
  const char* kRows = "/v1/boards/Challenge%20Hollowry%20Top%20Scores/rows";
  EXPECT_EQ(test_board::RowsText(test_board::Call(board->Url(), "GET", kRows)), "1 Wren 124372\n");
  EXPECT_EQ(Note().rfind("Your friend code: ", 0), 0u) << Note();
  const std::string account = test_files::ReadFile(SaveArea() / "store" / "account.txt");

  // A service at the same address that no longer knows the player (its board started afresh):
  // the store registers again and the next score goes through.
  run_.reset();
  const int port = board->Port();
  board.reset();
  fs::remove(place / "board.sqlite");
  board = std::make_unique<test_board::BoardServer>(place, (place / "board.sqlite").string(),
                                                    std::vector<std::string>{"--port", std::to_string(port)});
  ASSERT_TRUE(board->Running()) << board->Log();
  Start({});
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Until([&] { return board->Log().find("\"PUT /v1/players/me/friends\" 401") != std::string::npos; }))
      << board->Log();
  run_->SetGlobal("g_gold", 999);
  OnController("leaderboard_push_score", {309990.0});
  ASSERT_TRUE(Until([&] { return Field("lb_submitting_time").Real() == 0; }));
  EXPECT_STREQ(Field("lb_msg").Text(), CallGame("gtxt", {5568}).Text()) << board->Log();
  EXPECT_EQ(test_board::RowsText(test_board::Call(board->Url(), "GET", kRows)), "1 Wren 309990\n");
  EXPECT_NE(test_files::ReadFile(SaveArea() / "store" / "account.txt"), account) << "a new account";
}

}  // namespace
}  // namespace save_test
