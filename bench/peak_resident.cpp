// The built kvrun's peak resident set on the default data, as a player starts it: the program run
// as its own process for `frames` frames of the title (`-testframes`: 1 is the first frame, 300
// five seconds of the game's clock, run unpaced), off-screen and, when DISPLAY names a display,
// in a window there. The peak is the kernel's high-water mark of the process's resident set
// (VmHWM; wait4 hands it back once the process has ended): from its start to its last frame,
// shared library pages and the software rasteriser's textures included.
// Reported (nothing asserted), the median of the runs: <where>_mib, and <where>_ratio, that
// figure over kGoalMiB, the goal the start of a run is held to.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchIterations.h"
#include "tests/support/TestPaths.h"

extern char** environ;

namespace {

constexpr double kGoalMiB = 114;

// The peak resident set of one run in KiB, or -1 when it did not end well. Its saves go to a
// folder of its own, removed after; `display` empty runs it off-screen.
long PeakOfRun(int frames, const std::string& display) {
  namespace fs = std::filesystem;
  std::error_code ignored;
  const fs::path home = fs::temp_directory_path(ignored) / ("kv_peak_resident_" + std::to_string(getpid()));
  fs::create_directories(home, ignored);
  std::vector<std::string> env = {"XDG_DATA_HOME=" + home.string()};
  if (!display.empty()) env.push_back("DISPLAY=" + display);
  if (!std::getenv("SDL_AUDIODRIVER")) env.emplace_back("SDL_AUDIODRIVER=dummy");
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    if (entry.rfind("XDG_DATA_HOME=", 0) != 0 && entry.rfind("DISPLAY=", 0) != 0 &&
        entry.rfind("WAYLAND_DISPLAY=", 0) != 0) {
      env.push_back(entry);
    }
  }
  std::vector<std::string> args = {test_paths::KvrunProgram(), "-game", test_paths::DefaultDataFile(),
                                   "-testframes", std::to_string(frames)};
  std::vector<char*> argv, envp;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  for (int fd : {0, 1, 2}) posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
  pid_t child = 0;
  const bool spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0;
  posix_spawn_file_actions_destroy(&actions);
  long peak = -1;
  int status = 0;
  rusage usage{};
  if (spawned && wait4(child, &status, 0, &usage) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
    peak = usage.ru_maxrss;
  }
  fs::remove_all(home, ignored);
  return peak;
}

// The median over `runs` runs in MiB; negative when a run failed.
double MedianPeakMiB(int frames, const std::string& display, int runs) {
  std::vector<long> peaks;
  for (int i = 0; i < runs; ++i) {
    const long kib = PeakOfRun(frames, display);
    if (kib < 0) return -1;
    peaks.push_back(kib);
  }
  std::sort(peaks.begin(), peaks.end());
  return double(peaks[peaks.size() / 2]) / 1024.0;
}

void BM_PeakResident(benchmark::State& state) {
  if (access(test_paths::DefaultDataFile(), R_OK) != 0) {
    state.SkipWithError("the default data file is not built");
    return;
  }
  const int frames = int(state.range(0));
  const int runs = kv_bench::Iterations(3);
  const char* shown = std::getenv("DISPLAY");
  std::vector<std::pair<std::string, std::string>> places = {{"offscreen", ""}};
  if (shown && *shown) places.emplace_back("window", shown);
  for (auto _ : state) {
    for (const auto& [name, display] : places) {
      const double mib = MedianPeakMiB(frames, display, runs);
      if (mib < 0) {
        state.SkipWithError(("kvrun did not end well " + name).c_str());
        return;
      }
      state.counters[name + "_mib"] = mib;
      state.counters[name + "_ratio"] = mib / kGoalMiB;
    }
  }
  state.SetLabel(places.size() > 1 ? "off-screen and in a window on " + std::string(shown) : "off-screen");
}
BENCHMARK(BM_PeakResident)->Arg(1)->Arg(300)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
