// The DSP side of an audio effect: the base every DSP class derives from, the two parameter
// glides they share, and the parameter table of each of the seven effect types.
//
// Threads: Process runs on the audio thread; SetParameter runs on the main thread while Process
// may be running. Every field that both touch is an atomic 32- or 64-bit value (relaxed order),
// so a change lands within the block being mixed or the next one. Process never allocates.
#pragma once
#include <atomic>
#include <cmath>
#include <cstdint>

enum AudioEffectType : int32_t {
  AUDIO_EFFECT_BITCRUSHER = 0,
  AUDIO_EFFECT_DELAY = 1,
  AUDIO_EFFECT_GAIN = 2,
  AUDIO_EFFECT_HPF2 = 3,
  AUDIO_EFFECT_LPF2 = 4,
  AUDIO_EFFECT_REVERB1 = 5,
  AUDIO_EFFECT_TREMOLO = 6,
  AUDIO_EFFECT_TYPE_COUNT = 7,
};

// One row of a type's parameter table; row 0 is always "bypass".
struct AudioEffectParamDesc {
  const char* name;  // script name, and member name in an initial-values struct
  float lowerBound;
  float upperBound;
  float defaultValue;
  int32_t wholeNumber;  // non-zero: the clamped value is floored
};

struct AudioEffectParamTable {
  const AudioEffectParamDesc* rows;
  int32_t count;
};

constexpr int32_t AUDIO_EFFECT_MAX_PARAMS = 5;

// The parameter table of a type (0..6); an empty table for any other.
AudioEffectParamTable AudioEffect_ParamTable(int32_t type);

class AudioEffect {
 public:
  virtual ~AudioEffect() = default;
  // One interleaved block in place: channel c of frame f at samples[f * channels + c].
  virtual void Process(float* samples, uint64_t channels, uint64_t frames) = 0;
  // Index 0 is the bypass; indexes past the last parameter are ignored.
  virtual void SetParameter(uint64_t index, float value) = 0;

  // Bypassed for any value that is not 0 (NaN included).
  void SetBypass(float value) { bypass_.store(value != 0.0f ? 1 : 0, std::memory_order_relaxed); }
  bool IsBypassed() const { return bypass_.load(std::memory_order_relaxed) != 0; }

  // A DSP instance of the type from the struct's parameter values, or null (an unknown type, or
  // a type whose DSP does not exist).
  static AudioEffect* Create(int32_t type, const float* parameters);

 private:
  std::atomic<uint8_t> bypass_{0};
};

// Gain constants of the one-pole smoother: k = about -2 pi / 240 and -2 pi / 720 per frame.
constexpr float kSmootherFastK = -0.02617993764579296f;
constexpr float kSmootherSlowK = -0.008726646192371845f;

// A one-pole glide towards a target: current = a * target + b * current per frame.
class ParameterSmoother {
 public:
  ParameterSmoother(float k, float value)
      : target_(value), b_(std::exp(k)), a_(1.0f - b_), current_(value) {}

  void SetTarget(float value) { target_.store(value, std::memory_order_relaxed); }
  float Target() const { return target_.load(std::memory_order_relaxed); }
  float Current() const { return current_; }
  // One frame's step; the value to use for that frame.
  float Step() {
    current_ = a_ * target_.load(std::memory_order_relaxed) + b_ * current_;
    return current_;
  }

 private:
  std::atomic<float> target_;
  float b_;
  float a_;
  float current_;  // the audio thread's own
};

// A linear glide over 720 frames, plus one frame that lands exactly on the target.
class ParameterRamp {
 public:
  static constexpr uint64_t kLength = 720;

  // At construction: the value, reached at once.
  explicit ParameterRamp(float value) : target_(value), current_(value) {}

  void Set(float value) {
    target_.store(value, std::memory_order_relaxed);
    step_.store((value - current_.load(std::memory_order_relaxed)) / float(kLength),
                std::memory_order_relaxed);
    remaining_.store(kLength, std::memory_order_relaxed);
  }
  float Target() const { return target_.load(std::memory_order_relaxed); }
  // One frame's step; the value to use for that frame.
  float Step() {
    float current = current_.load(std::memory_order_relaxed);
    const uint64_t remaining = remaining_.load(std::memory_order_relaxed);
    if (remaining > 0) {
      remaining_.store(remaining - 1, std::memory_order_relaxed);
      current += step_.load(std::memory_order_relaxed);
    } else {
      current = target_.load(std::memory_order_relaxed);
      step_.store(0.0f, std::memory_order_relaxed);
    }
    current_.store(current, std::memory_order_relaxed);
    return current;
  }

 private:
  std::atomic<float> target_;
  std::atomic<float> current_;
  std::atomic<float> step_{0.0f};
  std::atomic<uint64_t> remaining_{0};
};

// A script's number as a parameter value: finite numbers beyond the float range become the
// largest float of their sign; NaN and infinities become NaN, which every setter refuses.
inline float AudioEffect_NarrowToFloat(double value) {
  if (!std::isfinite(value)) return NAN;
  constexpr double kMax = 3.4028234663852886e38;
  return value > kMax ? float(kMax) : (value < -kMax ? -float(kMax) : float(value));
}

// The value clamped to [low, high]; NaN stays NaN (callers refuse non-finite values first).
inline float AudioEffect_Clamp(float value, float low, float high) {
  return value < low ? low : (value > high ? high : value);
}

// The value, or the fallback when it is not finite: non-finite values never reach DSP state.
inline float AudioEffect_Finite(float value, float fallback) { return std::isfinite(value) ? value : fallback; }

// Signal state that decays towards 0 sinks into denormal values, which are slow on the audio
// thread: below this magnitude a state value is taken as 0.
constexpr float kAudioDenormalFloor = 1e-30f;
inline float AudioEffect_FlushDenormal(float value) {
  return std::fabs(value) < kAudioDenormalFloor ? 0.0f : value;
}

// The output device's sample rate for the filters' cutoff bound; 48000 while no source of it is
// installed (the audio engine installs one).
extern int32_t (*g_AudioOutputSampleRate)();
int32_t Audio_GetOutputSampleRate();
// The output device's channel count for the delay line; 2 while no source of it is installed.
extern int32_t (*g_AudioOutputChannels)();
int32_t Audio_GetOutputChannels();
// The cutoff a filter stores for a written value: at least 10, at most 20000 and half the
// output rate.
float AudioEffect_FilterCutoff(float value);
