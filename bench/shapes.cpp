// Drawing API frames off-screen: 10,000 filled rectangles, and one 60,000-vertex script vertex
// buffer submitted (drawn through the batch in chunks), each frame drawn and waited for.
#include <benchmark/benchmark.h>

#include "bench/OffscreenDevice.h"
#include "runtime/Files/Buffer/Buffer_Vertex.h"
#include "runtime/Files/Graphics/DrawShapes.h"
#include "runtime/Files/Graphics_API/DrawState.h"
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

}  // namespace
