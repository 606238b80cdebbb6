// Drawing API frames off-screen: 10,000 filled rectangles, one 60,000-vertex script vertex
// buffer submitted (drawn through the batch in chunks), and a layer of lights' discs, each frame
// drawn and waited for.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/BenchClock.h"
#include "bench/OffscreenDevice.h"
#include "runtime/Files/Buffer/Buffer_Vertex.h"
#include "runtime/Files/Graphics/DrawShapes.h"
#include "runtime/Files/Graphics_API/DrawState.h"
#include "runtime/Files/Graphics_API/WinMetro/RenderStateManager.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexBuilder.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexFormat.h"

namespace {

using bench_device::FinishFrame;

void BM_FilledRectangles(benchmark::State& state) {
  const int count = int(state.range(0));
  if (!bench_device::Start(state)) return;
  Draw_SetColour(0x3366CC);
  for (auto _ : state) {
    VertexBuilder_FrameReset();
    for (int i = 0; i < count; ++i) {
      const float x = float((i * 7) % 624), y = float((i * 13) % 464);
      Draw_Rectangle(x, y, x + 15, y + 15, false);
    }
    FinishFrame();
  }
  state.SetItemsProcessed(state.iterations() * count);
  state.SetLabel("rectangles");
  bench_device::Stop();
}
BENCHMARK(BM_FilledRectangles)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_VertexBufferSubmit(benchmark::State& state) {
  const int vertices = int(state.range(0));
  if (!bench_device::Start(state)) return;
  VertexFormat_Begin();
  VertexFormat_Add(kVertexTypeFloat2, kUsagePosition);
  VertexFormat_Add(kVertexTypeColour, kUsageColour);
  const uint32_t format = VertexFormat_End();
  const int32_t vb = VertexBuffer_Create(kVertexBufferDefaultCapacity);
  VertexBuffer_Begin(vb, int32_t(format));
  for (int i = 0; i < vertices; ++i) {
    const float xy[2] = {float((i * 7) % 640), float((i * 13) % 480)};
    VertexBuffer_AppendFast(vb, xy, sizeof xy);
    VertexBuffer_WriteColourFast(vb, 0x3366CC, 1.0);
  }
  VertexBuffer_End(vb);
  for (auto _ : state) {
    VertexBuilder_FrameReset();
    VertexBuffer_Submit(VertexBuffer_Get(vb), kPrimTriangleList, nullptr);
    FinishFrame();
  }
  state.SetItemsProcessed(state.iterations() * vertices);
  state.SetLabel("vertices");
  VertexBuffer_DeleteAll();
  VertexFormat_FreeAll();
  bench_device::Stop();
}
BENCHMARK(BM_VertexBufferSubmit)->Arg(60000)->Unit(benchmark::kMillisecond);

// The map's layer of lights: three white discs over the frame, blended normally, then three
// smaller ones subtracting, their radii breathing a part of a texel each frame. At an alpha of
// one the device folds the blend (the discs opaque); at 254/255 it blends as set: the same work
// but for that, side by side. `process_ms` a frame is the whole process's, the rasteriser's
// threads with it.
void BM_LightDiscs(benchmark::State& state) {
  const bool opaque = state.range(0) != 0;
  if (!bench_device::Start(state)) return;
  Draw_SetColour(0xFFFFFF);
  Draw_SetAlpha(opaque ? 1.0f : 254.0f / 255.0f);
  constexpr int kNormal = 0, kSubtract = 3;
  int64_t frame = 0;
  const double start = kv_bench::ProcessSeconds();
  for (auto _ : state) {
    VertexBuilder_FrameReset();
    const float breath = 5.0f * std::sin(float(frame++) / 30.0f);
    RenderStateManager_SetBlendPreset(kNormal);
    for (int i = 0; i < 3; ++i) Draw_Circle(160.0f + 160.0f * float(i), 240.0f, 150.0f + breath, false);
    RenderStateManager_SetBlendPreset(kSubtract);
    for (int i = 0; i < 3; ++i) Draw_Circle(160.0f + 160.0f * float(i), 240.0f, 130.0f + breath, false);
    RenderStateManager_SetBlendPreset(kNormal);
    FinishFrame();
  }
  state.counters["process_ms"] = (kv_bench::ProcessSeconds() - start) * 1e3 / double(frame);
  state.SetLabel(opaque ? "opaque: folded" : "alpha 254/255: blended");
  bench_device::Stop();
}
BENCHMARK(BM_LightDiscs)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
