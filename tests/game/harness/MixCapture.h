// What the game sounds like in a run: the null audio device's mix, taken block by block as the
// device mixes it. On the fixed frame clock each frame lets the device mix every block that is
// due before the next frame runs, so the gains the game set in a frame are the ones heard.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace game_test {

// Samples of the mix's left channel (-1..1) at the device's rate.
struct MixSamples {
  std::vector<float> left;
  int32_t rate = 48000;

  // The root mean square of `count` samples from `from` (all that remain when count is 0).
  double Rms(size_t from = 0, size_t count = 0) const;
  // The amplitude of a steady sine at `hz` in those samples (Goertzel).
  double ToneLevel(double hz, size_t from = 0, size_t count = 0) const;
  // The samples of one game frame at `speed` frames a second.
  size_t FrameSamples(int32_t speed = 60) const { return size_t(rate / speed); }
};

class MixCapture {
 public:
  MixCapture();   // the device's blocks go to this capture from now on
  ~MixCapture();
  MixCapture(const MixCapture&) = delete;
  MixCapture& operator=(const MixCapture&) = delete;

  // Waits (a few seconds at most) until the device has mixed every block due by the clock.
  void WaitForDue(int64_t clockMicros);
  // The samples mixed since the last call.
  MixSamples Take();
};

}  // namespace game_test
