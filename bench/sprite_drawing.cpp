// Sprite frames off-screen into 640 x 480: 1,000, 10,000 and 50,000 draws of a 16 x 16 sprite per
// frame, each rotated and tinted, through the registered draw_sprite_ext built-in, through the
// Graphics_DrawSpriteExt fast path compiled code calls, and through CSprite::Draw directly, all on
// one page; a frame is the batch reset, the draws, the flush and the wait for the frame to finish
// (a read of the frame target). The time per sprite should not grow with the count.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/OffscreenDevice.h"
#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Function/FunctionGraphics.h"
#include "runtime/Files/Graphics_API/DrawState.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexBuilder.h"
#include "runtime/Files/Sprite/Sprite.h"
#include "tests/support/TestSprites.h"

namespace {

using bench_device::FinishFrame;

bool StartDevice(benchmark::State& state) {
  if (!bench_device::Start(state)) return false;
  TextureTable_InstallHooks();
  return true;
}

void StopDevice() {
  Sprite_FreeAll();
  Texture_FreeAll();
  bench_device::Stop();
}

// A colour of its own for each sprite.
uint32_t Tint(int i) { return 0x404040u + uint32_t(i * 2654435761u) % 0xBFBFBFu; }

// A 16 x 16 sprite with a transparent corner, origin in the middle.
CSprite* MakeSprite() {
  Sprite_FreeAll();
  return test_sprites::FromAlphaAt(0, 16, 16, 1, false, [](int32_t x, int32_t y) { return x + y > 3 ? 255 : 0; }, 8,
                                   8);
}

void BM_DrawSpriteExtBuiltin(benchmark::State& state) {
  const int count = int(state.range(0));
  if (!StartDevice(state)) return;
  MakeSprite();
  Graphics_RegisterBuiltins();
  int32_t id = -1;
  if (!Function_FindByName("draw_sprite_ext", &id)) {
    state.SkipWithError("draw_sprite_ext is not registered");
    StopDevice();
    return;
  }
  const BuiltinFunctionHandler handler = Function_Entry(id).handler;
  std::vector<RValue> args(9);
  for (RValue& a : args) {
    a.flags = 0;
    RValue_FromReal(&a, 0);
  }
  RValue_FromReal(&args[4], 1);
  RValue_FromReal(&args[5], 1);
  RValue_FromReal(&args[7], 0xFFFFFF);
  RValue_FromReal(&args[8], 1);
  RValue result;
  result.flags = 0;
  for (auto _ : state) {
    VertexBuilder_FrameReset();
    for (int i = 0; i < count; ++i) {
      args[2].real = double(8 + (i * 7) % 624);
      args[3].real = double(8 + (i * 13) % 464);
      args[6].real = double(i % 360);
      args[7].real = double(Tint(i));
      RValue_FromReal(&result, 0);
      handler(&result, nullptr, nullptr, 9, args.data());
    }
    FinishFrame();
  }
  state.SetItemsProcessed(state.iterations() * count);
  state.SetLabel("sprites");
  StopDevice();
}
BENCHMARK(BM_DrawSpriteExtBuiltin)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_DrawSpriteExtFastPath(benchmark::State& state) {
  const int count = int(state.range(0));
  if (!StartDevice(state)) return;
  MakeSprite();
  for (auto _ : state) {
    VertexBuilder_FrameReset();
    for (int i = 0; i < count; ++i) {
      Graphics_DrawSpriteExt(nullptr, 0, 0, float(8 + (i * 7) % 624), float(8 + (i * 13) % 464), 1, 1,
                             float(i % 360), Tint(i), 1);
    }
    FinishFrame();
  }
  state.SetItemsProcessed(state.iterations() * count);
  state.SetLabel("sprites");
  StopDevice();
}
BENCHMARK(BM_DrawSpriteExtFastPath)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_SpriteDrawDirect(benchmark::State& state) {
  const int count = int(state.range(0));
  if (!StartDevice(state)) return;
  const CSprite* sprite = MakeSprite();
  for (auto _ : state) {
    VertexBuilder_FrameReset();
    for (int i = 0; i < count; ++i) {
      sprite->Draw(0, float(8 + (i * 7) % 624), float(8 + (i * 13) % 464), 1, 1, float(i % 360), Tint(i), 1);
    }
    FinishFrame();
  }
  state.SetItemsProcessed(state.iterations() * count);
  state.SetLabel("sprites");
  StopDevice();
}
BENCHMARK(BM_SpriteDrawDirect)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace
