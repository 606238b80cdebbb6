// The write barrier and the remembered sets. The barrier keeps two promises:
// - while marking, an unmarked object of the collected range that is stored into an object the
//   marking has already passed (or will never visit: outside the range) is queued, so a
//   collection spread over frames never frees what the mutator moved behind its front;
// - a reference from an older generation to a younger one is recorded in the remembered sets,
//   so that collecting the younger generations alone never needs to scan the older ones.
#include "runtime/Files/Code/GCState.h"

#include "runtime/Platform/Assert.h"

namespace {

WriteBarrierObserver g_BarrierObserver = nullptr;

// The barrier's test for a target that the collection under way must still see.
bool NeedsMarking(const KVObjectBase* target) {
  return GC_InCollectedRange(target->gcSlot) && target->lastMarkEpoch != g_GC.epoch &&
         target->generation <= g_GC.topGeneration;
}

}  // namespace

void GC_WriteBarrier(KVObjectBase* container, KVObjectBase* target) {
  if (container == nullptr || target == nullptr) return;
  if (g_BarrierObserver != nullptr) g_BarrierObserver(container, target);
  bool queued = false;
  const bool marking = g_GC.markingState == 1;
  if (marking && NeedsMarking(target) &&
      (container->lastMarkEpoch == g_GC.epoch || !GC_InCollectedRange(container->gcSlot))) {
    GCMark_Queue(target, false);
    queued = true;
  }
  const int32_t targetGeneration = target->generation;
  const int32_t containerGeneration = container->generation;
  if (targetGeneration >= containerGeneration) return;
  if (targetGeneration < 0 || containerGeneration >= GC_GENERATION_COUNT) return;
  g_GCGenerations[targetGeneration].Remember(target);
  if (marking && !queued && NeedsMarking(target)) GCMark_Queue(target, false);
  for (int32_t g = targetGeneration + 1; g < containerGeneration; ++g) {
    g_GCGenerations[g].Remember(container);
  }
}

void GC_SetWriteBarrierObserver(WriteBarrierObserver observer) { g_BarrierObserver = observer; }

void GC_RememberInGeneration(int32_t generation, KVObjectBase* object) {
  if (object == nullptr || generation < 0 || generation >= GC_GENERATION_COUNT) return;
  KV_ASSERT(object->generation >= generation);  // only in the sets of generations up to its own
  g_GCGenerations[generation].Remember(object);
}

void GC_ForgetInGeneration(int32_t generation, KVObjectBase* object) {
  if (generation < 0 || generation >= GC_GENERATION_COUNT) return;
  GCObjectSet& set = g_GCGenerations[generation].remembered;
  if (set.Count() > 0) set.Remove(object);
}

bool GC_IsRemembered(int32_t generation, const KVObjectBase* object) {
  if (generation < 0 || generation >= GC_GENERATION_COUNT) return false;
  return g_GCGenerations[generation].remembered.Find(object) != nullptr;
}

void GC_ForgetObject(KVObjectBase* object) {
  if (object == nullptr) return;
  int32_t top = object->generation;
  if (top >= GC_GENERATION_COUNT) top = GC_GENERATION_COUNT - 1;
  for (int32_t g = 0; g <= top; ++g) GC_ForgetInGeneration(g, object);
}

void GCRemembered_Shift(int32_t topGeneration) {
  for (int32_t g = topGeneration - 2; g >= 0; --g) {
    GCObjectSet& from = g_GCGenerations[g].remembered;
    if (from.Count() == 0) continue;
    GCGeneration& to = g_GCGenerations[g + 1];
    from.ForEach([&to](GCObjectSet::Cell* cell) { to.Remember(cell->value); });
    from.Clear();
  }
}

void GCRemembered_CheckGenerations(int32_t topGeneration) {
#ifndef NDEBUG
  for (int32_t g = 0; g <= topGeneration && g < GC_GENERATION_COUNT; ++g) {
    g_GCGenerations[g].remembered.ForEach([g](const GCObjectSet::Cell* cell) { KV_ASSERT(cell->value->generation >= g); });
  }
#else
  (void)topGeneration;
#endif
}

void GCRemembered_ShrinkBelow(int32_t generation) {
  if (generation > GC_GENERATION_COUNT) generation = GC_GENERATION_COUNT;
  for (int32_t g = 0; g < generation; ++g) {
    GCObjectSet& set = g_GCGenerations[g].remembered;
    int32_t capacity = set.Capacity();
    int32_t count = set.Count();
    if (capacity <= GC_REMEMBERED_CAPACITY || capacity <= GC_REMEMBERED_CAPACITY * count) continue;
    int32_t wanted = static_cast<int32_t>(static_cast<float>(count) * 1.6666666f);
    if (wanted < GC_REMEMBERED_CAPACITY) wanted = GC_REMEMBERED_CAPACITY;
    int32_t target = GCObjectSet::SmearBits(wanted - 1) + 1;  // the power of two >= wanted
    if (target < capacity) set.Rehash(target);
  }
}
