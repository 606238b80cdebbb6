// The parameter table of each effect type: name, bounds, default, whole-number flag.
#include <cfloat>

#include "runtime/Files/Sound/Effects/AudioEffect.h"

namespace {

// Shared by all the tables, so index 0 means bypass whatever the type. The row is whole-number: an
// initial value of 0.7 is floored to 0 and leaves the effect active.
constexpr AudioEffectParamDesc kBypass = {"bypass", 0.0f, 1.0f, 0.0f, 1};

// A row's position is the parameter's index everywhere: in the struct's stored array, in
// SetParameter and in the script accessors. Reordering rows means changing all of them. No table
// may have more than AUDIO_EFFECT_MAX_PARAMS rows, the size of the struct's array.
constexpr AudioEffectParamDesc kBitcrusher[] = {
    kBypass,
    {"gain", 0.0f, FLT_MAX, 1.0f, 0},
    {"factor", 1.0f, 100.0f, 20.0f, 1},
    {"resolution", 2.0f, 16.0f, 8.0f, 1},
    {"mix", 0.0f, 1.0f, 0.8f, 0},
};
constexpr AudioEffectParamDesc kDelay[] = {
    kBypass,
    {"time", 0.0f, 5.0f, 0.2f, 0},
    {"feedback", 0.0f, 1.0f, 0.5f, 0},
    {"mix", 0.0f, 1.0f, 0.35f, 0},
};
constexpr AudioEffectParamDesc kGain[] = {
    kBypass,
    {"gain", 0.0f, FLT_MAX, 0.5f, 0},
};
constexpr AudioEffectParamDesc kHPF2[] = {
    kBypass,
    {"cutoff", 10.0f, 20000.0f, 1500.0f, 0},
    {"q", 1.0f, 100.0f, 1.5f, 0},
};
constexpr AudioEffectParamDesc kLPF2[] = {
    kBypass,
    {"cutoff", 10.0f, 20000.0f, 500.0f, 0},
    {"q", 1.0f, 100.0f, 1.5f, 0},
};
constexpr AudioEffectParamDesc kReverb1[] = {
    kBypass,
    {"size", 0.0f, 1.0f, 0.7f, 0},
    {"damp", 0.0f, 1.0f, 0.1f, 0},
    {"mix", 0.0f, 1.0f, 0.35f, 0},
};
constexpr AudioEffectParamDesc kTremolo[] = {
    kBypass,
    {"rate", 0.0f, 20.0f, 5.0f, 0},
    {"intensity", 0.0f, 1.0f, 1.0f, 0},
    {"offset", 0.0f, 1.0f, 0.0f, 0},
    {"shape", 0.0f, 4.0f, 0.0f, 1},
};

template <int32_t N>
constexpr AudioEffectParamTable TableOf(const AudioEffectParamDesc (&rows)[N]) {
  return {rows, N};
}

// Indexed by type, so the order must follow the AudioEffectType values.
constexpr AudioEffectParamTable kTables[AUDIO_EFFECT_TYPE_COUNT] = {
    TableOf(kBitcrusher), TableOf(kDelay), TableOf(kGain),   TableOf(kHPF2),
    TableOf(kLPF2),       TableOf(kReverb1), TableOf(kTremolo),
};

}  // namespace

AudioEffectParamTable AudioEffect_ParamTable(int32_t type) {
  if (type < 0 || type >= AUDIO_EFFECT_TYPE_COUNT) return {nullptr, 0};
  return kTables[type];
}
