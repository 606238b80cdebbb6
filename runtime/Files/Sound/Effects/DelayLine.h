// A multichannel circular buffer: the samples of an AudioBuffer plus each channel's write
// position. Sized once, when its effect is made.
#pragma once

#include "runtime/Files/Sound/AudioBuffer.h"

class DelayLine : public AudioBuffer {
 public:
  ~DelayLine() override;
  // Takes the positions (zeroed) on first use, for at least one channel, then the samples.
  void Resize(uint64_t channels, uint64_t frames) override;
  // Silence and every position back to 0: a line whose contents turned non-finite starts over.
  void Clear();

  uint64_t* Positions() { return positions_; }

 private:
  uint64_t* positions_ = nullptr;
  uint64_t positionCount_ = 0;
};
