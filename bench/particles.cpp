// Particles off-screen: 20,000 disk particles in 4 systems, each frame one ParticleSystem_UpdateAll
// (motion with gravity and wiggles, size, two-colour blend, alpha) and the drawing of the four
// systems; a frame is the batch reset, the update, the draws, the flush and the wait.
#include <benchmark/benchmark.h>

#include "bench/OffscreenDevice.h"
#include "runtime/Files/Base/Random.h"
#include "runtime/Files/Function/ParticleShapeTextures.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexBuilder.h"
#include "runtime/Files/Particle/Particle.h"

namespace {

void BM_ParticleUpdateAndDraw(benchmark::State& state) {
  const int32_t perSystem = int32_t(state.range(0)) / 4;
  if (!bench_device::Start(state)) return;
  TextureTable_InstallHooks();
  Particle_CreateShapeTextures();
  Particle_Reset();
  Random_SetSeed(5);
  const int32_t type = ParticleType_Create();
  CParticleType* t = ParticleType_Find(type);
  t->shape = 1;
  t->sizeMin = 0.1f;
  t->sizeMax = 0.3f;
  t->lifeMin = t->lifeMax = 1 << 30;  // alive for the whole run
  t->speedMin = 0.5f;
  t->speedMax = 2;
  t->directionMax = 360;
  t->directionWiggle = 10;
  t->gravityAmount = 0.01f;
  t->colourMode = 1;
  t->colour[0] = 0x0000FF;
  t->colour[1] = 0xFF0000;
  int32_t systems[4];
  for (int32_t i = 0; i < 4; ++i) {
    systems[i] = ParticleSystem_Create(-1, true);
    Particle_Create(systems[i], 160.0f + 100.0f * float(i), 240, type, perSystem);
  }
  for (auto _ : state) {
    VertexBuilder_FrameReset();
    ParticleSystem_UpdateAll();
    for (int32_t s : systems) ParticleSystem_Draw(s);
    bench_device::FinishFrame();
  }
  state.SetItemsProcessed(state.iterations() * int64_t(perSystem) * 4);
  state.SetLabel("particles");
  Particle_Shutdown();
  Texture_FreeAll();
  bench_device::Stop();
}
BENCHMARK(BM_ParticleUpdateAndDraw)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
