// An interleaved block of 32-bit float samples: channel c of frame f at data[f * channels + c].
// Its storage only grows: reshaping to a shape that fits the capacity keeps the storage, so a
// steady mix allocates nothing.
#pragma once
#include <cstdint>

class AudioBuffer {
 public:
  AudioBuffer() = default;
  virtual ~AudioBuffer();
  AudioBuffer(const AudioBuffer&) = delete;
  AudioBuffer& operator=(const AudioBuffer&) = delete;

  // Both raised to at least 1; storage of exactly channels x frames samples is taken when
  // either exceeds the capacity (nothing copied); every sample of the new shape is set to 0.
  virtual void Resize(uint64_t channels, uint64_t frames);
  // The sample, or 0 outside the shape.
  float Get(uint64_t channel, uint64_t frame) const;
  // Ignored outside the shape.
  void Set(uint64_t channel, uint64_t frame, float value);
  // Frees the storage; the shape and capacity become 0.
  void Release();

  float* Data() { return data_; }
  const float* Data() const { return data_; }
  uint64_t Channels() const { return channels_; }
  uint64_t Frames() const { return frames_; }

 protected:
  float* data_ = nullptr;
  uint64_t capacityChannels_ = 0;
  uint64_t capacityFrames_ = 0;
  uint64_t channels_ = 0;
  uint64_t frames_ = 0;
};
