// DrawRoom off-screen, per frame: a room of 8 layers holding 2,000 sprite instances (16 x 16, spread
// over the room) and an 80 x 67 tilemap of 24-px tiles, drawn through the whole-room view onto the
// application surface, stretched into the window, with the GUI pass (no GUI events); a frame ends
// with the wait for the frame target.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/BenchTileset.h"
#include "bench/OffscreenDevice.h"
#include "runtime/Files/Code/ObjectContainer.h"
#include "runtime/Files/Graphics/RoomDraw.h"
#include "runtime/Files/Graphics/Surface.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/InstanceSeam.h"
#include "runtime/Files/Room/Layer.h"
#include "runtime/Files/Room/LayerManagement.h"
#include "runtime/Files/Room/LayerRoom.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Files/Room/Room_Main.h"
#include "runtime/Files/Runner/DataFileHeader.h"
#include "runtime/Files/Sprite/Sprite.h"
#include "tests/support/TestSprites.h"

namespace {

constexpr int32_t kLayers = 8;
constexpr int32_t kInstances = 2000;
constexpr int32_t kColumns = 80, kRows = 67;

std::vector<uint32_t> g_Cells;

void BuildRoom() {
  if (!g_GCObjectContainer) GCObjectContainer_Create();
  bench_tileset::LoadTileset();
  LayoutGeneration2 = false;  // the fixed view: no camera table needed
  Layer_InstallHooks();
  Layer_InitPools();
  InstanceSeam_Reset();
  InstanceSeam_StartRoom();
  InstanceSeam_DefineObject(0, "obj_thing", -1);
  Room_SetLastInstanceId(100000);
  test_sprites::OpaqueAt(0, 16, 16, 1);
  CRoom* room = Run_CurrentRoom;
  room->width = kColumns * bench_tileset::kTile;
  room->height = kRows * bench_tileset::kTile;
  for (int32_t i = 0; i < kLayers; ++i) Layer_CreateAtDepth(room, i * 10);
  for (int32_t i = 0; i < kInstances; ++i) {
    const float x = float((i * 37) % room->width), y = float((i * 53) % room->height);
    CInstance* instance = room->CreateInstanceAtDepth(x, y, float((i % kLayers) * 10), 0);
    instance->sprite_index = 0;
    instance->instanceFlags |= INSTANCE_VISIBLE;
    Layer_PlaceInstance(room, instance);
  }
  g_Cells.resize(size_t(kColumns) * kRows);
  for (size_t i = 0; i < g_Cells.size(); ++i) g_Cells[i] = uint32_t(1 + i % 39);
  auto* map = static_cast<CLayerTilemapElement*>(Layer_AllocElement(LAYER_ELEMENT_TILEMAP));
  map->tileset = 0;
  map->width = kColumns;
  map->height = kRows;
  map->cells = g_Cells.data();
  Layer_AddElement(room, Layer_CreateAtDepth(room, 1000), map, true);
}

void BM_DrawRoom(benchmark::State& state) {
  if (!bench_device::Start(state)) return;
  TextureTable_InstallHooks();
  BuildRoom();
  for (auto _ : state) {
    VertexBuilder_FrameReset();
    DrawRoom();
    bench_device::FinishFrame();
  }
  state.SetLabel("frames of 8 layers, 2000 sprites, 5360 tiles");
  bench_device::Stop();
}
BENCHMARK(BM_DrawRoom)->Unit(benchmark::kMicrosecond);

}  // namespace
