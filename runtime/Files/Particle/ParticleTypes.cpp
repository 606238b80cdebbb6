// The particle type table.
#include "runtime/Platform/MemoryManager.h"


#include "runtime/Files/Particle/Particle.h"
#include "runtime/Files/Particle/ParticleTable.h"

// A type's id is its index here, and a null entry is a free slot, so live entries must never be
// moved to close gaps.
CParticleType** g_ParticleTypes = nullptr;
// The length of the table with its empty slots, not the number of live types.
int32_t g_ParticleTypeCount = 0;

namespace {

// Every field of the default table; the last three colour values and the additive flag are not
// among them and keep what they hold.
void SetDefaults(CParticleType* t) {
  t->sprite = -1;
  t->animate = 1;
  t->stretch = 0;
  t->randomStart = 0;
  t->shape = 0;
  t->sizeMin = t->sizeMax = 1.0f;
  t->sizeIncrement = t->sizeWiggle = 0;
  t->xScale = t->yScale = 1.0f;
  t->lifeMin = t->lifeMax = 100;
  t->deathType = t->deathNumber = 0;
  t->stepType = t->stepNumber = 0;
  t->speedMin = t->speedMax = t->speedIncrement = t->speedWiggle = 0;
  t->directionMin = t->directionMax = t->directionIncrement = t->directionWiggle = 0;
  t->gravityAmount = 0;
  t->gravityDirection = 270;
  t->angleMin = t->angleMax = t->angleIncrement = t->angleWiggle = 0;
  t->angleRelative = 0;
  t->colourMode = 0;
  t->colour[0] = t->colour[1] = t->colour[2] = 0xFFFFFF;
  t->alpha1 = t->alpha2 = t->alpha3 = 1.0f;
}

}  // namespace

// Takes the slot first, which may move the table, and so stores the record through the global
// afterwards.
int32_t ParticleType_Create() {
  const int32_t slot = ParticleTable_TakeSlot(g_ParticleTypes, g_ParticleTypeCount);
  // The cleared block gives the fields that SetDefaults does not write a start of zero.
  auto* type = static_cast<CParticleType*>(KV_ALLOC_CLEAR(sizeof(CParticleType)));
  SetDefaults(type);
  g_ParticleTypes[slot] = type;
  return slot;
}

// Resets the record in place, so its id and pointers to it stay valid; an unknown id is ignored.
void ParticleType_Clear(int32_t type) {
  if (CParticleType* t = ParticleType_Find(type)) SetDefaults(t);
}

void ParticleType_Destroy(int32_t type) {
  CParticleType* t = ParticleType_Find(type);
  if (t == nullptr) return;
  KV_FREE(t);
  // Emptying the slot keeps the other ids unchanged and lets a later create reuse this one.
  g_ParticleTypes[type] = nullptr;
}

void ParticleType_DestroyAll() {
  for (int32_t i = 0; i < g_ParticleTypeCount; ++i) KV_FREE(g_ParticleTypes[i]);
  KV_FREE(g_ParticleTypes);
  g_ParticleTypes = nullptr;
  g_ParticleTypeCount = 0;
  Effect_ForgetTypes();
}

int32_t ParticleType_CountLive(int32_t* highest, int32_t* tableLength) {
  return ParticleTable_CountLive(g_ParticleTypes, g_ParticleTypeCount, highest, tableLength);
}
