// The per-frame policy: which generations the next collection covers. A collection of
// generations 0..g that stops paying off (survivors grew well past its baseline, it frees a much
// smaller share than it used to, or it takes far longer than the next younger one) escalates the
// next collection to g + 1, never above 3; any other completed collection returns to 0.
// Generation 4 is collected only by GC_Collect (4) and GC_CollectAll.
#include "runtime/Files/Code/GCState.h"

namespace {

// A collection at or below both this count and the time limit below is too small to judge. One
// with 150 objects and 800 microseconds is still examined.
constexpr int32_t kMinimumTouched = 200;
constexpr int64_t kMinimumTraversalTime = 500;  // microseconds
constexpr double kSurvivorGrowthLimit = 2.0;
constexpr float kCollectedRatioCap = 4.0f;
constexpr float kRatioDrop = 0.5f;
constexpr float kBaselineDrift = 1.1f;
constexpr double kTimeGrowthLimit = 2.0;
constexpr int32_t kHighestPolicyGeneration = 3;

// Compares the last collection of g with its baseline and returns at the first test that fires.
// With 1000 marked and 600 collected the baseline is 400 survivors; 900 survivors now give 2.25,
// above the limit of 2. A baseline of zero or less disables this first test.
bool ShouldEscalate(int32_t g) {
  GCGeneration& record = g_GCGenerations[g];
  const int32_t baseline = record.baseMarked - record.baseCollected;
  const double survivorGrowth =
      baseline > 0 ? static_cast<double>(record.touched - record.collected) / baseline : 0.0;
  if (survivorGrowth > kSurvivorGrowthLimit) return true;
  if (g < kHighestPolicyGeneration && record.touched > 0) {
    if (record.baseRatio == 0.0f) return true;
    if (record.baseRatio > 0.0f) {
      const float ratio = static_cast<float>(record.collected) / static_cast<float>(record.touched);
      const float oldBaseRatio = record.baseRatio;
      // The stored ratio drifts up on each check that gets here, while the comparison uses the
      // value from before. If nothing else resets it, a steady ratio equal to the baseline
      // escalates on the ninth check, as 1.1 to the eighth power is about 2.14.
      record.baseRatio = oldBaseRatio * kBaselineDrift;
      if (ratio < kCollectedRatioCap && ratio / oldBaseRatio < kRatioDrop) return true;
    }
  }
  // Generation 0 has no younger one to compare with, and the test for a positive time avoids
  // dividing by zero.
  if ((g == 1 || g == 2) && g_GCGenerations[g - 1].traversalTime > 0) {
    const double timeGrowth = static_cast<double>(record.traversalTime) /
                              static_cast<double>(g_GCGenerations[g - 1].traversalTime);
    if (timeGrowth > kTimeGrowthLimit) return true;
  }
  return false;
}

int32_t ChooseNextGeneration(int32_t g) {
  const GCGeneration& record = g_GCGenerations[g];
  if (record.baseMarked == 0) return 0;
  if (record.touched <= kMinimumTouched && record.traversalTime <= kMinimumTraversalTime) return 0;
  if (!ShouldEscalate(g)) return 0;
  int32_t next = g + 1;
  // Reached from generation 3 or 4. Raising the baseline of generation 3 to its latest marked
  // count keeps the same survivors from triggering again: with 1500 touched and a baseCollected of
  // 600, the new baseline is 900.
  if (next > kHighestPolicyGeneration) {
    next = kHighestPolicyGeneration;
    g_GCGenerations[next].baseMarked = g_GCGenerations[next].touched;
  }
  return next;
}

}  // namespace

// A negative generation leaves the choice to the policy; an explicit one restarts any collection
// under way and overrides a requested generation.
void GC_Collect(int32_t generation) {
  if (generation >= GC_GENERATION_COUNT) return;
  g_GC.statsValid = false;
  // A pending request runs even while collection is disabled.
  if (!g_GC.enabled && !g_GC.collectRequested) return;
  const bool restart = g_GC.collectRequested || generation >= 0;
  if (restart) g_GC.markingState = 0;  // a collection under way begins again
  g_GC.collectRequested = false;
  if (g_GC.markingState == 0) {
    if (generation >= 0) g_GC.nextGeneration = generation;
    GCRemembered_ShrinkBelow(g_GC.nextGeneration);
  }
  GC_MarkAndSweep(g_GC.nextGeneration, g_GC.gcFrame, restart);
  // nextGeneration stays unchanged here, so the following call resumes the same collection;
  // gcFrame advances only on completion.
  if (g_GC.markingState == 1) return;  // the next frame continues it
  const int32_t g = g_GC.nextGeneration;
  g_GC.generationCollected = g;
  g_GC.nextGeneration = ChooseNextGeneration(g);
  ++g_GC.gcFrame;
}

void GC_SetEnabled(bool enabled) { g_GC.enabled = enabled; }

bool GC_IsEnabled() { return g_GC.enabled; }

void GC_RequestCollect() {
  g_GC.collectRequested = true;
  // Overwriting this during a collection is harmless to it, because the request flag makes the
  // next GC_Collect start over.
  g_GC.nextGeneration = kHighestPolicyGeneration;
}

void GC_SetTargetFrameTime(int64_t microseconds) {
  g_GC.targetFrameTime = microseconds > 0 ? microseconds : 0;
}

int64_t GC_GetTargetFrameTime() { return g_GC.targetFrameTime; }

void GC_SetThreaded(bool threaded) { g_GC.threadedSetting = threaded; }

bool GC_IsThreaded() { return g_GC.threadedSetting; }

void GC_SetHeadless(bool headless) {
  g_GC.headless = headless;
  // Leaving headless mode does not turn collection back on; that takes GC_SetEnabled.
  if (headless) g_GC.enabled = false;
}

void GC_GetStats(GCStats* stats) {
  *stats = GCStats{};
  const int32_t g = g_GC.generationCollected;
  if (g_GC.statsValid && g >= 0 && g < GC_GENERATION_COUNT) {
    stats->objectsTouched = g_GCGenerations[g].touched;
    stats->objectsCollected = g_GCGenerations[g].collected;
    stats->traversalTime = g_GCGenerations[g].traversalTime;
  }
  stats->collectionTime = GCThread_CollectionTime();
  stats->gcFrame = g_GC.gcFrame;
  stats->generationCollected = g;
  int32_t seen = 0;
  // Stops once liveCount objects were seen, so the empty tail of the table is not scanned.
  for (int32_t slot = 0; slot < g_GCSlots.capacity && seen < g_GCSlots.liveCount; ++slot) {
    const KVObjectBase* object = g_GCSlots.objects[slot];
    if (object == nullptr) continue;
    ++seen;
    if (object->generation >= 0 && object->generation < GC_GENERATION_COUNT) {
      ++stats->objectsInGeneration[object->generation];
    }
  }
}
