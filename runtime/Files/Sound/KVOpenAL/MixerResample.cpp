// The resampling mix: linear interpolation between a source's current and next frame, stepping in
// 1/16384 frames, crossing into the loop start or the next queued buffer, each frame added into
// the output slots as it is made (no scratch pass).
#include <cstring>
#include <type_traits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Emitters that take four frames at once: channel c of frames i .. i + 3 in lane order.
template <typename Emit>
concept EmitsFour = requires(Emit emit, const float* lanes) { emit.Four(int32_t(0), lanes); };

#if defined(__SSE2__)
// The first two 16-bit samples at p as the low and high halves of one 32-bit word.
inline int32_t LoadPair(const uint8_t* p) {
  int32_t word;
  std::memcpy(&word, p, sizeof word);
  return word;
}
inline int64_t LoadQuad(const uint8_t* p) {
  int64_t word;
  std::memcpy(&word, p, sizeof word);
  return word;
}
inline __m128 Int16Low(__m128i words) {
  return _mm_mul_ps(_mm_cvtepi32_ps(_mm_srai_epi32(_mm_slli_epi32(words, 16), 16)), _mm_set1_ps(3.0517578e-05f));
}
inline __m128 Int16High(__m128i words) {
  return _mm_mul_ps(_mm_cvtepi32_ps(_mm_srai_epi32(words, 16)), _mm_set1_ps(3.0517578e-05f));
}
inline __m128 Lerp(__m128 a, __m128 b, __m128 w) {
  return _mm_add_ps(_mm_mul_ps(_mm_sub_ps(_mm_set1_ps(1.0f), w), a), _mm_mul_ps(w, b));
}
#endif

// The frames of a run that lies inside one buffer, four at a time where the emitter takes four and
// the samples are 16-bit: the same arithmetic as the frame-at-a-time step, in vector lanes. Moves
// *pos past the frames made and answers how many (a multiple of four; the rest go one at a time).
template <int32_t S, typename Sample, typename Emit>
int64_t RunFour(const uint8_t* data, uint64_t* pos, int32_t step, int64_t count, int32_t first, Emit& emit) {
#if defined(__SSE2__)
  if constexpr (std::is_same_v<Sample, int16_t> && EmitsFour<Emit>) {
    constexpr int32_t kFrameBytes = S * 2;
    uint64_t p = *pos;
    const uint64_t s = uint64_t(step);
    int64_t k = 0;
    alignas(16) float lanes[4 * S];
    for (; k + 4 <= count; k += 4) {
      const uint64_t p0 = p, p1 = p + s, p2 = p + 2 * s, p3 = p + 3 * s;
      p += 4 * s;
      const __m128 w = _mm_mul_ps(
          _mm_cvtepi32_ps(_mm_set_epi32(int32_t(p3 & 16383u), int32_t(p2 & 16383u), int32_t(p1 & 16383u),
                                        int32_t(p0 & 16383u))),
          _mm_set1_ps(1.0f / 16384.0f));
      const uint8_t* f0 = data + (p0 >> 14) * kFrameBytes;
      const uint8_t* f1 = data + (p1 >> 14) * kFrameBytes;
      const uint8_t* f2 = data + (p2 >> 14) * kFrameBytes;
      const uint8_t* f3 = data + (p3 >> 14) * kFrameBytes;
      if constexpr (S == 1) {
        // Each frame and the next in one word: the current sample low, the next high.
        const __m128i words = _mm_set_epi32(LoadPair(f3), LoadPair(f2), LoadPair(f1), LoadPair(f0));
        _mm_store_ps(lanes, Lerp(Int16Low(words), Int16High(words), w));
      } else {
        // Each frame and the next in 64 bits: current (left, right), next (left, right).
        const __m128i q01 = _mm_shuffle_epi32(_mm_set_epi64x(LoadQuad(f1), LoadQuad(f0)), _MM_SHUFFLE(3, 1, 2, 0));
        const __m128i q23 = _mm_shuffle_epi32(_mm_set_epi64x(LoadQuad(f3), LoadQuad(f2)), _MM_SHUFFLE(3, 1, 2, 0));
        const __m128i current = _mm_unpacklo_epi64(q01, q23);
        const __m128i next = _mm_unpackhi_epi64(q01, q23);
        _mm_store_ps(lanes, Lerp(Int16Low(current), Int16Low(next), w));
        _mm_store_ps(lanes + 4, Lerp(Int16High(current), Int16High(next), w));
      }
      emit.Four(first + int32_t(k), lanes);
    }
    *pos = p;
    return k;
  }
#endif
  (void)data, (void)pos, (void)step, (void)count, (void)first, (void)emit;
  return 0;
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
      int64_t k = RunFour<S, Sample>(data, &pos, step, count, i, emit);
      i += int32_t(k);
      for (; k < count; ++k, ++i) {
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

// A source's first and last channel into the two slots of a stereo output, at fixed gains.
template <int32_t S>
struct StereoOut {
  float* dst;
  float g0, g1;
  void operator()(int32_t i, const float* frame) {
    dst[2 * i] += g0 * frame[0];
    dst[2 * i + 1] += g1 * frame[S - 1];
  }
#if defined(__SSE2__)
  void Four(int32_t i, const float* lanes) {
    const __m128 left = _mm_mul_ps(_mm_set1_ps(g0), _mm_load_ps(lanes));
    const __m128 right = _mm_mul_ps(_mm_set1_ps(g1), _mm_load_ps(lanes + 4 * (S - 1)));
    float* out = dst + 2 * i;
    _mm_storeu_ps(out, _mm_add_ps(_mm_loadu_ps(out), _mm_unpacklo_ps(left, right)));
    _mm_storeu_ps(out + 4, _mm_add_ps(_mm_loadu_ps(out + 4), _mm_unpackhi_ps(left, right)));
  }
#endif
};

// The same with each gain stepping once a frame (the steps added one after another, as frame by
// frame, so both paths give the same gains).
template <int32_t S>
struct StereoRampOut {
  float* dst;
  float g0, g1, d0, d1;
  void operator()(int32_t i, const float* frame) {
    dst[2 * i] += g0 * frame[0];
    g0 += d0;
    dst[2 * i + 1] += g1 * frame[S - 1];
    g1 += d1;
  }
#if defined(__SSE2__)
  static __m128 Steps(float* g, float d) {
    const float a = *g, b = a + d, c = b + d, e = c + d;
    *g = e + d;
    return _mm_set_ps(e, c, b, a);
  }
  void Four(int32_t i, const float* lanes) {
    const __m128 left = _mm_mul_ps(Steps(&g0, d0), _mm_load_ps(lanes));
    const __m128 right = _mm_mul_ps(Steps(&g1, d1), _mm_load_ps(lanes + 4 * (S - 1)));
    float* out = dst + 2 * i;
    _mm_storeu_ps(out, _mm_add_ps(_mm_loadu_ps(out), _mm_unpacklo_ps(left, right)));
    _mm_storeu_ps(out + 4, _mm_add_ps(_mm_loadu_ps(out + 4), _mm_unpackhi_ps(left, right)));
  }
#endif
};

// One source's frames added into dst: the common stereo output with both slots fed specialised,
// with and without gain ramps; any other layout walks the taps.
template <int32_t S, typename Sample>
int32_t MixFormat(float* dst, int32_t C, int32_t n, const ALSourceRecord* source, int32_t step, MixTap* taps,
                  int32_t tapCount, bool ramp) {
  const bool stereo = C == 2 && tapCount == 2 && taps[0].slot == 0 && taps[1].slot == 1 &&
                      taps[0].channel == 0 && taps[1].channel == S - 1;
  if (stereo) {
    if (!ramp) {
      StereoOut<S> emit{dst, taps[0].gain, taps[1].gain};
      return Resample<S, Sample>(n, source, step, emit);
    }
    StereoRampOut<S> emit{dst, taps[0].gain, taps[1].gain, taps[0].step, taps[1].step};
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
