// The resamplers: linear interpolation between a source's current and next frame, stepping in
// 1/16384 frames, crossing into the loop start or the next queued buffer.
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

template <int32_t S, typename Sample>
int32_t Resample(float* scratch, int32_t n, const ALSourceRecord* source, int32_t step) {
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
  const uint8_t* current = frameAt(at);
  const uint8_t* next = nextOf(at);
  for (int32_t i = 0; i < n; ++i) {
    const float w = float(f) / 16384.0f;
    for (int32_t c = 0; c < S; ++c) {
      const float a = ToFloat<Sample>(current + c * sizeof(Sample));
      const float b = ToFloat<Sample>(next + c * sizeof(Sample));
      scratch[i * S + c] = (1.0f - w) * a + w * b;
    }
    f += uint32_t(step);
    at.index += f >> 14;
    f &= 16383u;
    if (at.index >= at.buffer->frameCount && !Continue(source, &at)) return i + 1;
    current = frameAt(at);
    next = nextOf(at);
  }
  return n;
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

int32_t Mixer_Resample(float* scratch, int32_t n, const ALSourceRecord* source,
                       const ALCdevice_struct* device) {
  const ALBufferRecord* buffer = source->currentBuffer;
  const int32_t step = Mixer_SourceStep(source, device);
  const int32_t channels = Format_Channels(buffer->format);
  switch (Format_BytesPerSample(buffer->format) * 16 + channels) {
    case 1 * 16 + 1: return Resample<1, uint8_t>(scratch, n, source, step);
    case 2 * 16 + 1: return Resample<1, int16_t>(scratch, n, source, step);
    case 4 * 16 + 1: return Resample<1, float>(scratch, n, source, step);
    case 1 * 16 + 2: return Resample<2, uint8_t>(scratch, n, source, step);
    case 2 * 16 + 2: return Resample<2, int16_t>(scratch, n, source, step);
    case 4 * 16 + 2: return Resample<2, float>(scratch, n, source, step);
    default: return -1;
  }
}
