// What each screen of the game costs while it stays up, at the game's own pace of 60 frames a
// second, in a window when DISPLAY names one (on Mesa's software rasteriser, as a player without
// a GPU has it), else off-screen. The screens are reached as a player reaches them, by input
// through the real start-up (the playthrough roads' player, on the harness's fixed frame clock):
// - notice: the first start's options notice over the title (a screen that does not change);
// - menu: the main menu of a returning player;
// - town, map, battle: the campaign's road from a new game through the tutorial to the town, the
//   town's story to the first floor, the first fight there (waiting for the player's move).
// On each the run keeps a 60 Hz pace on the wall clock for KV_BENCH_SECONDS (default 5) with the
// engine's own frame wait, the game still seeing 1/60 s per frame, and reports, as
// "<screen>_<figure>": fps; cpu (the whole process's CPU seconds per wall second, the
// rasteriser's threads included); main_p50_ms, main_p99_ms (the
// main thread's CPU per frame); slowest_ms (the longest frame on the wall clock); in_part (the
// share of frames the device drew again only where they differed from the last one); shown_in_part
// (the share presented only where the picture changed, the window keeping the rest); waits (the
// times a frame the process's threads gave up the processor of their own accord: the frame
// wait's sleep and each thread's wait for another's hand-over). The hold
// keeps no draw record (the harness's, for the roads' checks; KV_BENCH_RECORD=1: kept), and the
// screen's picture is kept before it.
// The argument: 1 draws changed frames in part (as the game does), 0 whole, side by side.
// Measure pinned (taskset) or on the whole machine, and give the load; llvmpipe's threads follow
// LP_NUM_THREADS, else the game's choice for the display (host/gpu/GpuRasteriserThreads.h).
// KV_BENCH_TRACE set: each screen's span on the monotonic clock and its frame count go to stderr,
// and its costliest 1% of frames with their spans (to cut a profile). Under `valgrind --tool=callgrind --instr-atstart=no` each screen's frames
// alone are counted, one dump each (the road to them runs uninstrumented).
// KV_BENCH_UNTIL=<screen>: the road stops once that screen is measured; KV_BENCH_SCREENS=<a,b>:
// only those screens are held.
// The notice is a first start's, full screen (the options' default); the other screens are a
// returning player's, in a window of 2x, or full screen with KV_BENCH_FULLSCREEN=1.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#define CALLGRIND_ZERO_STATS
#define CALLGRIND_DUMP_STATS_AT(name)
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/gpu/GpuContext.h"
#include "host/gpu/GpuSwapChain.h"
#include "runtime/Files/Graphics/DrawRecorder.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Display.h"
#include "runtime/Platform/Timing.h"
#include "tests/game/playthrough/CampaignRoad.h"

namespace {

double Now(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

double ProcessCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The times the process's threads gave up the processor of their own accord (each a wait: for
// a wake from another thread, a sleep, a read), summed over its threads.
int64_t VoluntarySwitches() {
  int64_t sum = 0;
  for (const std::filesystem::directory_entry& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream status(task.path() / "status");
    std::string line;
    while (std::getline(status, line)) {
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0) sum += std::atoll(line.c_str() + line.find(':') + 1);
    }
  }
  return sum;
}

double SecondsPerScreen() {
  const char* given = std::getenv("KV_BENCH_SECONDS");
  const double seconds = given ? std::atof(given) : 5.0;
  return seconds > 0 ? seconds : 5.0;
}

struct ScreenFigures {
  std::string name;
  double fps = 0, cpu = 0, mainMedian = 0, mainP99 = 0, slowest = 0, inPart = 0, shownInPart = 0, waits = 0;
};

// The costliest 1% of the frames (at least 3), by main thread CPU: index, start and end on the
// monotonic clock (to cut a profile to it), the CPU, and whether the device drew it in part.
void TraceCostliest(const std::string& name, const std::vector<double>& main, const std::vector<double>& starts,
                    const std::vector<bool>& inPart) {
  std::vector<size_t> order(main.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  const size_t n = std::min(order.size(), std::max<size_t>(3, order.size() / 100));
  std::partial_sort(order.begin(), order.begin() + std::ptrdiff_t(n), order.end(),
                    [&](size_t a, size_t b) { return main[a] > main[b]; });
  for (size_t k = 0; k < n; ++k) {
    const size_t i = order[k];
    const double end = i + 1 < starts.size() ? starts[i + 1] : starts[i] + main[i];
    std::fprintf(stderr, "%s costly frame %zu: %.6f,%.6f main %.2f ms, drawn %s\n", name.c_str(), i, starts[i], end,
                 main[i] * 1e3, inPart[i] ? "in part" : "whole or not at all");
  }
}

// The screen up for `seconds`, one frame every 1/60 s of the wall clock: the frame, then the
// engine's frame wait to the next one's due time (none when the frame ran past it). Not inlined,
// so that a profile can be cut to it (callgrind --toggle-collect='*HoldScreen*').
[[gnu::noinline]] ScreenFigures HoldScreen(game_test::GameRun& run, const std::string& name, double seconds) {
  constexpr int64_t kPeriod = 1000000 / 60;
  ScreenFigures figures{name};
  std::vector<double> main, starts;
  std::vector<bool> inPart;
  const bool traced = std::getenv("KV_BENCH_TRACE") != nullptr;
  const int64_t startSwitches = VoluntarySwitches();
  const double startCpu = ProcessCpuSeconds(), startWall = Now(CLOCK_MONOTONIC);
  const int64_t startInPart = host::gpu::RedrawnInPartFrameCount(g_Display.context);
  const auto shownInPart = [] {
    return g_Display.swapChain ? host::gpu::PresentedInPartCount(g_Display.swapChain) : 0;
  };
  const int64_t startShownInPart = shownInPart();
  int64_t due = Timing_Time();
  double wall = 0;
  CALLGRIND_START_INSTRUMENTATION;
  CALLGRIND_ZERO_STATS;
  while (run.Running() && (wall = Now(CLOCK_MONOTONIC) - startWall) < seconds) {
    const double frameWall = Now(CLOCK_MONOTONIC), frameMain = Now(CLOCK_THREAD_CPUTIME_ID);
    // The count waits for the render thread: read a frame only for the trace, as a player's run
    // does not wait so.
    const int64_t partBefore = traced ? host::gpu::RedrawnInPartFrameCount(g_Display.context) : 0;
    run.Frames(1);
    main.push_back(Now(CLOCK_THREAD_CPUTIME_ID) - frameMain);
    starts.push_back(frameWall);
    inPart.push_back(traced && host::gpu::RedrawnInPartFrameCount(g_Display.context) > partBefore);
    figures.slowest = std::max(figures.slowest, Now(CLOCK_MONOTONIC) - frameWall);
    due += kPeriod;
    const int64_t now = Timing_Time();
    if (due > now) {
      Timing_Wait(due - now, true);
    } else {
      due = now;  // late: the pace starts again from here, as the game's own tick does
    }
  }
  CALLGRIND_DUMP_STATS_AT(name.c_str());
  CALLGRIND_STOP_INSTRUMENTATION;
  figures.cpu = (ProcessCpuSeconds() - startCpu) / wall;
  const int64_t switches = VoluntarySwitches() - startSwitches;
  // The span on the monotonic clock, so that a profile (perf record -k mono) can be cut to it.
  if (traced) {
    std::fprintf(stderr, "%s: %.6f,%.6f %zu frames\n", name.c_str(), startWall, startWall + wall, main.size());
    TraceCostliest(name, main, starts, inPart);
  }
  figures.fps = double(main.size()) / wall;
  if (!main.empty()) figures.waits = double(switches) / double(main.size());
  if (!main.empty())
  {
    figures.inPart = double(host::gpu::RedrawnInPartFrameCount(g_Display.context) - startInPart) / double(main.size());
    figures.shownInPart = double(shownInPart() - startShownInPart) / double(main.size());
  }
  std::sort(main.begin(), main.end());
  if (!main.empty()) {
    figures.mainMedian = main[main.size() / 2];
    figures.mainP99 = main[std::min(main.size() - 1, size_t(0.99 * double(main.size())))];
  }
  return figures;
}

// The roads' fixture played outside a test: its failures land in the framework's ad hoc result.
class Road : public playthrough::CampaignRoad {
 public:
  Road() {
    drawFramesKept = 2;
    const char* full = std::getenv("KV_BENCH_FULLSCREEN");
    returnsFullScreen = full && *full && *full != '0';
  }
  void TestBody() override {}
  // Null when every screen was reached; else the reason.
  const char* Play(double seconds) {
    seconds_ = seconds;
    SetUp();
    if (!Done()) TheNotice();
    if (!Done()) TheMenu();
    if (!Done()) PlayThroughTheTutorialToTheTown();
    if (!Done()) TheTownToTheMap();
    if (!Done()) TheFirstFight();
    const bool failed = Failed();
    TearDown();
    return failed ? "the road stopped: see its failure above" : nullptr;
  }
  std::vector<ScreenFigures> screens;

 private:
  static bool Failed() { return ::testing::UnitTest::GetInstance()->ad_hoc_test_result().Failed(); }
  // KV_BENCH_SCREENS, a comma list, names the screens held (unset: all); the road passes the rest.
  static bool Listed(const char* name) {
    const char* listed = std::getenv("KV_BENCH_SCREENS");
    if (!listed || !*listed) return true;
    const std::string list = std::string(",") + listed + ",";
    return list.find(std::string(",") + name + ",") != std::string::npos;
  }
  // Failed, or the screen KV_BENCH_UNTIL names measured: the road goes no further.
  bool Done() const {
    const char* until = std::getenv("KV_BENCH_UNTIL");
    return Failed() || (until && *until && !screens.empty() && screens.back().name == until);
  }
  // The screen's picture is kept before the hold (the player keeps a named screen's once it has
  // built up, a PNG written within one frame), and the hold runs without the harness's draw
  // record, which a player's run does not have: nothing reads the held frames' draws
  // (KV_BENCH_RECORD=1 keeps it, as the roads' tests run). One frame after the hold is recorded
  // again, for what the road reads of the last frame next.
  void Measure(const char* name) {
    if (!Listed(name)) return;
    player->Keep(std::string("held_") + name);
    DrawRecordSink* const record = g_DrawRecordSink;
    const char* keep = std::getenv("KV_BENCH_RECORD");
    if (!keep || !*keep || *keep == '0') g_DrawRecordSink = nullptr;
    screens.push_back(HoldScreen(Game(), name, seconds_));
    g_DrawRecordSink = record;
    player->Wait(1);
  }
  void Stop() {
    player.reset();
    run.reset();
  }
  // A first start: the options notice opens over the title and waits for the player.
  void TheNotice() {
    Start();
    ASSERT_TRUE(player->Until("the first-boot menu", [&] {
      const std::vector<CInstance*> title = run->Instances(kObjTitle);
      return !title.empty() && run->Variable(title.front(), "bootmenu_active").Truth();
    }, 240));
    player->Wait(120);
    Measure("notice");
    Stop();
  }
  void TheMenu() {
    Returning();
    Start();
    ToTheMainMenu();
    if (Failed()) return;
    player->Wait(60);
    Measure("menu");
    Stop();
  }
  void TheTownToTheMap() {
    player->Wait(60);
    Measure("town");
    if (Done()) return;
    PlayTheTownToTheFirstFloor();
    if (Failed()) return;
    ASSERT_TRUE(player->Until("the floor", [&] { return FloorBuilt(); }, 900));
    player->Wait(120);
    Measure("map");
  }
  void TheFirstFight() {
    seekFights = true;
    ASSERT_TRUE(WalkTheFloors("the first fight", [&] { return fought_; }));
  }
  // The first fight's first move waits for the player: the screen is measured there, then played.
  bool FightMove() override {
    if (!fought_) {
      fighter.Watch(60);
      Measure("battle");
      fought_ = true;
    }
    return fighter.Move();
  }
  static constexpr int32_t kObjTitle = 13;  // the title sequence (obj_menu_intro)
  double seconds_ = 5;
  bool fought_ = false;
};

void BM_PacedScreens(benchmark::State& state) {
  if (!game_test::DefaultDataFileExists()) {
    state.SkipWithError("the default data file is not built");
    return;
  }
  host::gpu::DrawChangedFramesInPart(state.range(0) != 0);
  for (auto _ : state) {
    Road road;
    if (const char* failed = road.Play(SecondsPerScreen())) {
      state.SkipWithError(failed);
      return;
    }
    for (const ScreenFigures& s : road.screens) {
      state.counters[s.name + "_fps"] = s.fps;
      state.counters[s.name + "_cpu"] = s.cpu;
      state.counters[s.name + "_main_p50_ms"] = s.mainMedian * 1e3;
      state.counters[s.name + "_main_p99_ms"] = s.mainP99 * 1e3;
      state.counters[s.name + "_slowest_ms"] = s.slowest * 1e3;
      state.counters[s.name + "_in_part"] = s.inPart;
      state.counters[s.name + "_shown_in_part"] = s.shownInPart;
      state.counters[s.name + "_waits"] = s.waits;
    }
  }
  host::gpu::DrawChangedFramesInPart(true);
  const char* display = std::getenv("DISPLAY");
  state.SetLabel(display && *display ? std::string("in a window on ") + display : "off-screen");
}
BENCHMARK(BM_PacedScreens)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
