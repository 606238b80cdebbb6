// kvboard_load: a bounded load on a running kvboard, for the figures of docs/performance.md.
//   kvboard_load <url> <players> <upload|around|rows> [requests] [seconds] [connections]
// Each connection (a thread with one kept-alive libcurl handle) sends requests as the benchmark's
// player it draws at random (tokens as BenchPlayers.h makes them): an upload of a score drawn as
// the generator draws them, the rows around the player (3 before, 3 after), or seven rows from a
// random rank. It stops at the request count or the seconds, whichever comes first (defaults
// 20000 and 30), then prints the requests a second and the latencies' 50th, 99th percentile and
// worst. A request that is not answered 200 is counted apart and ends the run when half fail.
#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench/board/BenchPlayers.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* kBoardPath = "/v1/boards/Challenge%20Hollowry%20Top%20Scores";

size_t Discard(char*, size_t size, size_t count, void*) { return size * count; }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: kvboard_load <url> <players> <upload|around|rows> [requests] [seconds] [connections]\n");
    return 2;
  }
  const std::string url = argv[1], kind = argv[3];
  const int64_t players = std::atoll(argv[2]);
  const int64_t requests = argc > 4 ? std::atoll(argv[4]) : 20000;
  const double seconds = argc > 5 ? std::atof(argv[5]) : 30;
  const int connections = argc > 6 ? std::atoi(argv[6]) : 4;
  if (players < 1 || (kind != "upload" && kind != "around" && kind != "rows")) {
    std::fprintf(stderr, "kvboard_load: players from 1; the kind is upload, around or rows\n");
    return 2;
  }
  curl_global_init(CURL_GLOBAL_DEFAULT);
  std::atomic<int64_t> started = 0, failed = 0;
  std::mutex lock;
  std::vector<double> latencies;  // milliseconds
  const auto start = Clock::now();
  const auto deadline = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  std::vector<std::thread> threads;
  for (int t = 0; t < connections; ++t) {
    threads.emplace_back([&, t] {
      std::mt19937_64 random(1000 + t);
      CURL* curl = curl_easy_init();
      curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Discard);
      curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, 10000L);
      curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
      std::vector<double> own;
      while (started.fetch_add(1) < requests && Clock::now() < deadline && failed.load() * 2 <= started.load()) {
        const int64_t player = 1 + int64_t(random() % uint64_t(players));
        const std::string authorization = "Authorization: Bearer " + board_bench::TokenOf(player);
        curl_slist* headers = curl_slist_append(nullptr, authorization.c_str());
        headers = curl_slist_append(headers, "Content-Type: application/json");
        std::string target = url + kBoardPath, body;
        if (kind == "upload") {
          target += "/scores";
          body = "{\"score\":" +
                 std::to_string(int64_t(random() % 4) + 10 * int64_t(random() % 1000) + 10000 * int64_t(1 + random() % 30)) + "}";
          curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
        } else {
          curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
          if (kind == "around") {
            target += "/around?before=3&after=3";
          } else {
            const int64_t from = 1 + int64_t(random() % uint64_t(players));
            target += "/rows?from=" + std::to_string(from) + "&to=" + std::to_string(from + 6);
          }
        }
        curl_easy_setopt(curl, CURLOPT_URL, target.c_str());
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        const auto before = Clock::now();
        long status = 0;
        if (curl_easy_perform(curl) == CURLE_OK) curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        own.push_back(std::chrono::duration<double, std::milli>(Clock::now() - before).count());
        if (status != 200) ++failed;
        curl_slist_free_all(headers);
      }
      curl_easy_cleanup(curl);
      std::lock_guard guard(lock);
      latencies.insert(latencies.end(), own.begin(), own.end());
    });
  }
  for (std::thread& t : threads) t.join();
  const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  std::sort(latencies.begin(), latencies.end());
  const auto at = [&](double q) {
    return latencies.empty() ? 0.0 : latencies[std::min(latencies.size() - 1, size_t(q * double(latencies.size())))];
  };
  std::printf("%s: %zu requests in %.2f s, %.0f a second, %lld not 200; ms p50 %.2f p99 %.2f max %.2f\n", kind.c_str(),
              latencies.size(), elapsed, double(latencies.size()) / elapsed, static_cast<long long>(failed.load()),
              at(0.5), at(0.99), latencies.empty() ? 0.0 : latencies.back());
  curl_global_cleanup();
  return failed.load() * 2 > int64_t(latencies.size()) ? 1 : 0;
}
