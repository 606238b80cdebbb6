// Defaults, reads and the flush of the render-state cache.
#include "runtime/Files/Graphics_API/WinMetro/RenderStateManager.h"

#include <bit>

#include "runtime/Files/Graphics_API/WinMetro/StateManager.h"

// Resets, reads and sends the cached render and sampler states. The setters change pending values
// and mark dirty bits; Flush walks those bits, hands each marked value to the device layer and
// records it as applied, which later comparisons rely on. SetDefaults rewrites both copies and
// marks everything for the next Flush, while ApplyAll keeps the pending values and sends them
// again at once.
RenderStateManager g_RenderStateManager;

namespace {

// Defaults of render states 0..35 (state 0 is never reset).
constexpr int32_t kRenderDefaults[kRenderStateCount] = {0,
                                                        0,
                                                        3,
                                                        2,
                                                        1,
                                                        0,
                                                        kBlendSourceAlpha,
                                                        kBlendInverseSourceAlpha,
                                                        0,
                                                        4,
                                                        0,
                                                        5,
                                                        1,
                                                        0,
                                                        0,
                                                        0,
                                                        1,
                                                        0 /* 0.0f */,
                                                        0x3F800000 /* 1.0f */,
                                                        0,
                                                        0,
                                                        0,
                                                        0,
                                                        3,
                                                        15,
                                                        0,
                                                        1,
                                                        1,
                                                        1,
                                                        8,
                                                        0,
                                                        -1,
                                                        -1,
                                                        0,
                                                        kBlendSourceAlpha,
                                                        kBlendInverseSourceAlpha};

// One row shared by all stages. Entry 8 is the plain integer 16, while entry 6 is 16.0f held as
// float bits.
constexpr int32_t kSamplerDefaults[kSamplerStateCount] = {
    1, 1, 1, 1, 1, 0 /* 0.0f */, 0x41800000 /* 16.0f */, 0 /* 0.0f */, 16, 2};

// Ones in bits 0 to 35. The shift needs a 64-bit operand because bit 36 does not exist in a 32-bit
// one.
constexpr uint64_t kAllRenderBits = (uint64_t{1} << kRenderStateCount) - 1;
// 8 stages of 10 states give 80 bits: 64 in the first dirty word and 16 in the second.
constexpr int32_t kSamplerBits = kSamplerStageCount * kSamplerStateCount;

}  // namespace

void RenderStateManager::SetDefaults() {
  // Applied and pending become equal below, so comparing them would mark nothing; the full masks
  // are what makes the next Flush send the defaults.
  dirtyRender_ = ~uint64_t{0};
  dirtySampler_[0] = dirtySampler_[1] = ~uint64_t{0};
  // State 0 falls back to its applied value, dropping a change not yet flushed, so the loop starts
  // at 1.
  pendingRender_[0] = appliedRender_[0];
  for (int32_t id = 1; id < kRenderStateCount; ++id)
    appliedRender_[id] = pendingRender_[id] = kRenderDefaults[id];
  for (int32_t stage = 0; stage < kSamplerStageCount; ++stage) {
    for (int32_t id = 0; id < kSamplerStateCount; ++id)
      appliedSampler_[stage][id] = pendingSampler_[stage][id] = kSamplerDefaults[id];
  }
  anyDirty_ = dirtyRender_ | 1u;
}

int32_t RenderStateManager::GetSamplerState(int32_t stage, int32_t id) const {
  // The cast turns a negative number into a huge one, so one comparison rejects both ends: -1
  // becomes 4294967295.
  if (static_cast<uint32_t>(stage) >= kSamplerStageCount ||
      static_cast<uint32_t>(id) >= kSamplerStateCount)
    return 0;
  return pendingSampler_[stage][id];
}

// After SetDefaults this already gives the default, even before a Flush has sent it.
int32_t RenderStateManager::GetAppliedSamplerState(int32_t stage, int32_t id) const {
  if (static_cast<uint32_t>(stage) >= kSamplerStageCount ||
      static_cast<uint32_t>(id) >= kSamplerStateCount)
    return 0;
  return appliedSampler_[stage][id];
}

void RenderStateManager::Flush() {
  // The mask drops bits 36 to 63, which SetDefaults also sets and which have no array entry. Each
  // step clears the lowest set bit, so binary 1010 sends state 1, then state 3.
  for (uint64_t bits = dirtyRender_ & kAllRenderBits; bits; bits &= bits - 1) {
    int32_t id = std::countr_zero(bits);
    StateManager_SetRenderState(id, pendingRender_[id]);
    appliedRender_[id] = pendingRender_[id];
  }
  dirtyRender_ = 0;
  for (int32_t word = 0; word < 2; ++word) {
    for (uint64_t bits = dirtySampler_[word]; bits; bits &= bits - 1) {
      // Bit 9 of word 1 is bit 73, which is stage 7, id 3.
      int32_t bit = word * 64 + std::countr_zero(bits);
      // Bits come in ascending order, so after the first one at 80 or above no valid bit is left.
      if (bit >= kSamplerBits) break;
      int32_t stage = bit / kSamplerStateCount, id = bit % kSamplerStateCount;
      StateManager_SetSamplerState(stage, id, pendingSampler_[stage][id]);
      appliedSampler_[stage][id] = pendingSampler_[stage][id];
    }
    dirtySampler_[word] = 0;
  }
  anyDirty_ = 0;
}

void RenderStateManager::ApplyAll() {
  dirtyRender_ = kAllRenderBits;
  dirtySampler_[0] = ~uint64_t{0};
  // 80 - 64 = 16, so this is 0xFFFF: just the bits that have a state.
  dirtySampler_[1] = (uint64_t{1} << (kSamplerBits - 64)) - 1;
  anyDirty_ = dirtyRender_ | 1u;
  Flush();
}
