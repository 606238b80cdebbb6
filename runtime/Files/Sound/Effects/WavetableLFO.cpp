/*
 * Produces a slow periodic control value by stepping a phase through precomputed one-cycle tables
 * shared by all oscillators. The first constructor fills the tables under a lock, and an exit
 * handler frees them. Rate and sample rate combine into a phase increment in cycles per frame,
 * which Next adds after each read.
 */
#include "runtime/Files/Sound/Effects/WavetableLFO.h"

#include <cmath>
#include <cstdlib>
#include <mutex>

#include "runtime/Files/Sound/Effects/AudioEffect.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

float* g_Tables[WavetableLFO::kShapeCount] = {};
bool g_TablesBuilt = false;
std::mutex g_TablesLock;  // oscillators are made on the main thread, but tests make them anywhere

// The tables live until program exit; registered once the memory manager is up, so it runs
// before the memory manager is torn down.
void ReleaseTables() {
  for (float*& table : g_Tables) {
    KV_FREE(table);
    // A null entry makes Next return 1 and lets BuildTables fill the shape again.
    table = nullptr;
  }
  g_TablesBuilt = false;
}

float Entry(int32_t shape, float x) {
  switch (shape) {
    case 0: return 1.0f - x;
    case 1: return x;
    // The quarter-cycle shift starts the sine at its lowest point: 0 at x = 0 and 1 at x = 0.5.
    case 2: return (std::sin(x * 6.2831855f - 1.5707964f) + 1.0f) * 0.5f;
    case 3: return x < 0.5f ? 0.0f : 1.0f;
    default: return x < 0.5f ? x + x : 2.0f - (x + x);
  }
}

void BuildTables() {
  std::lock_guard<std::mutex> lock(g_TablesLock);
  // Another thread may have finished the tables between the constructor's test and this lock.
  if (g_TablesBuilt) return;
  // Being a static local, this registers the handler once, even when a failed build is retried.
  static const bool registered = std::atexit(ReleaseTables) == 0;
  (void)registered;
  for (int32_t shape = 0; shape < WavetableLFO::kShapeCount; ++shape) {
    // Shapes finished by an earlier, incomplete attempt are kept.
    if (g_Tables[shape]) continue;
    auto* table = static_cast<float*>(KV_ALLOC(WavetableLFO::kTableSize * sizeof(float)));
    if (!table) return;  // the flag stays clear: a later oscillator tries again
    for (int32_t j = 0; j < WavetableLFO::kTableSize; ++j) {
      table[j] = Entry(shape, float(j) / float(WavetableLFO::kTableSize));
    }
    g_Tables[shape] = table;
  }
  g_TablesBuilt = true;
}


}  // namespace

WavetableLFO::WavetableLFO() {
  if (!g_TablesBuilt) BuildTables();
}

void WavetableLFO::SetRate(float rate) {
  rate_ = AudioEffect_Clamp(rate, 0.0f, 20.0f);
  // At 5 Hz and 48000 frames per second the phase moves about 0.000104 of a cycle per frame.
  increment_.store(rate_ / float(sampleRate_), std::memory_order_relaxed);
}

void WavetableLFO::SetSampleRate(uint64_t rate) {
  // A rate of 0 becomes 1, as the increment divides by it.
  sampleRate_ = rate > 0 ? rate : 1;
  increment_.store(rate_ / float(sampleRate_), std::memory_order_relaxed);
}

void WavetableLFO::SetShape(int32_t shape) {
  shape_.store(shape < 0 ? 0 : (shape > kShapeCount - 1 ? kShapeCount - 1 : shape), std::memory_order_relaxed);
}

void WavetableLFO::SetOffset(float offset) {
  const float o = AudioEffect_Clamp(offset, 0.0f, 1.0f);
  // Going from offset 0.25 to 0.75 moves the phase by half a cycle; setting the same offset again
  // moves nothing.
  float phase = phase_.load(std::memory_order_relaxed) + (o - offset_);
  offset_ = o;
  while (phase >= 1.0f) phase -= 1.0f;
  while (phase < 0.0f) phase += 1.0f;
  phase_.store(phase, std::memory_order_relaxed);
}

float WavetableLFO::Next() {
  const float* table = g_Tables[shape_.load(std::memory_order_relaxed)];
  if (!table) return 1.0f;
  float phase = phase_.load(std::memory_order_relaxed);
  const float p = AudioEffect_Clamp(phase, 0.0f, 1.0f) * float(kTableSize);
  const int32_t i = int32_t(p);
  const float frac = p - float(i);
  const float e = table[i >= kTableSize ? i - kTableSize : i];
  // The neighbour of the last entry is the first: phase 0.999 gives p = 511.488, which blends
  // entries 511 and 0.
  const float g = table[i + 1 >= kTableSize ? i + 1 - kTableSize : i + 1];
  phase += increment_.load(std::memory_order_relaxed);
  while (phase >= 1.0f) phase -= 1.0f;
  phase_.store(phase, std::memory_order_relaxed);
  return e + (g - e) * frac;
}
