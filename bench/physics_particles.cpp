// The particle step: 5,000 particles dropped as a block into an open static box and stepped at
// 60 steps a second while they fall and settle; reports particles stepped per second (a
// neighbour search that grew with the square of the count would show here at once).
#include <benchmark/benchmark.h>
#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include "runtime/Files/Physics/PhysicsParticleSystem.h"
#include "bench/BenchIterations.h"

namespace {

void ParticlesSettlingInABox(benchmark::State& state) {
  b2World world(b2Vec2(0, 10));
  b2BodyDef def;
  b2Body* box = world.CreateBody(&def);
  b2PolygonShape part;
  part.SetAsBox(10.5f, 0.25f, b2Vec2(0, 20.25f), 0);
  box->CreateFixture(&part, 0);
  part.SetAsBox(0.25f, 10.0f, b2Vec2(-10.25f, 10.0f), 0);
  box->CreateFixture(&part, 0);
  part.SetAsBox(0.25f, 10.0f, b2Vec2(10.25f, 10.0f), 0);
  box->CreateFixture(&part, 0);
  CPhysicsParticleSystem system(&world);
  system.radius = 0.1f;
  b2PolygonShape block;
  block.SetAsBox(7.0f, 7.0f);  // about 70 x 70 lattice points 0.2 m apart: 5,000 particles
  PhysicsParticleGroupDef group;
  group.position.Set(0, 7.5f);
  group.shape = &block;
  system.CreateParticleGroup(group);
  for (auto _ : state) {
    world.Step(1.0f / 60.0f, 8, 3);
    system.Step(1.0f / 60.0f);
    benchmark::DoNotOptimize(system.positions.data());
  }
  state.SetItemsProcessed(state.iterations() * system.Count());
  state.counters["particles"] = system.Count();
}
BENCHMARK(ParticlesSettlingInABox)->Iterations(kv_bench::Iterations(300))->Unit(benchmark::kMillisecond);

}  // namespace
