// The leaderboard service's rank index (server/RankIndex.h) on a board of a million rows, scores
// spread as the game's are: a rank of a row, the row at a rank, and an upload's change (the old
// row out, the better one in). The smoke run (scripts/run-benchmarks) builds a board of 10,000.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "server/RankIndex.h"

namespace {

constexpr const char* kBoard = "Challenge Hollowry Top Scores";

int64_t Rows() { return std::getenv("KV_BENCH_SMOKE") != nullptr ? 10000 : 1000000; }

int64_t GameScore(std::mt19937_64& random) {
  return int64_t(random() % 4) + 10 * int64_t(random() % 1000) + 10000 * int64_t(1 + random() % 30);
}

struct Board {
  board::RankIndex index;
  std::vector<board::RankKey> keys;
  Board() {
    std::mt19937_64 random(7);
    for (int64_t p = 1; p <= Rows(); ++p) {
      keys.push_back({GameScore(random), 1700000000000000 + p, p});
      index.Insert(kBoard, keys.back());
    }
  }
};
Board& Shared() {
  static Board board;
  return board;
}

void BM_RankOfARow(benchmark::State& state) {
  Board& b = Shared();
  std::mt19937_64 random(1);
  for (auto _ : state) benchmark::DoNotOptimize(b.index.RankOf(kBoard, b.keys[random() % b.keys.size()]));
}
BENCHMARK(BM_RankOfARow);

void BM_RowAtARank(benchmark::State& state) {
  Board& b = Shared();
  std::mt19937_64 random(2);
  for (auto _ : state) benchmark::DoNotOptimize(b.index.KeyAt(kBoard, 1 + int64_t(random() % b.keys.size())));
}
BENCHMARK(BM_RowAtARank);

void BM_AnUploadsChange(benchmark::State& state) {
  Board& b = Shared();
  std::mt19937_64 random(3);
  int64_t time = 1800000000000000;
  for (auto _ : state) {
    board::RankKey& key = b.keys[random() % b.keys.size()];
    const board::RankKey better{key.score + 1 + int64_t(random() % 1000), ++time, key.player};
    b.index.Erase(kBoard, key);
    b.index.Insert(kBoard, better);
    key = better;
  }
}
BENCHMARK(BM_AnUploadsChange);

}  // namespace
