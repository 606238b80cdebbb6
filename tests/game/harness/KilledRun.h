// kvrun in a forked child that the test kills with SIGKILL, by the child's pid, at a moment of its
// choosing: after one of the game's frames, or the instant a watched file of the child's save area
// reaches a state (a replacing write's temporary beside it holds k bytes, or the file has been
// replaced). The parent traces the child's main thread from system call to system call, so it
// sees each state the moment the child makes it and kills it before the next call; a write the
// watch is to cut at k bytes is held to k bytes by the child's file-size limit.
//
//   game_test::ForkedKvrun run{.args = folder.Args(40), .dataHome = folder.Home(), .afterFrame = Save};
//   const game_test::ForkedEnd end = game_test::RunForkedAndKill(run, {.file = slot, .bytes = 4096});
//   EXPECT_TRUE(end.killed) << end.what;
//
// The test process forks: it must have no other thread then (run it before any in-process run).
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace game_test {

struct ForkedKvrun {
  std::vector<std::string> args = {};  // kvrun's arguments
  std::string dataHome = {};      // the child's $XDG_DATA_HOME (its save area's home)
  // In the child, after each of the game's frames (the first is 1).
  void (*afterFrame)(int32_t frame) = nullptr;
};

// When to kill. With `afterFrame` set, the child stops itself after that frame (its hook run) and
// is killed there; otherwise the watched file decides.
struct KillMoment {
  int32_t afterFrame = -1;
  std::filesystem::path file = {};  // the watched file, absolute
  enum class State {
    kTemporaryHolds,  // a temporary of a replacing write beside the file holds `bytes` bytes
    kReplaced,        // the file has been (re)made at its name since the child started
  } state = State::kTemporaryHolds;
  int64_t bytes = 0;
};

struct ForkedEnd {
  bool killed = false;  // killed at the moment
  int exitCode = -1;    // the code it ended with by itself (-1: a signal, or not ended by itself)
  std::string what = {};  // how it ended, for a failure message
};

// Runs kvrun in a forked, traced child and kills it at the moment; waits for its end.
ForkedEnd RunForkedAndKill(const ForkedKvrun& run, const KillMoment& moment);
// Runs kvrun in a forked child to its own end (no trace): its exit code, -1 for a signal.
int RunForkedToEnd(const ForkedKvrun& run);
// The temporaries of replacing writes (".<name>.<pid>-<n>.tmp") anywhere under the folder.
std::vector<std::filesystem::path> WriteTemporariesUnder(const std::filesystem::path& folder);
// True when this process has one thread (a fork is then safe).
bool SingleThreaded();

}  // namespace game_test
