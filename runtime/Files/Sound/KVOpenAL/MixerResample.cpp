// The resampling mix: linear interpolation between a source's current and next frame, stepping in
// 1/16384 frames, crossing into the loop start or the next queued buffer, each frame added into
// the output slots as it is made (no scratch pass).
#include <cstring>

#include "runtime/Files/Sound/KVOpenAL/ALDevice.h"
#include "runtime/Files/Sound/KVOpenAL/Mixer.h"

namespace {

template <typename Sample>
float ToFloat(const uint8_t* at);
template <>
float ToFloat<uint8_t>(const uint8_t* at) {
  return (float(*at) - 128.0f) * 0.0078125f;
}
template <>
float ToFloat<int16_t>(const uint8_t* at) {
  int16_t s;
  std::memcpy(&s, at, sizeof s);
  return float(s) * 3.0517578e-05f;
}
template <>
float ToFloat<float>(const uint8_t* at) {
  float s;
  std::memcpy(&s, at, sizeof s);
  return s;
}

struct FramePlace {
  const ALBufferRecord* buffer;
  int64_t index;
};

// Where frame `index` of `buffer` continues once it lies at or past the end: the loop start of
// the same buffer, or the next queued buffer; false when the data ends there.
bool Continue(const ALSourceRecord* source, FramePlace* place) {
  while (place->index >= place->buffer->frameCount) {
    const int64_t past = place->index - place->buffer->frameCount;
    if (source->looping) {
      if (place->buffer->frameCount <= place->buffer->loopStart) return false;
      place->index = past + place->buffer->loopStart;
    } else if (place->buffer->nextInQueue && place->buffer->nextInQueue->frameCount > 0) {
      place->buffer = place->buffer->nextInQueue;
      place->index = past + place->buffer->loopStart;
    } else {
      return false;
    }
  }
  return true;
}

// Resamples up to n frames from the source's position (not moved) and hands each to emit(i, frame).
// Where a frame and the next lie in one buffer, the frames are read straight from a 14-bit
// fixed-point position; the frame before a buffer's end takes the slow step over the loop point or
// into the next queued buffer.
template <int32_t S, typename Sample, typename Emit>
int32_t Resample(int32_t n, const ALSourceRecord* source, int32_t step, Emit emit) {
  constexpr int32_t kFrameBytes = S * int32_t(sizeof(Sample));
  FramePlace at{source->currentBuffer, int64_t(source->sampleOffset)};
  if (at.buffer->frameCount <= 0 || at.index >= at.buffer->frameCount) return 0;  // at its end
  uint32_t f = source->fraction & 16383u;
  auto frameAt = [](const FramePlace& p) {
    return static_cast<const uint8_t*>(p.buffer->data) + p.index * kFrameBytes;
  };
  auto nextOf = [&](const FramePlace& p) {
    FramePlace next{p.buffer, p.index + 1};
    return Continue(source, &next) ? frameAt(next) : frameAt(p);
  };
  auto interpolate = [](const uint8_t* current, const uint8_t* next, uint32_t fraction, float* frame) {
    const float w = float(fraction) / 16384.0f;
    for (int32_t c = 0; c < S; ++c) {
      const float a = ToFloat<Sample>(current + c * sizeof(Sample));
      const float b = ToFloat<Sample>(next + c * sizeof(Sample));
      frame[c] = (1.0f - w) * a + w * b;
    }
  };
  float frame[S];
  int32_t i = 0;
  for (;;) {
    const int64_t last = at.buffer->frameCount - 1;
    if (at.index < last) {
      const auto* data = static_cast<const uint8_t*>(at.buffer->data);
      uint64_t pos = (uint64_t(at.index) << 14) | f;
      const uint64_t limit = uint64_t(last) << 14;
      int64_t count = n - i;
      if (step > 0) {
        const int64_t room = int64_t((limit - pos + uint64_t(step) - 1) / uint64_t(step));
        if (room < count) count = room;
      }
      for (int64_t k = 0; k < count; ++k, ++i) {
        const uint8_t* current = data + (pos >> 14) * kFrameBytes;
        interpolate(current, current + kFrameBytes, uint32_t(pos) & 16383u, frame);
        emit(i, frame);
        pos += uint64_t(step);
      }
      at.index = int64_t(pos >> 14);
      f = uint32_t(pos) & 16383u;
      if (at.index >= at.buffer->frameCount && !Continue(source, &at)) return i;
      if (i == n) return n;
      if (at.index < last) continue;
    }
    interpolate(frameAt(at), nextOf(at), f, frame);
    emit(i, frame);
    ++i;
    f += uint32_t(step);
    at.index += f >> 14;
    f &= 16383u;
    if (at.index >= at.buffer->frameCount && !Continue(source, &at)) return i;
    if (i == n) return n;
  }
}

// One source's frames added into dst: the common stereo output with both slots fed specialised,
// with and without gain ramps; any other layout walks the taps.
template <int32_t S, typename Sample>
int32_t MixFormat(float* dst, int32_t C, int32_t n, const ALSourceRecord* source, int32_t step, MixTap* taps,
                  int32_t tapCount, bool ramp) {
  const bool stereo = C == 2 && tapCount == 2 && taps[0].slot == 0 && taps[1].slot == 1 &&
                      taps[0].channel == 0 && taps[1].channel == S - 1;
  if (stereo) {
    float g0 = taps[0].gain, g1 = taps[1].gain;
    if (!ramp) {
      auto emit = [=](int32_t i, const float* frame) {
        dst[2 * i] += g0 * frame[0];
        dst[2 * i + 1] += g1 * frame[S - 1];
      };
      return Resample<S, Sample>(n, source, step, emit);
    }
    const float d0 = taps[0].step, d1 = taps[1].step;
    auto emit = [=](int32_t i, const float* frame) mutable {
      dst[2 * i] += g0 * frame[0];
      g0 += d0;
      dst[2 * i + 1] += g1 * frame[S - 1];
      g1 += d1;
    };
    return Resample<S, Sample>(n, source, step, emit);
  }
  auto emit = [=](int32_t i, const float* frame) {
    float* out = dst + int64_t(i) * C;
    for (int32_t t = 0; t < tapCount; ++t) {
      out[taps[t].slot] += taps[t].gain * frame[taps[t].channel];
      taps[t].gain += taps[t].step;
    }
  };
  return Resample<S, Sample>(n, source, step, emit);
}

}  // namespace

int32_t Mixer_SourceStep(const ALSourceRecord* source, const ALCdevice_struct* device) {
  const ALBufferRecord* buffer = source->currentBuffer;
  if (!buffer || device->sampleRate <= 0) return 0;
  // A source never mixed (its listener mask shares no bit with the device's) has no ratio yet:
  // it moves at its plain pitch.
  const float ratio = source->dopplerRatio > 0.0f ? source->dopplerRatio : 1.0f;
  const float step = ratio * source->pitch * float(buffer->sampleRate) /
                     float(device->sampleRate) * 16384.0f;
  if (!(step > 0.0f)) return 0;
  return step >= 2147483647.0f ? INT32_MAX : int32_t(step);
}

int32_t Mixer_MixSource(float* dst, int32_t C, int32_t n, const ALSourceRecord* source,
                        const ALCdevice_struct* device, MixTap* taps, int32_t tapCount, bool ramp) {
  const ALBufferRecord* buffer = source->currentBuffer;
  const int32_t step = Mixer_SourceStep(source, device);
  const int32_t channels = Format_Channels(buffer->format);
  switch (Format_BytesPerSample(buffer->format) * 16 + channels) {
    case 1 * 16 + 1: return MixFormat<1, uint8_t>(dst, C, n, source, step, taps, tapCount, ramp);
    case 2 * 16 + 1: return MixFormat<1, int16_t>(dst, C, n, source, step, taps, tapCount, ramp);
    case 4 * 16 + 1: return MixFormat<1, float>(dst, C, n, source, step, taps, tapCount, ramp);
    case 1 * 16 + 2: return MixFormat<2, uint8_t>(dst, C, n, source, step, taps, tapCount, ramp);
    case 2 * 16 + 2: return MixFormat<2, int16_t>(dst, C, n, source, step, taps, tapCount, ramp);
    case 4 * 16 + 2: return MixFormat<2, float>(dst, C, n, source, step, taps, tapCount, ramp);
    default: return -1;
  }
}
