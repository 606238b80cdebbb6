// The engine's cache of GPU pipeline state: 36 numbered render states and 10 sampler states for
// each of the 8 texture stages, each one 32-bit word (states that hold a real number keep the
// bits of a 32-bit float). Every part of the drawing code sets states here; nothing reaches the
// device layer until the batch flushes and calls Flush.
//
// Invariants:
// - A state's dirty bit is set exactly when its pending value differs from the value the device
//   layer last received (its applied value), except that SetDefaults and ApplyAll mark every
//   state dirty so that all of them are sent again. Setting a state back to its applied value
//   clears its bit, so opposite changes between two draws cost no device work.
// - The any-dirty summary is the dirty render mask, with bit 0 also set while any sampler bit is
//   set; the vertex builder reads it to decide whether a draw must flush first.
// - The state stack holds pending values only; at most 31 entries can be saved (depth 0..31).
// Main thread only.
#pragma once
#include <cstdint>
#include <cstring>

class IBuffer;

constexpr int32_t kRenderStateCount = 36;
constexpr int32_t kSamplerStateCount = 10;
constexpr int32_t kSamplerStageCount = 8;
constexpr int32_t kStateStackSize = 32;

// Render states (ids); the others (0, 3, 14, 16, 19, 20, 22, 23) have no effect on the device.
enum RenderStateId : int32_t {
  kRenderStateDepthTest = 1,
  kRenderStateFillMode = 2,
  kRenderStateDepthWrite = 4,
  kRenderStateAlphaTest = 5,
  kRenderStateSourceBlend = 6,
  kRenderStateDestBlend = 7,
  kRenderStateCullMode = 8,
  kRenderStateDepthFunc = 9,
  kRenderStateAlphaRef = 10,
  kRenderStateAlphaFunc = 11,
  kRenderStateBlendEnable = 12,
  kRenderStateFogEnable = 13,
  kRenderStateFogColour = 15,
  kRenderStateFogStart = 17,
  kRenderStateFogEnd = 18,
  kRenderStateLighting = 21,
  kRenderStateColourWrite = 24,
  kRenderStateStencilEnable = 25,
  kRenderStateStencilFail = 26,
  kRenderStateStencilDepthFail = 27,
  kRenderStateStencilPass = 28,
  kRenderStateStencilFunc = 29,
  kRenderStateStencilRef = 30,
  kRenderStateStencilReadMask = 31,
  kRenderStateStencilWriteMask = 32,
  kRenderStateSeparateAlpha = 33,
  kRenderStateSourceBlendAlpha = 34,
  kRenderStateDestBlendAlpha = 35,
};

enum SamplerStateId : int32_t {
  kSamplerMagFilter = 0,
  kSamplerMinFilter = 1,
  kSamplerAddressU = 2,
  kSamplerAddressV = 3,
  kSamplerMipFilter = 4,
  kSamplerMinMip = 5,
  kSamplerMaxMip = 6,
  kSamplerMipBias = 7,
  kSamplerMaxAniso = 8,
  kSamplerMipEnable = 9,
};

// Engine blend factors (render states 6, 7, 34 and 35).
enum BlendFactor : int32_t {
  kBlendZero = 1,
  kBlendOne = 2,
  kBlendSourceColour = 3,
  kBlendInverseSourceColour = 4,
  kBlendSourceAlpha = 5,
  kBlendInverseSourceAlpha = 6,
  kBlendDestAlpha = 7,
  kBlendInverseDestAlpha = 8,
  kBlendDestColour = 9,
  kBlendInverseDestColour = 10,
  kBlendSourceAlphaSaturate = 11,
  kBlendBlendFactor = 14,
  kBlendInverseBlendFactor = 15,
};

// The word of a float state, and back.
inline int32_t RenderState_FromFloat(float value) {
  int32_t word;
  std::memcpy(&word, &value, sizeof word);
  return word;
}
inline float RenderState_ToFloat(int32_t word) {
  float value;
  std::memcpy(&value, &word, sizeof value);
  return value;
}

class RenderStateManager {
 public:
  // Every state to its default, applied and pending alike, and everything marked dirty.
  void SetDefaults();
  // Ids outside 0..35 are ignored.
  void SetRenderState(int32_t id, int32_t value) {
    if (static_cast<uint32_t>(id) >= kRenderStateCount) return;
    SetWord(&pendingRender_[id], appliedRender_[id], &dirtyRender_, id, value);
  }
  // The pending value; 0 for ids outside 0..35.
  int32_t GetRenderState(int32_t id) const {
    return static_cast<uint32_t>(id) < kRenderStateCount ? pendingRender_[id] : 0;
  }
  // Ignored for a stage above 7 or an id above 9.
  void SetSamplerState(int32_t stage, int32_t id, int32_t value) {
    if (static_cast<uint32_t>(stage) >= kSamplerStageCount ||
        static_cast<uint32_t>(id) >= kSamplerStateCount)
      return;
    int32_t bit = stage * kSamplerStateCount + id;
    SetWord(&pendingSampler_[stage][id], appliedSampler_[stage][id], &dirtySampler_[bit / 64],
            bit % 64, value);
  }
  int32_t GetSamplerState(int32_t stage, int32_t id) const;
  int32_t GetAppliedSamplerState(int32_t stage, int32_t id) const;

  // Sends every dirty state to the device layer (ascending ids, then ascending sampler bits).
  void Flush();
  // Marks everything dirty and flushes: the device layer receives every state again.
  void ApplyAll();

  void PushState();
  // Restores the entry below the top; an empty stack restores entry 0 again.
  void PopState();
  // Render state id in the top stack entry; 0 with an empty stack (reported) or a bad id.
  int32_t PeekPrevState(int32_t id) const;
  // The pending values of render states 1..35 as 35 raw 32-bit words.
  void WriteStates(IBuffer* buffer) const;

  // Read by the vertex builder before every draw.
  uint64_t AnyDirty() const { return anyDirty_; }
  uint64_t DirtyRenderMask() const { return dirtyRender_; }
  uint64_t DirtySamplerWord(int32_t word) const { return dirtySampler_[word & 1]; }
  int32_t AppliedRenderState(int32_t id) const {
    return static_cast<uint32_t>(id) < kRenderStateCount ? appliedRender_[id] : 0;
  }
  int32_t StackDepth() const { return depth_; }
  // The start's base entry and anything a run left pushed go with the display (a next start in the
  // same process pushes its own base entry).
  void EmptyStack() { depth_ = 0; }

 private:
  struct StackEntry {
    int32_t render[kRenderStateCount];
    int32_t sampler[kSamplerStageCount][kSamplerStateCount];
  };

  // Setting one state: its bit ends up set exactly when the new value differs from the applied.
  void SetWord(int32_t* pending, int32_t applied, uint64_t* mask, int32_t bit, int32_t value) {
    if (*pending == value) return;
    uint64_t flag = uint64_t{1} << bit;
    if (value == applied) {
      *mask &= ~flag;
    } else {
      *mask |= flag;
    }
    *pending = value;
    anyDirty_ = dirtyRender_ | ((dirtySampler_[0] | dirtySampler_[1]) ? 1u : 0u);
  }

  uint64_t dirtyRender_ = 0;
  uint64_t dirtySampler_[2] = {};
  int32_t appliedRender_[kRenderStateCount] = {};
  int32_t appliedSampler_[kSamplerStageCount][kSamplerStateCount] = {};
  int32_t pendingRender_[kRenderStateCount] = {};
  int32_t pendingSampler_[kSamplerStageCount][kSamplerStateCount] = {};
  uint64_t anyDirty_ = 0;
  StackEntry stack_[kStateStackSize] = {};
  int32_t depth_ = 0;
};

extern RenderStateManager g_RenderStateManager;

// Blend presets: 1 additive, 2 source alpha over inverse source colour, 3 subtractive, any other
// value normal alpha blending; sets render states 6, 7, 34 and 35.
void RenderStateManager_SetBlendPreset(int32_t mode);
// The preset number (0..3) of the blend factors in force; -1 when they are no preset.
int32_t RenderStateManager_BlendPreset();
void GR_SetLightingEnable(uint8_t on);
// Linear (1) or point (0) magnification and minification on all 8 stages.
void GR_SetInterpolationAll(bool linear);
// True when stage 0's pending magnification filter is linear.
bool GR_GetInterpolation();

// Sets the render-state entries of the graphics hooks (GraphicsHooks.h).
void RenderStateManager_InstallHooks();
