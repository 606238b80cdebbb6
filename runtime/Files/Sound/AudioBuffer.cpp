/*
 * Implements the sample block: Resize shapes and silences it, Get and Set check bounds, and
 * Release returns it to the empty state.
 */
#include "runtime/Files/Sound/AudioBuffer.h"

#include <cstring>

#include "runtime/Platform/MemoryManager.h"

AudioBuffer::~AudioBuffer() { Release(); }

void AudioBuffer::Release() {
  KV_FREE(data_);
  data_ = nullptr;
  capacityChannels_ = capacityFrames_ = channels_ = frames_ = 0;
}

void AudioBuffer::Resize(uint64_t channels, uint64_t frames) {
  if (channels < 1) channels = 1;
  if (frames < 1) frames = 1;
  // Each dimension is checked on its own, so going from 2 x 512 to 1 x 1024 takes new storage
  // although both hold 1024 samples.
  if (channels > capacityChannels_ || frames > capacityFrames_) {
    KV_FREE(data_);
    data_ = static_cast<float*>(KV_ALLOC(channels * frames * sizeof(float)));
    capacityChannels_ = channels;
    capacityFrames_ = frames;
  }
  channels_ = channels;
  frames_ = frames;
  // Clears the reused storage too, so nothing of the previous block is left to be mixed again.
  std::memset(data_, 0, channels * frames * sizeof(float));
}

float AudioBuffer::Get(uint64_t channel, uint64_t frame) const {
  if (channel >= channels_ || frame >= frames_) return 0.0f;
  return data_[frame * channels_ + channel];
}

void AudioBuffer::Set(uint64_t channel, uint64_t frame, float value) {
  if (channel >= channels_ || frame >= frames_) return;
  data_[frame * channels_ + channel] = value;
}
