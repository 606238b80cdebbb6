// Vector sprite frames off-screen: a frame of 200 placed shapes (each a rectangle with an
// anti-aliasing fringe, solid or gradient filled) drawn 500 times per frame through
// Vector_DrawFrame, with the fringes on and off; a frame is the batch reset, the draws, the flush
// and the wait for the frame to finish. Also the reader on the same data.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/OffscreenDevice.h"
#include "runtime/Files/Graphics_API/DrawState.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexBuilder.h"
#include "runtime/Files/Sprite/Sprite.h"
#include "runtime/Files/Sprite/VectorSprite.h"
#include "tests/support/TestSprites.h"
#include "tests/support/TestVectorData.h"

namespace {

constexpr int kShapes = 200;

std::vector<uint8_t> Art() {
  std::vector<vector_test::Shape> shapes;
  std::vector<vector_test::Placed> objects;
  for (int i = 0; i < kShapes; ++i) {
    vector_test::Shape s;
    const float x = float(i % 20) * 3, y = float(i / 20) * 3;
    s.rects = {{x, y, x + 4, y + 4}};
    s.colour = 0xFF000000u | uint32_t(i * 0x010203);
    s.gradient = i % 4 == 0;
    s.colour2 = 0xFFFFFFFFu;
    s.fringe = true;
    shapes.push_back(s);
    objects.push_back({i, i + 1, 0, 0, 0});
  }
  return vector_test::Build(shapes, objects, 64, 32);
}

void BM_DrawVectorFrame(benchmark::State& state) {
  const int count = int(state.range(0));
  const bool fringes = state.range(1) != 0;
  if (!bench_device::Start(state)) return;
  TextureTable_InstallHooks();
  Sprite_FreeAll();
  CSprite* sprite = test_sprites::EmptyAt(0);
  const std::vector<uint8_t> art = Art();
  if (sprite == nullptr || !Vector_Load(sprite, art.data(), uint32_t(art.size()), 0, 0, false)) {
    state.SkipWithError("the vector data did not load");
    bench_device::Stop();
    return;
  }
  g_DrawSwitches.vectorAntiAlias = fringes;
  for (auto _ : state) {
    VertexBuilder_FrameReset();
    for (int i = 0; i < count; ++i) {
      Vector_DrawFrame(sprite, 0, 0, 0, float((i * 7) % 576), float((i * 13) % 448), 1, 1, 0, 0xFFFFFF, 1);
    }
    bench_device::FinishFrame();
  }
  state.SetItemsProcessed(state.iterations() * count * kShapes);
  state.SetLabel("shapes");
  Sprite_FreeAll();
  Texture_FreeAll();
  bench_device::Stop();
}
BENCHMARK(BM_DrawVectorFrame)->Args({500, 1})->Args({500, 0})->Unit(benchmark::kMillisecond);

void BM_ReadVectorData(benchmark::State& state) {
  if (!bench_device::Start(state)) return;
  TextureTable_InstallHooks();
  Sprite_FreeAll();
  CSprite* sprite = test_sprites::EmptyAt(0);
  const std::vector<uint8_t> art = Art();
  for (auto _ : state) {
    benchmark::DoNotOptimize(Vector_Load(sprite, art.data(), uint32_t(art.size()), 0, 0, false));
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(art.size()));
  Sprite_FreeAll();
  Texture_FreeAll();
  bench_device::Stop();
}
BENCHMARK(BM_ReadVectorData)->Unit(benchmark::kMicrosecond);

}  // namespace
