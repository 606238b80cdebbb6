// A low-frequency oscillator reading one of five shared one-cycle wavetables (falling ramp,
// rising ramp, raised sine, square, triangle) with linear interpolation.
#pragma once
#include <atomic>
#include <cstdint>

class WavetableLFO {
 public:
  static constexpr int32_t kTableSize = 512;
  static constexpr int32_t kShapeCount = 5;

  // Builds the shared tables on first use (again later if storage could not be had).
  WavetableLFO();

  void SetRate(float rate);        // clamped to [0, 20] Hz
  void SetSampleRate(uint64_t rate);
  void SetShape(int32_t shape);    // clamped to [0, 4]
  // Clamped to [0, 1]; the phase moves by the change of offset.
  void SetOffset(float offset);
  // The value of the current frame; then the phase advances. 1 while the table is missing.
  float Next();

  float Phase() const { return phase_; }

 private:
  uint64_t sampleRate_ = 48000;
  std::atomic<int32_t> shape_{0};
  float rate_ = 1.0f;
  std::atomic<float> phase_{0.0f};
  std::atomic<float> increment_{0.0f};
  float offset_ = 0.0f;
};
