// Vertex batching: textured quads appended to the batch (CPU side, the batch copied into a
// stand-in buffer as a flush would), and whole frames of 10,000 textured quads drawn off-screen.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "runtime/Files/Graphics_API/WinMetro/GraphicsHooks.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Display.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Functions.h"
#include "runtime/Files/Graphics_API/WinMetro/RenderStateManager.h"
#include "runtime/Files/Graphics_API/WinMetro/ShaderM.h"
#include "runtime/Files/Graphics_API/WinMetro/StateManager.h"
#include "runtime/Files/Graphics_API/WinMetro/TexturePage.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexBuilder.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexFormat.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

struct Vertex24 {
  float u, v;
  uint32_t colour;
  float x, y, z;
};

inline void WriteQuad(Vertex24* v, float x, float y, float w, float h, uint32_t colour) {
  v[0] = {0, 0, colour, x, y, 0};
  v[1] = {1, 0, colour, x + w, y, 0};
  v[2] = {1, 1, colour, x + w, y + h, 0};
  v[3] = v[2];
  v[4] = {0, 1, colour, x, y + h, 0};
  v[5] = v[0];
}

// No device: a flush empties the batch without drawing, so this is the cost of the batch itself.
void BM_ReserveQuads(benchmark::State& state) {
  const int quadsPerFrame = int(state.range(0));
  TexturePage* page = reinterpret_cast<TexturePage*>(uintptr_t(0x1000));  // key only, never bound
  for (auto _ : state) {
    VertexBuilder_FrameReset();
    for (int i = 0; i < quadsPerFrame; ++i) {
      auto* v = static_cast<Vertex24*>(
          VertexBuilder_Reserve(kPrimTriangleList, page, kVertexFormatTextured, 6));
      WriteQuad(v, float(i & 511), float(i >> 9), 16, 16, 0xFFFFFFFF);
    }
    benchmark::DoNotOptimize(VertexBuilder_BatchCount());
    VertexBuilder_Unreserve(VertexBuilder_BatchCount());  // keep the page unbound
  }
  state.SetItemsProcessed(state.iterations() * quadsPerFrame);
  state.SetLabel("quads");
}
BENCHMARK(BM_ReserveQuads)->Arg(1000)->Arg(10000);

// Off-screen device: one frame of 10,000 textured quads on one page, drawn and waited for.
void BM_OffscreenFrame(benchmark::State& state) {
  const int quads = int(state.range(0));
  g_GraphicsHooks = GraphicsHooks{};
  RenderStateManager_InstallHooks();
  StateManager_InstallHooks();
  ShaderM_InstallHooks();
  VertexBuilder_InstallHooks();
  if (!GR_D3D_Init(nullptr, 640, 480, 0) || !GR_D3D_StartFrame()) {
    state.SkipWithError("no off-screen device");
    return;
  }
  std::vector<uint8_t> white(64 * 64 * 4, 0xFF);
  TexturePageInfo info{};
  TexturePage* page = TexturePage_CreateFromPixels(white.data(), 64, 64, &info);
  for (auto _ : state) {
    VertexBuilder_FrameReset();
    for (int i = 0; i < quads; ++i) {
      auto* v = static_cast<Vertex24*>(
          VertexBuilder_Reserve(kPrimTriangleList, page, kVertexFormatTextured, 6));
      WriteQuad(v, float((i * 7) % 624), float((i * 13) % 464), 16, 16, 0xFFFFFFFF);
    }
    VertexBuilder_Flush();
    uint8_t* pixel = GR_ReadFrameTarget(0, 0, 1, 1);  // waits for the frame to finish
    MemoryManager_Free(pixel);
  }
  state.SetItemsProcessed(state.iterations() * quads);
  state.SetLabel("quads");
  VertexBuilder_Shutdown();
  GR_D3D_Release();
  TexturePage_Free(page);
}
BENCHMARK(BM_OffscreenFrame)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
