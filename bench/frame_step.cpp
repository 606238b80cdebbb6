// One headless frame (ReZStep: input step, every group of the update with its list boundaries,
// motion, the scroll and the frame count; no room draw is plugged in) of a room whose instances
// all have a Step event, with 1k and 10k instances. The game is built with the data-file builder
// and loaded by the two passes, as the runtime loads any game.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "bench/BenchDataFile.h"
#include "runtime/Files/Code/CompiledCode.h"
#include "runtime/Files/Code/GC.h"
#include "runtime/Files/Code/KSL.h"
#include "runtime/Files/Object/Event.h"
#include "runtime/Files/Object/InstanceSeam.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Files/Room/Room_Main.h"
#include "runtime/Files/Run/FrameTick.h"
#include "runtime/Files/Run/RunCommandRoom.h"
#include "runtime/Files/Run/Run_Main.h"
#include "runtime/Files/Runner/DataFile.h"
#include "runtime/Files/Runner/DataFileImage.h"
#include "runtime/Files/Runner/DataFileSeams.h"
#include "runtime/Files/Runner/WadCodeSeam.h"
#include "runtime/Platform/MemoryManager.h"
#include "runtime/Platform/MessagePump.h"
#include "tools/kvdpack/KvdData.h"

namespace {

int64_t g_Steps = 0;

}  // namespace

KV_OBJECT_EVENT(obj_bench_walker, Step, 0) { ++g_Steps; }

namespace {

constexpr int32_t kRoomSmall = 0;  // 1k instances
constexpr int32_t kRoomLarge = 1;  // 10k instances

kvd::Room RoomOf(const char* name, int32_t count, int32_t firstId) {
  kvd::Room room;
  room.name = name;
  room.width = 4096;
  room.height = 4096;
  for (int32_t i = 0; i < count; ++i) {
    kvd::RoomInstance placed;
    placed.id = firstId + i;
    placed.object = 0;
    placed.x = (i * 37) % 4000;
    placed.y = (i * 91) % 4000;
    room.instances.push_back(placed);
  }
  return room;
}

// Loads the game once and starts its first room; the collector stays off, so the frame's own
// work is what is measured.
void LoadGame() {
  static bool loaded = false;
  if (loaded) return;
  loaded = true;
  GC_SetEnabled(false);
  CompiledGame_Create();
  kvd::DataFile data;
  data.header.layoutGeneration = 1;
  data.header.roomOrder = {kRoomSmall, kRoomLarge};
  data.header.lastInstanceId = 200000;
  kvd::Object walker;
  walker.name = "obj_bench_walker";
  walker.events.push_back({EVENT_STEP, EVENT_STEP_NORMAL, CompiledGame_FindCodeIndex("ksl_Object_obj_bench_walker_Step_0")});
  data.objects = std::vector<std::optional<kvd::Object>>{walker};
  data.rooms = std::vector<std::optional<kvd::Room>>{RoomOf("rm_bench_small", 1000, 100001),
                                                     RoomOf("rm_bench_large", 10000, 110001)};
  bench_data::Load(data, Room_InstallChunkReader);
  g_Running = 1;
  Run_StartGame();
}

void EnterRoom(int32_t index) {
  if (g_CurrentRoomIndex == index) return;
  Command_RoomGoto(index);
  Run_HandlePendingRoom();
}

void BM_FrameStep(benchmark::State& state) {
  LoadGame();
  EnterRoom(state.range(0) == 1000 ? kRoomSmall : kRoomLarge);
  ReZStep();  // the first frame settles the lists and the input step
  const int64_t before = g_Steps;
  for (auto _ : state) ReZStep();
  state.counters["steps_per_frame"] =
      benchmark::Counter(static_cast<double>(g_Steps - before), benchmark::Counter::kAvgIterations);
  state.SetItemsProcessed(state.iterations() * Run_CurrentRoom->activeCount);
}

BENCHMARK(BM_FrameStep)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
