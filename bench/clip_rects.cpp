// A call drawn again within many clip rectangles, as a changed frame draws each call that meets
// the rectangles where it changed: once a rectangle, the scissor box changed before each draw,
// beside one instanced draw whose instances each take their own box (where the core can).
// Off-screen, on the software rasteriser; six calls a frame within sixteen rectangles, then one
// texel read back, so that each frame is drawn.
//   BM_DrawAgainWithin/<by instance>/<vertices a call>
// cpu_time is the main thread's; `process_ms` the whole process's a frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "bench/BenchClock.h"
#include "host/gpu/GpuBuiltinShaders.h"
#include "host/gpu/GpuCarriedTargets.h"
#include "host/gpu/GpuContext.h"
#include "host/gpu/GpuDevice.h"
#include "host/gpu/GpuFaults.h"
#include "host/gpu/GpuFrameRecord.h"
#include "host/gpu/GpuInternal.h"

namespace {

using namespace host::gpu;

constexpr uint32_t kWidth = 480, kHeight = 270;
constexpr int kCalls = 6;
constexpr uint32_t kRects = 16;

struct Vertex {
  float x, y, z;
  uint32_t colour;
};

// `vertices` of a fan of triangles over the middle of the target, half transparent.
std::vector<Vertex> Disc(uint32_t vertices) {
  std::vector<Vertex> out;
  const uint32_t triangles = vertices / 3;
  for (uint32_t t = 0; t < triangles; ++t) {
    const float a = 6.2831853f * float(t) / float(triangles), b = 6.2831853f * float(t + 1) / float(triangles);
    out.push_back({0, 0, 0, 0x80FF8040u});
    out.push_back({0.9f * std::cos(a), 0.9f * std::sin(a), 0, 0x80FF8040u});
    out.push_back({0.9f * std::cos(b), 0.9f * std::sin(b), 0, 0x80FF8040u});
  }
  return out;
}

void BM_DrawAgainWithin(benchmark::State& state) {
  const bool byInstance = state.range(0) != 0;
  Faults() = FaultInjection{};
  Faults().ignoreClipsByInstance = !byInstance;
  const uint32_t levels[] = {kFeatureLevel11_0};
  Device* device = nullptr;
  DeviceContext* c = nullptr;
  if (CreateDevice(DriverType::Hardware, levels, 1, nullptr, &device, nullptr, &c) != S_OK) {
    state.SkipWithError("no off-screen device");
    return;
  }
  Texture2DDesc d;
  d.width = kWidth;
  d.height = kHeight;
  d.format = DXGI_FORMAT_R8G8B8A8_UNORM;
  d.bindFlags = kBindRenderTarget | kBindShaderResource;
  Texture2D* target = nullptr;
  RenderTargetView* view = nullptr;
  CreateTexture2D(device, d, &target);
  CreateRenderTargetView(device, target, &view);
  uint32_t count = 0;
  const ProgramBinding* bindings = BuiltinProgramBindings(&count);
  Program* program = nullptr;
  CreateProgram(device, BuiltinVertexSource(BuiltinProgram::Colour), BuiltinPixelSource(BuiltinProgram::Colour),
                bindings, count, &program, nullptr, 0);
  if (!program || program->clipsByInstance != byInstance) {
    state.SkipWithError(byInstance ? "the core draws no clip rectangles by instance" : "no program");
    return;
  }
  float matrices[48] = {};
  for (int m = 0; m < 3; ++m)
    for (int i = 0; i < 4; ++i) matrices[m * 16 + i * 5] = 1.0f;
  Buffer* constants[3] = {};
  uint8_t zeros[32] = {};
  CreateBuffer(device, {192, Usage::Default, kBindConstantBuffer, 0}, matrices, &constants[0]);
  CreateBuffer(device, {16, Usage::Default, kBindConstantBuffer, 0}, zeros, &constants[1]);
  CreateBuffer(device, {32, Usage::Default, kBindConstantBuffer, 0}, zeros, &constants[2]);
  const InputElementDesc elements[] = {{"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0},
                                       {"COLOR", 0, DXGI_FORMAT_R8G8B8A8_UNORM, 0, 12}};
  InputLayout* layout = nullptr;
  CreateInputLayout(device, elements, 2, &layout);
  Buffer* vb = nullptr;
  CreateBuffer(device, {4096, Usage::Dynamic, kBindVertexBuffer, kCpuAccessWrite}, nullptr, &vb);
  SetProgram(c, program);
  VSSetConstantBuffer(c, 0, constants[0]);
  VSSetConstantBuffer(c, 1, constants[1]);
  PSSetConstantBuffer(c, 0, constants[2]);
  OMSetRenderTargets(c, 1, &view, nullptr);
  RSSetViewport(c, {0, 0, float(kWidth), float(kHeight), 0, 1});
  RSSetScissorRect(c, {0, 0, int32_t(kWidth), int32_t(kHeight)});
  IASetInputLayout(c, layout);
  IASetPrimitiveTopology(c, PrimitiveTopology::TriangleList);
  IASetVertexBuffer(c, vb, sizeof(Vertex), 0);
  const std::vector<Vertex> disc = Disc(uint32_t(state.range(1)));
  const auto* bytes = reinterpret_cast<const uint8_t*>(disc.data());
  const uint32_t vertices = uint32_t(disc.size());
  // Two columns of rectangles down the target's sides, as a light's rim crosses the view.
  Rect rects[kRects];
  for (uint32_t i = 0; i < kRects; ++i) {
    const int32_t left = i % 2 ? 400 : 16, top = int32_t(i / 2) * 32;
    rects[i] = {left, top, left + 48, top + 32};
  }
  std::vector<uint8_t> texels;
  const Rect texel{0, 0, 1, 1};
  int64_t frames = 0;
  const double start = kv_bench::ProcessSeconds();
  for (auto _ : state) {
    for (int call = 0; call < kCalls; ++call) {
      SetDrawClip(c, &rects[0]);
      DrawVertexBytes(c, bytes, disc.size() * sizeof(Vertex), vertices);
      if (byInstance) {
        DrawVertexBytesAgainWithin(c, vertices, rects + 1, kRects - 1);
      } else {
        for (uint32_t i = 1; i < kRects; ++i) {
          SetDrawClip(c, &rects[i]);
          DrawVertexBytesAgain(c, vertices);
        }
      }
    }
    SetDrawClip(c, nullptr);
    ReadBackTexelsWithin(c, target, &texel, 1, &texels);
    ++frames;
  }
  state.counters["process_ms"] = (kv_bench::ProcessSeconds() - start) * 1e3 / double(frames);
  OMSetRenderTargets(c, 0, nullptr, nullptr);
  SetProgram(c, nullptr);
  for (Buffer* b : constants) Release(b);
  Release(vb);
  Release(layout);
  Release(program);
  Release(view);
  Release(target);
  Release(c);
  Release(device);
  Faults() = FaultInjection{};
}
BENCHMARK(BM_DrawAgainWithin)->ArgsProduct({{0, 1}, {6, 24, 60, 120, 216}})->Unit(benchmark::kMillisecond);

}  // namespace
