// What the game's frames cost, on the default data started through the game test harness,
// off-screen, with every thread of the run on one core (KV_BENCH_CORE, else the first core the
// process may use; "none" leaves the process on every core it may use, so the software
// rasteriser draws with its own threads; threads made before the pin, such as those of an earlier
// case, keep theirs):
// - paced: the game at its own rate on the wall clock for KV_BENCH_SECONDS (default 10): CPU
//   seconds of the whole process per wall second ("cpu_per_wall") and the frames a second
//   ("fps"), in room 0 as the harness keeps it (drawing nothing), in room 0 with its title
//   sequence as a player first sees it, and in the main menu; "kept" is the share of the frames
//   whose drawing equalled the last frame's, so that the device ran none of it (also given for
//   the unpaced cases); "left_out" the share of the frames whose drawing was never run, since
//   nothing read it before later frames covered it, "partly_left_out" of those run without some
//   of their drawing, and "ran_<why>" the times a frame's waiting drawing had to run at once per
//   frame (a read-back, an upload, a call that runs at once, a flush); "no_wait" the share of
//   the frames that found the next one due at once (the frame before took a whole period) and
//   "overslept_ms" how far, on average, a wait ran past its due time (the thread woke late, as on
//   a core other processes keep busy): the specified pace makes neither up, so each costs fps;
// - unpaced: one frame after another, the wall time of each, in the game's own first room (the
//   harness's quiet room 0) and in a battle entered from a campaign.
// Each case runs twice: as the tests run (off-screen a frame is drawn only when something reads
// it), and "shown": one pixel of the frame target read back at the end of every frame, so that
// each frame is drawn whole, as a window would show it.
// A run of the harness records every draw; that is part of the figures, as it is of a test.
#include <benchmark/benchmark.h>
#include <sched.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "bench/BattleRun.h"
#include "host/gpu/GpuContext.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Display.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Functions.h"
#include "runtime/Files/Run/FrameTick.h"
#include "runtime/Platform/MemoryManager.h"
#include "runtime/Platform/Timing.h"
#include "tests/game/harness/GameRun.h"

namespace {

void PinToOneCore(benchmark::State& state) {
  const char* wanted = std::getenv("KV_BENCH_CORE");
  if (wanted && std::strcmp(wanted, "none") == 0) return;
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return;
  int core = -1;
  if (wanted) core = std::atoi(wanted);
  for (int i = 0; core < 0 && i < CPU_SETSIZE; ++i) {
    if (CPU_ISSET(i, &allowed)) core = i;
  }
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(core, &one);
  if (sched_setaffinity(0, sizeof one, &one) != 0) state.SkipWithError("cannot pin to the core");
  state.counters["core"] = core;
}

double Seconds(const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; }

double ProcessCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
}

double WallSeconds() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

double PacedSeconds() {
  const char* given = std::getenv("KV_BENCH_SECONDS");
  const double seconds = given ? std::atof(given) : 10.0;
  return seconds > 0 ? seconds : 10.0;
}

// One frame; shown: its picture read back (one pixel), so that all of it is drawn.
void Frame(game_test::GameRun& run, bool shown) {
  run.Frames(1);
  if (shown) KV_FREE(GR_ReadFrameTarget(0, 0, 1, 1));
}

// The shares of the frames since the counts were taken that the device kept or left out, and the
// times per frame its waiting frames ran at once, by what made them.
struct FrameShares {
  static constexpr int kWhys = host::gpu::kWaitingRunReasons;
  static constexpr const char* kWhyNames[kWhys] = {"ran_read_back", "ran_upload", "ran_immediate", "ran_flush", "ran_repeat"};
  static int64_t Runs(int why) {
    return host::gpu::WaitingFrameRuns(g_Display.context, host::gpu::WaitingRun(why));
  }
  int64_t kept = host::gpu::KeptFrameCount(g_Display.context);
  int64_t leftOut = host::gpu::LeftOutFrameCount(g_Display.context);
  int64_t partly = host::gpu::PartlyLeftOutFrameCount(g_Display.context);
  int64_t runs[kWhys] = {Runs(0), Runs(1), Runs(2), Runs(3), Runs(4)};
  void Report(benchmark::State& state, double frames) const {
    if (frames <= 0) return;
    state.counters["kept"] = double(host::gpu::KeptFrameCount(g_Display.context) - kept) / frames;
    state.counters["left_out"] = double(host::gpu::LeftOutFrameCount(g_Display.context) - leftOut) / frames;
    state.counters["partly_left_out"] =
        double(host::gpu::PartlyLeftOutFrameCount(g_Display.context) - partly) / frames;
    for (int why = 0; why < kWhys; ++why) state.counters[kWhyNames[why]] = double(Runs(why) - runs[why]) / frames;
  }
};

// The tick's waits, watched: how many frames asked for none (the frame before took a whole
// period or more), and how far the waits that were asked for ran past their due time.
struct WaitWatch {
  static inline int64_t waits = 0, none = 0, overslept = 0;
  static void Wait(int64_t micros, bool precise) {
    if (micros <= 0) {
      ++none;
      return;
    }
    const int64_t due = Timing_Time() + micros;
    Timing_Wait(micros, precise);
    ++waits;
    overslept += std::max<int64_t>(0, Timing_Time() - due);
  }
  int64_t waitsAtStart = waits, noneAtStart = none, oversleptAtStart = overslept;
  void (*saved)(int64_t, bool) = g_TickClock.wait;
  WaitWatch() { g_TickClock.wait = Wait; }
  ~WaitWatch() { g_TickClock.wait = saved; }
  void Report(benchmark::State& state) const {
    const int64_t asked = waits - waitsAtStart, skipped = none - noneAtStart;
    if (asked + skipped > 0) state.counters["no_wait"] = double(skipped) / double(asked + skipped);
    if (asked > 0) state.counters["overslept_ms"] = double(overslept - oversleptAtStart) / 1000.0 / double(asked);
  }
};

bool Started(benchmark::State& state, const game_test::GameRun& run) {
  if (!run.Running()) state.SkipWithError("the default data did not start");
  return run.Running();
}

// Where the paced run plays: room 0 as the harness keeps it (the title's instance removed, a room
// that draws nothing), room 0 with its title, the main menu.
enum PacedPlace { kQuietRoom0, kTitle, kMainMenu };
constexpr int32_t kMainMenuRoom = 1;

// The game's own start, with or without its title, or the main menu, run for a second of its frames first so
// that the start-up's loads are behind it. The game keeps its own pace on the wall clock, not the
// harness's frame clock (on which every frame would be due at once).
void BM_PacedCpuPerWallSecond(benchmark::State& state) {
  PinToOneCore(state);
  const bool title = state.range(0) == kTitle;
  const bool shown = state.range(1) != 0;
  game_test::GameRun run({.fixedFrameClock = false, .title = title});
  if (!Started(state, run)) return;
  if (state.range(0) == kMainMenu) run.EnterRoom(kMainMenuRoom);
  g_TimingEnabled = 1;  // the harness runs unpaced; here the game keeps its own pace
  run.Frames(60);
  const double seconds = PacedSeconds();
  for (auto _ : state) {
    const int32_t startFrames = run.FrameCount();
    const FrameShares shares;
    const WaitWatch watch;
    const double startCpu = ProcessCpuSeconds();
    const double startWall = WallSeconds();
    double wall = 0;
    while (run.Running() && (wall = WallSeconds() - startWall) < seconds) Frame(run, shown);
    state.counters["cpu_per_wall"] = (ProcessCpuSeconds() - startCpu) / wall;
    const double frames = double(run.FrameCount() - startFrames);
    state.counters["fps"] = frames / wall;
    shares.Report(state, frames);
    watch.Report(state);
  }
  if (!run.ScriptErrors().empty()) state.SkipWithError(run.ScriptErrors().front().c_str());
  const char* place[] = {"quiet", "title", "main menu"};
  state.SetLabel(std::string(place[state.range(0)]) + ", room " + std::to_string(run.Room()) +
                 (shown ? ", shown" : ""));
}
BENCHMARK(BM_PacedCpuPerWallSecond)
    ->ArgsProduct({{kQuietRoom0, kTitle, kMainMenu}, {0, 1}})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

void RunFrames(benchmark::State& state, game_test::GameRun& run) {
  const bool shown = state.range(0) != 0;
  const FrameShares shares;
  for (auto _ : state) Frame(run, shown);
  shares.Report(state, double(state.iterations()));
  if (!run.ScriptErrors().empty()) state.SkipWithError(run.ScriptErrors().front().c_str());
  state.SetLabel("room " + std::to_string(run.Room()) + (shown ? ", shown" : ""));
}

void BM_UnpacedFrameOfTheFirstRoom(benchmark::State& state) {
  PinToOneCore(state);
  game_test::GameRun run;
  if (!Started(state, run)) return;
  run.Frames(60);
  RunFrames(state, run);
}
BENCHMARK(BM_UnpacedFrameOfTheFirstRoom)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_UnpacedBattleFrame(benchmark::State& state) {
  PinToOneCore(state);
  game_test::GameRun run;
  if (const char* failed = bench_battle::Enter(run)) {
    state.SkipWithError(failed);
    return;
  }
  run.Frames(60);
  RunFrames(state, run);
}
BENCHMARK(BM_UnpacedBattleFrame)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
