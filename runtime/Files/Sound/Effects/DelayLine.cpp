/*
 * Keeps one write position per channel beside the sample storage, and zeroes both together.
 */
#include "runtime/Files/Sound/Effects/DelayLine.h"

#include <cstring>

#include "runtime/Platform/MemoryManager.h"

DelayLine::~DelayLine() { KV_FREE(positions_); }

void DelayLine::Resize(uint64_t channels, uint64_t frames) {
  // If the allocation fails the pointer stays null, so the next call tries again.
  if (!positions_) {
    positionCount_ = channels > 1 ? channels : 1;
    positions_ = static_cast<uint64_t*>(KV_ALLOC_CLEAR(positionCount_ * sizeof(uint64_t)));
  }
  AudioBuffer::Resize(channels, frames);
}

void DelayLine::Clear() {
  if (data_) std::memset(data_, 0, channels_ * frames_ * sizeof(float));
  if (positions_) std::memset(positions_, 0, positionCount_ * sizeof(uint64_t));
}
