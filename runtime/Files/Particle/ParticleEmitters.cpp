// Emitters: regions of one system, addressed by their index in the system's emitter array. A
// destroyed emitter keeps its record until a later create reuses the slot.
#include "runtime/Files/Particle/Particle.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"

// Keeps each system's emitters in a growable array of pointers and hands out array indices as
// handles. Callers go through AliveEmitter, which turns a stale or invalid handle into a null
// pointer that they ignore; ParticleEmitter_Stream does its own lookup. g_ParticleEmitterLive
// counts live emitters across all systems, so code that changes an alive flag or frees a record
// must adjust it.
int32_t g_ParticleEmitterLive = 0;

namespace {

// Null covers four cases: no such system, an index out of range, an empty slot, and a record whose
// emitter was destroyed.
CParticleEmitter* AliveEmitter(int32_t system, int32_t emitter) {
  const CParticleSystem* s = ParticleSystem_Find(system);
  if (s == nullptr || emitter < 0 || emitter >= s->emitterCount) return nullptr;
  CParticleEmitter* e = s->emitters[emitter];
  return e != nullptr && e->alive ? e : nullptr;
}

// Leaves the alive flag alone, so ParticleEmitter_Clear can use it on an emitter that stays live.
void ResetEmitter(CParticleEmitter* e) {
  e->streamNumber = 0;
  e->streamType = 0;
  e->xMin = e->xMax = e->yMin = e->yMax = 0;
  e->shape = 0;
  e->distribution = 0;
}

}  // namespace

int32_t ParticleEmitter_Create(int32_t system) {
  CParticleSystem* s = ParticleSystem_Find(system);
  if (s == nullptr) return -1;
  int32_t slot = 0;
  while (slot < s->emitterCount && s->emitters[slot] != nullptr && s->emitters[slot]->alive) ++slot;
  // The search passed only live emitters, so the array grows by one null entry. With 0, 1 and 2
  // live the new index is 3; had 1 been destroyed, the search would have stopped there.
  if (slot == s->emitterCount) {
    s->emitters = static_cast<CParticleEmitter**>(
        KV_REALLOC(s->emitters, sizeof(CParticleEmitter*) * size_t(s->emitterCount + 1)));
    s->emitters[s->emitterCount++] = nullptr;
  }
  // Bound after the reallocation, which may move the array.
  CParticleEmitter*& e = s->emitters[slot];
  if (e == nullptr) e = static_cast<CParticleEmitter*>(KV_ALLOC_CLEAR(sizeof(CParticleEmitter)));
  e->alive = 1;
  // A reused record still holds the region and stream of its previous emitter.
  ResetEmitter(e);
  ++g_ParticleEmitterLive;
  return slot;
}

// A second call finds no live emitter, so the live count drops only once.
void ParticleEmitter_Destroy(int32_t system, int32_t emitter) {
  if (CParticleEmitter* e = AliveEmitter(system, emitter)) {
    e->alive = 0;
    --g_ParticleEmitterLive;
  }
}

void ParticleEmitter_DestroyAll(int32_t system) {
  CParticleSystem* s = ParticleSystem_Find(system);
  if (s == nullptr) return;
  for (int32_t i = 0; i < s->emitterCount; ++i) {
    // Destroyed emitters were already subtracted, but their records still have to be freed below.
    if (s->emitters[i] != nullptr && s->emitters[i]->alive) --g_ParticleEmitterLive;
    KV_FREE(s->emitters[i]);
  }
  KV_FREE(s->emitters);
  s->emitters = nullptr;
  s->emitterCount = 0;
}

bool ParticleEmitter_Exists(int32_t system, int32_t emitter) {
  return AliveEmitter(system, emitter) != nullptr;
}

void ParticleEmitter_Clear(int32_t system, int32_t emitter) {
  if (CParticleEmitter* e = AliveEmitter(system, emitter)) ResetEmitter(e);
}

void ParticleEmitter_Region(int32_t system, int32_t emitter, float xMin, float xMax, float yMin,
                            float yMax, int32_t shape, int32_t distribution) {
  CParticleEmitter* e = AliveEmitter(system, emitter);
  if (e == nullptr) return;
  e->xMin = xMin;
  e->xMax = xMax;
  e->yMin = yMin;
  e->yMax = yMax;
  e->shape = shape;
  e->distribution = distribution;
}

// Stored on a destroyed emitter too (it then releases nothing).
void ParticleEmitter_Stream(int32_t system, int32_t emitter, int32_t type, int32_t number) {
  const CParticleSystem* s = ParticleSystem_Find(system);
  if (s == nullptr) {
    if (g_DebugConsole) g_DebugConsole->Output("part_emitter_stream :: particle system does not exist!\n");
    return;
  }
  if (emitter < 0 || emitter >= s->emitterCount || s->emitters[emitter] == nullptr) {
    if (g_DebugConsole) g_DebugConsole->Output("part_emitter_stream :: specified emitter does not exist\n");
    return;
  }
  s->emitters[emitter]->streamType = type;
  s->emitters[emitter]->streamNumber = number;
}

int32_t ParticleEmitter_CountLive() { return g_ParticleEmitterLive; }
