// The campaign's first run played as the road tests play it, headless, on the default data through
// the game test harness (its fixed frame clock, frames unpaced): the title, the menu, the tutorial
// and the town, then the town's story to the first floor, the floor's fights to its boss, the run's
// summary and the way home. A short run (KV_BENCH_SECONDS under 60, as the test suite's smoke sets
// it) plays only to the town. The run keeps only the last two frames' draws (the player reads the
// last one's): the harness's record of a whole road would otherwise cost the frames that grow it.
// Reported, nothing asserted:
// - fps_road: frames per wall second over the whole road, the scripted player and its PNGs
//   included; fps_frames: frames per wall second spent inside the frames;
// - for the map, the battle and the town, by the room a frame ran in: <room>_frames;
//   <room>_max_ms and <room>_p99_ms, the process's CPU time from a frame's start to the end of its
//   present (in a window, until the render thread has shown it; the software rasteriser's threads
//   included while they run in that span);
//   <room>_main_max_ms and <room>_main_p99_ms, the main thread's alone (the engine's and the
//   game's own work, the rasteriser's only where the main thread runs it);
// - heap_used_mib and heap_peak_mib: the memory manager's live bytes at the road's end and their
//   peak, to tell what a session keeps from what its fights only passed through; c_heap_used_mib
//   and c_heap_free_mib, the C heap's (the driver's included) in use and held free; rss_mib and
//   rss_trimmed_mib, the resident set then and once the C heap's free pages are given back, and
//   trim_ms, the wall time that took.
// With KV_BENCH_TRACE=<n> it also lists the n costliest frames of each of those rooms and the n
// costliest room changes (the change a frame asks for runs after its present, in its tick): the
// frame's number, its room, how long it had been in the room, whether it ran a room change,
// its CPU times, the texture pages it gave device textures (their number, texels and the first
// one's texture index; a page taken back from its flush counts too) or flushed, and
// its span on the monotonic clock, so a profile taken with that clock
// (`perf record -k mono`) can be cut to the frame (`perf report --time <start>,<end>`).
// BM_LastChapterFloors plays three floors in one session (below).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <malloc.h>
#include <string>
#include <vector>

#include "host/gpu/GpuRenderThread.h"
#include "runtime/Files/Graphics_API/WinMetro/GraphicsHooks.h"
#include "runtime/Files/Graphics_API/WinMetro/TexturePage.h"
#include "runtime/Files/Room/Room_Main.h"
#include "runtime/Files/Run/FrameTick.h"
#include "runtime/Platform/MemoryManager.h"
#include "tests/game/harness/SessionCounts.h"
#include "tests/game/playthrough/CampaignRoad.h"
#include "tests/game/playthrough/LastChapterRoad.h"

namespace {

double Now(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// One frame of the road: its number, its room, the frames before it in that stay in the room,
// its process and main-thread CPU seconds, its span on the monotonic clock, and the room change
// its tick ran after the present (its CPU seconds and the room it entered, -1 none), and the
// texture pages it gave device textures (their texels) and flushed, room change included.
struct Frame {
  int32_t number = 0, room = -1, inRoom = 0;
  double cpu = 0, main = 0, start = 0, end = 0;
  double changeCpu = 0;
  int32_t entered = -1;
  int32_t texturesMade = 0, texturesFlushed = 0;
  int64_t texelsMade = 0;
  int32_t firstMade = -1;  // the texture index of the first page made, -1 none
};

// Every frame's cost, by the room it ran in, read around the tick's frame start and present.
struct FrameCosts {
  // Seconds, by room index (the rooms past 7 are not kept): the process's, the main thread's.
  std::vector<double> cpu[8], main[8];
  std::vector<Frame> kept;  // only while tracing
  double frameWall = 0;
  int32_t count = 0;
};
FrameCosts g_Costs;
double g_StartCpu = 0, g_StartMain = 0, g_StartWall = 0;
int32_t g_FrameRoom = -1, g_InRoom = 0;
bool g_Trace = false;
FrameTickHooks g_Game;
// Tracing only: the texture pages given and relieved of device textures since the last frame.
Frame g_Textures;
void (*g_TextureDeviceChanged)(int, TexturePage*, bool) = nullptr;
void CountTexture(int index, TexturePage* page, bool present) {
  if (present) {
    if (g_Textures.texturesMade == 0) g_Textures.firstMade = index;
    ++g_Textures.texturesMade;
    g_Textures.texelsMade += int64_t(page->width) * page->height;
  } else {
    ++g_Textures.texturesFlushed;
  }
  if (g_TextureDeviceChanged) g_TextureDeviceChanged(index, page, present);
}
// The rooms the figures name.
constexpr std::pair<int32_t, const char*> kRooms[] = {
    {playthrough::kRoomMap, "map"}, {playthrough::kRoomBattle, "battle"}, {playthrough::kRoomTown, "town"}};

void TimedStartFrame() {
  g_StartCpu = Now(CLOCK_PROCESS_CPUTIME_ID);
  g_StartMain = Now(CLOCK_THREAD_CPUTIME_ID);
  g_StartWall = Now(CLOCK_MONOTONIC);
  g_InRoom = g_FrameRoom == g_CurrentRoomIndex ? g_InRoom + 1 : 0;
  g_FrameRoom = g_CurrentRoomIndex;
  // The start-up installs the texture table's hook, so it is wrapped once the frames run.
  if (g_Trace && g_GraphicsHooks.textureDeviceChanged != CountTexture) {
    g_TextureDeviceChanged = g_GraphicsHooks.textureDeviceChanged;
    g_GraphicsHooks.textureDeviceChanged = CountTexture;
  }
  g_Textures = Frame{};
  if (g_Game.startFrame) g_Game.startFrame();
}

void TimedPresent(bool timed) {
  if (g_Game.present) g_Game.present(timed);
  host::gpu::WaitForRenderThread();  // in a window the frame is drawn and shown there
  const double cpu = Now(CLOCK_PROCESS_CPUTIME_ID) - g_StartCpu, main = Now(CLOCK_THREAD_CPUTIME_ID) - g_StartMain;
  const double end = Now(CLOCK_MONOTONIC);
  ++g_Costs.count;
  g_Costs.frameWall += end - g_StartWall;
  if (g_Trace) {
    Frame f = g_Textures;
    f.number = g_Costs.count, f.room = g_FrameRoom, f.inRoom = g_InRoom;
    f.cpu = cpu, f.main = main, f.start = g_StartWall, f.end = end;
    g_Costs.kept.push_back(f);
  }
  if (g_FrameRoom < 0 || g_FrameRoom >= 8) return;
  g_Costs.cpu[g_FrameRoom].push_back(cpu);
  g_Costs.main[g_FrameRoom].push_back(main);
}

// Tracing only: the room change a frame's tick runs after its present, charged to that frame.
bool TimedPendingRoom() {
  const double start = Now(CLOCK_PROCESS_CPUTIME_ID);
  const bool ending = g_Game.handlePendingRoom && g_Game.handlePendingRoom();
  if (!g_Costs.kept.empty() && g_CurrentRoomIndex != g_FrameRoom) {
    Frame& last = g_Costs.kept.back();
    last.changeCpu = Now(CLOCK_PROCESS_CPUTIME_ID) - start;
    last.entered = g_CurrentRoomIndex;
    last.end = Now(CLOCK_MONOTONIC);
    last.texturesMade = g_Textures.texturesMade, last.texturesFlushed = g_Textures.texturesFlushed;
    last.texelsMade = g_Textures.texelsMade, last.firstMade = g_Textures.firstMade;
  }
  return ending;
}

void PrintFrame(const Frame& f) {
  std::printf("  frame %6d room %d (frame %5d of the stay) %9.3f ms CPU, %9.3f main", f.number, f.room, f.inRoom,
              f.cpu * 1e3, f.main * 1e3);
  if (f.entered >= 0) std::printf(", then room %d entered in %.3f ms CPU", f.entered, f.changeCpu * 1e3);
  if (f.texturesMade > 0 || f.texturesFlushed > 0) {
    std::printf("; textures made %d (%.1f Mtexels, the first %d), flushed %d", f.texturesMade,
                double(f.texelsMade) / 1e6, f.firstMade, f.texturesFlushed);
  }
  std::printf("; monotonic %.6f,%.6f\n", f.start, f.end);
}

// The n costliest frames of each room the figures name, then the n costliest room changes.
void PrintTrace(std::vector<Frame> frames, size_t n) {
  std::sort(frames.begin(), frames.end(), [](const Frame& a, const Frame& b) { return a.cpu > b.cpu; });
  for (auto [room, name] : kRooms) {
    std::printf("The costliest %s frames:\n", name);
    size_t shown = 0;
    for (const Frame& f : frames)
      if (f.room == room && shown++ < n) PrintFrame(f);
  }
  std::sort(frames.begin(), frames.end(), [](const Frame& a, const Frame& b) { return a.changeCpu > b.changeCpu; });
  std::printf("The costliest room changes:\n");
  for (size_t i = 0; i < n && i < frames.size() && frames[i].entered >= 0; ++i) PrintFrame(frames[i]);
  std::fflush(stdout);
}

// The road's fixture played outside a test: its failures land in the framework's ad hoc result.
class Road : public playthrough::CampaignRoad {
 public:
  // The player reads the last frame's draws only; a whole road's record would cost the frames
  // that grow it far more than the game's own work.
  Road() { drawFramesKept = 2; }
  void TestBody() override {}
  // Null when the road reached its end with no failure; else the reason.
  const char* Play(bool wholeQuest) {
    SetUp();
    if (!Failed()) PlayThroughTheTutorialToTheTown();
    if (!Failed() && wholeQuest) PlayTheFirstQuestHome();
    const bool failed = Failed();
    TearDown();
    return failed ? "the road stopped: see its failure above" : nullptr;
  }

 private:
  static bool Failed() { return ::testing::UnitTest::GetInstance()->ad_hoc_test_result().Failed(); }
  void PlayTheFirstQuestHome() {
    constexpr int32_t kBtnBackToTown = 101;
    PlayTheTownToTheFirstFloor();
    if (Failed()) return;
    ASSERT_TRUE(WalkTheFloors("the run's summary", [&] { return run->Room() == playthrough::kRoomRunEnd; }));
    ASSERT_TRUE(player->Until("the summary's button", [&] { return ButtonOfType(kBtnBackToTown) != nullptr; }, 600));
    player->Wait(240);
    ASSERT_TRUE(ClickButtonOfType(kBtnBackToTown));
    ASSERT_TRUE(player->UntilRoom(playthrough::kRoomTown, 900));
    player->Wait(120);
  }
};

// The costliest and the 99th percentile of the frames' seconds, as "<name>_max_ms" and "<name>_p99_ms".
void Report(benchmark::State& state, const std::string& name, std::vector<double> seconds) {
  std::sort(seconds.begin(), seconds.end());
  const double p99 = seconds.empty() ? 0 : seconds[std::min(seconds.size() - 1, size_t(0.99 * double(seconds.size())))];
  state.counters[name + "_max_ms"] = seconds.empty() ? 0 : seconds.back() * 1e3;
  state.counters[name + "_p99_ms"] = p99 * 1e3;
}

// A run asked for a minute or more (or no time at all) plays the whole road; the suite's smoke
// run asks for less.
bool WholeRoadAsked() {
  const char* seconds = std::getenv("KV_BENCH_SECONDS");
  return seconds == nullptr || std::atof(seconds) >= 60;
}

// False, with the benchmark skipped, where there is no data file to play.
bool DataFileThere(benchmark::State& state) {
  if (game_test::DefaultDataFileExists()) return true;
  state.SkipWithError("the default data file is not built");
  return false;
}

void BM_CampaignRoad(benchmark::State& state) {
  if (!DataFileThere(state)) return;
  const bool wholeQuest = WholeRoadAsked();
  const char* trace = std::getenv("KV_BENCH_TRACE");
  const size_t traced = trace ? size_t(std::max(0, std::atoi(trace))) : 0;
  g_Trace = traced > 0;
  for (auto _ : state) {
    g_Costs = FrameCosts{};
    g_Game = g_FrameTickHooks;
    g_FrameTickHooks.startFrame = TimedStartFrame;
    g_FrameTickHooks.present = TimedPresent;
    if (g_Trace) g_FrameTickHooks.handlePendingRoom = TimedPendingRoom;
    const double start = Now(CLOCK_MONOTONIC);
    Road road;
    const char* failed = road.Play(wholeQuest);
    const double wall = Now(CLOCK_MONOTONIC) - start;
    g_FrameTickHooks = g_Game;
    if (g_GraphicsHooks.textureDeviceChanged == CountTexture) g_GraphicsHooks.textureDeviceChanged = g_TextureDeviceChanged;
    if (failed) {
      state.SkipWithError(failed);
      return;
    }
    if (g_Trace) PrintTrace(g_Costs.kept, traced);
    state.counters["frames"] = g_Costs.count;
    state.counters["fps_road"] = double(g_Costs.count) / wall;
    state.counters["fps_frames"] = g_Costs.frameWall > 0 ? double(g_Costs.count) / g_Costs.frameWall : 0;
    uint64_t used = 0, free = 0, peak = 0;
    Debug_GetMemoryUsage(&used, &free, &peak);
    state.counters["heap_used_mib"] = double(used) / (1 << 20);
    state.counters["heap_peak_mib"] = double(peak) / (1 << 20);
    const struct mallinfo2 c = mallinfo2();
    state.counters["c_heap_used_mib"] = double(c.uordblks + c.hblkhd) / (1 << 20);
    state.counters["c_heap_free_mib"] = double(c.fordblks) / (1 << 20);
    state.counters["rss_mib"] = game_test::ResidentMiB();
    const double trimStart = Now(CLOCK_MONOTONIC);
    malloc_trim(0);
    state.counters["trim_ms"] = (Now(CLOCK_MONOTONIC) - trimStart) * 1e3;
    state.counters["rss_trimmed_mib"] = game_test::ResidentMiB();
    for (auto [room, name] : kRooms) {
      state.counters[std::string(name) + "_frames"] = double(g_Costs.cpu[room].size());
      Report(state, name, g_Costs.cpu[room]);
      Report(state, std::string(name) + "_main", g_Costs.main[room]);
    }
  }
  state.SetLabel(wholeQuest ? "title to the first quest's way home" : "title to the town");
}
BENCHMARK(BM_CampaignRoad)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The last chapter's road (LastChapterRunTest's: its seed and hero), from the save its set-up
// writes to Greed's arrival on the fourth floor: three floors and their eleven fights in one
// session, the session's counts read as the player first stands on each floor and at the end.
class Floors : public playthrough::LastChapterRoad {
 public:
  void TestBody() override {}
  // Null when the road reached its end with no failure; else the reason. A short run stands on
  // the first floor and walks no further.
  const char* Play(bool walk) {
    constexpr uint32_t kSeed = 150;
    constexpr size_t kHero = 1;
    SetUp();
    if (!Failed()) SaveAtTheLastChapter();
    if (!Failed()) LoadTheLastChapter(kSeed);
    if (!Failed()) PlayTheLastTownToItsFirstFloor(kHero);
    if (!Failed() && walk &&
        !WalkTheFloors("Greed or the run's end", [&] { return AtGreed() || run->Room() == playthrough::kRoomRunEnd; }, 1500)) {
      ADD_FAILURE() << "the floors were not walked to their end";
    }
    if (!Failed()) end = game_test::ReadSessionCounts(*run);
    const bool failed = Failed();
    TearDown();
    return failed ? "the road stopped: see its failure above" : nullptr;
  }
  using LastChapterRoad::floorCounts;
  game_test::SessionCounts end;

 private:
  static bool Failed() { return ::testing::UnitTest::GetInstance()->ad_hoc_test_result().Failed(); }
};

// Reported: floors, the floors stood on; per floor and at the end, the session's counts printed
// (tests/game/harness/SessionCounts.h); <figure>_floor2 and <figure>_end, the memory manager's
// live MiB, the C heap's in use and held free, the resident set as the player stands on the
// second floor (after the first floor's fights) and at Greed's arrival.
void BM_LastChapterFloors(benchmark::State& state) {
  if (!DataFileThere(state)) return;
  const bool walk = WholeRoadAsked();
  for (auto _ : state) {
    Floors road;
    if (const char* failed = road.Play(walk)) {
      state.SkipWithError(failed);
      return;
    }
    for (size_t i = 0; i < road.floorCounts.size(); ++i)
      std::printf("floor %zu: %s\n", i + 1, road.floorCounts[i].Line().c_str());
    std::printf("end: %s\n", road.end.Line().c_str());
    std::fflush(stdout);
    state.counters["floors"] = double(road.floorCounts.size());
    const auto report = [&](const char* at, const game_test::SessionCounts& c) {
      state.counters[std::string("manager_mib_") + at] = c.managerMiB;
      state.counters[std::string("c_heap_used_mib_") + at] = c.cHeapUsedMiB;
      state.counters[std::string("c_heap_free_mib_") + at] = c.cHeapFreeMiB;
      state.counters[std::string("rss_mib_") + at] = c.residentMiB;
    };
    if (road.floorCounts.size() >= 2) report("floor2", road.floorCounts[1]);
    report("end", road.end);
  }
}
BENCHMARK(BM_LastChapterFloors)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
