// kill -9 of the service in the middle of 1,000 uploads loses no score it acknowledged: ten
// players upload rising scores in turn (each upload a write), the service is killed once 300
// are acknowledged (from another thread, while an upload is under way), and after a start on the same storage every player's stored best is the
// last score acknowledged for them, or the one in flight when the service died.
#include <gtest/gtest.h>

#include <signal.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/server/BoardHttp.h"

namespace board_test {
namespace {

using BoardDurability = OnEachStorage;

TEST_P(BoardDurability, AKilledServiceLosesNoAcknowledgedScore) {
  Start();
  constexpr int kPlayers = 10, kUploads = 1000, kKillAfter = 300;
  std::vector<Registered> players;
  for (int i = 0; i < kPlayers; ++i) {
    players.push_back(Register("D" + std::to_string(i)));
  }
  std::vector<int64_t> acknowledged(kPlayers, -1), inFlight(kPlayers, -1);
  std::atomic<int> acks = 0;
  // The kill comes from another thread, while an upload is under way.
  std::thread killer([&] {
    for (int i = 0; i < 3000 && acks.load() < kKillAfter; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    server_->Kill();
  });
  for (int n = 0; n < kUploads; ++n) {
    const int p = n % kPlayers;
    const int64_t score = 1000 + n;
    inFlight[p] = score;
    const Answer a = Post(players[p].token, score);
    if (a.status != 200) break;  // the service is gone: every later upload would fail the same way
    EXPECT_TRUE(a.Truth("updated"));
    acknowledged[p] = score;
    ++acks;
  }
  killer.join();
  ASSERT_GE(acks.load(), kKillAfter);
  ASSERT_LT(acks.load(), kUploads) << "the service died during the uploads";

  Start();
  for (int p = 0; p < kPlayers; ++p) {
    const Answer own = Get("/v1/boards/B/around?before=0&after=0", players[p].token);
    ASSERT_EQ(own.status, 200) << own.body;
    json_object* row = json_object_array_get_idx(own["rows"], 0);
    ASSERT_NE(row, nullptr) << "player " << p << " lost their row";
    const int64_t stored = json_object_get_int64(json_object_object_get(row, "score"));
    EXPECT_TRUE(stored == acknowledged[p] || stored == inFlight[p])
        << "player " << p << ": stored " << stored << ", acknowledged " << acknowledged[p];
  }
}

INSTANTIATE_TEST_SUITE_P(Storage, BoardDurability, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace board_test
