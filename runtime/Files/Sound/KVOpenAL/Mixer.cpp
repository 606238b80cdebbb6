/*
 * Mixes the playing sources of the current context into one block for a device and then moves
 * those sources on. Mixer_Render collects the audible sources, mixes each into its bus with gains
 * that ramp from the last block's, has the buses processed into one mix and converts that to the
 * device's samples. Mixer_AdvanceSources then steps offsets, loops and queues and stops the
 * sources that have run out. It belongs after the render of the same block, since it uses up the
 * framesInStartBlock that the render leaves in each source.
 */
#include "runtime/Files/Sound/KVOpenAL/Mixer.h"

#include <cmath>
#include <cstring>

#include "runtime/Files/Sound/Audio_Bus.h"
#include "runtime/Files/Sound/KVOpenAL/AL.h"
#include "runtime/Files/Sound/KVOpenAL/ALDevice.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/Mutex.h"

// 0 until a first block has been mixed; until then no start is placed inside a block.
std::atomic<int64_t> g_MixerLastMixTime{0};

namespace {

// Sources past this count are left out of the block in list order, but Mixer_AdvanceSources still
// moves them on.
constexpr int32_t kMaxMixedSources = 1024;  // the stack list of one block

void WriteSilence(const ALCdevice_struct* device, void* out, int32_t frames) {
  const int32_t bytes = Format_BytesPerSample(device->format) * Format_Channels(device->format);
  if (out && frames > 0 && bytes > 0) std::memset(out, 0, size_t(frames) * size_t(bytes));
}

void WriteOutput(const ALCdevice_struct* device, const float* mix, void* out, int64_t count) {
  const int32_t bytes = Format_BytesPerSample(device->format);
  if (bytes == 2) {
    auto* samples = static_cast<int16_t*>(out);
    for (int64_t i = 0; i < count; ++i) {
      // Full scale 1.0 would be 32768, one more than int16_t holds, so both ends are clamped
      // before the cast; 0.5 gives 16384.
      const float v = mix[i] * 32768.0f;
      samples[i] = v >= 32767.0f ? int16_t(32767) : (v <= -32768.0f ? int16_t(-32768) : int16_t(v));
    }
  } else if (bytes == 4) {
    std::memcpy(out, mix, size_t(count) * sizeof(float));
  }
}

}  // namespace

// The share of source channel j that goes to output slot k, before the slot gains. A mono source
// feeds every slot in full, so its panning comes from those gains alone. Stereo into one channel
// is averaged at 0.5 each; into six, left feeds slots 0 and 4, right feeds 1 and 5, and both give
// half to 2 and 3.
float Mixer_ChannelMapGain(int32_t S, int32_t C, int32_t j, int32_t k) {
  if (S == 1) return 1.0f;
  if (S != 2) return 0.0f;
  const bool left = j == 0;
  switch (C) {
    case 1: return 0.5f;
    case 2: return j == k ? 1.0f : 0.0f;
    case 4: return (left ? (k == 0 || k == 2) : (k == 1 || k == 3)) ? 1.0f : 0.0f;
    case 6:
      if (k == 2 || k == 3) return 0.5f;
      return (left ? (k == 0 || k == 4) : (k == 1 || k == 5)) ? 1.0f : 0.0f;
    case 8:
      if (k == 2 || k == 3) return 0.5f;
      return (left ? (k == 0 || k == 4 || k == 6) : (k == 1 || k == 5 || k == 7)) ? 1.0f : 0.0f;
    default: return 0.0f;
  }
}

namespace {

// The taps of one source, channel by channel and slot by slot: a slot whose gain changes over the
// block ramps from `from` to `to` across R frames; one that holds is fed only when audible.
int32_t MakeTaps(int32_t S, int32_t C, const MixParams& from, const MixParams& to, int32_t R, MixTap* taps,
                 bool* ramp) {
  // The change per frame: from 0.5 to 1.0 over 500 frames is 0.001. With R at 0 the step is 0 and
  // nothing ramps.
  const float step = R > 0 ? 1.0f / float(R) : 0.0f;
  const int32_t slots = C < AL_MAX_OUTPUT_SLOTS ? C : AL_MAX_OUTPUT_SLOTS;
  int32_t count = 0;
  *ramp = false;
  for (int32_t j = 0; j < S; ++j) {
    for (int32_t k = 0; k < slots; ++k) {
      const float m = Mixer_ChannelMapGain(S, C, j, k);
      const float g = m * from.gains[k];
      const float d = (m * to.gains[k] - g) * step;
      if (std::fabs(d) > 1.1920929e-07f) {
        taps[count++] = MixTap{j, k, g, d};
        *ramp = true;
      } else if (std::fabs(g) > 0.001f) {
        taps[count++] = MixTap{j, k, g, 0.0f};
      }
    }
  }
  return count;
}

}  // namespace

void Mixer_Render(ALCdevice_struct* device, void* out, int32_t frames, int32_t panFlag) {
  AudioBusManager* manager = g_AudioBusManager.load(std::memory_order_acquire);
  ALCcontext* context = alcGetCurrentContext();
  AudioBus* main = manager ? manager->GetMainBus() : nullptr;
  if (!context || !main || frames <= 0) {
    WriteSilence(device, out, frames);  // never a stale block
    return;
  }
  // Both locks are held for the whole block. Code that needs both must take them in this order, or
  // two threads could each wait for the other.
  AudioBusManager::Lock();
  Mutex_Lock(&context->lock);
  ALSourceRecord* mixed[kMaxMixedSources];
  int32_t count = 0;
  int32_t widest = 1;
  for (ALSourceRecord* s = context->sourceHead; s && count < kMaxMixedSources; s = s->next) {
    if (s->state != AL_PLAYING || !s->currentBuffer || (s->listenerMask & device->listenerMask) == 0) continue;
    mixed[count++] = s;
    const int32_t channels = Format_Channels(s->currentBuffer->format);
    if (channels > widest) widest = channels;
  }
  const int32_t C = Format_Channels(device->format);
  manager->PrepareBuffers(uint64_t(widest), uint64_t(C), uint64_t(frames));
  const int64_t lastMix = g_MixerLastMixTime.load(std::memory_order_relaxed);
  for (int32_t m = 0; m < count; ++m) {
    ALSourceRecord* s = mixed[m];
    if (!s->bus) s->bus = main;
    float* dst = s->bus->GetBuffer().Data();
    int32_t n = frames;
    s->framesInStartBlock = 0;
    // Only a source at the very start of its buffer can begin inside the block. One started 5 ms
    // after the last mix at 48000 Hz has d = 240; in a block of 1024 frames it skips 240 frames of
    // output and mixes 784.
    if (s->sampleOffset == 0 && lastMix > 0) {
      const int64_t d = (s->startTime - lastMix) * s->currentBuffer->sampleRate / 1000000;
      if (d > 0 && d < frames) {
        n = frames - int32_t(d);
        dst += d * C;
        s->framesInStartBlock = n;
      }
    }
    // Filling the applied values first makes the start and end gains equal, so a new sound begins
    // at its level instead of fading in.
    const bool first = s->firstBlock != 0;
    if (first) {
      s->appliedGain = s->gain;
      Mixer_ComputeSourceParams(s, context, device, s->gain, &s->applied, panFlag);
      s->firstBlock = 0;
    }
    MixParams target{};
    Mixer_ComputeSourceParams(s, context, device, s->gain, &target, panFlag);
    s->dopplerRatio = target.dopplerRatio;
    const int32_t R = first ? 0 : n;
    // Without panFlag both ends are the target, so gain changes take effect at once.
    const MixParams& from = panFlag ? s->applied : target;
    MixTap taps[2 * AL_MAX_OUTPUT_SLOTS];
    bool ramp = false;
    const int32_t S = Format_Channels(s->currentBuffer->format);
    // Two source channels at most keep the taps within the 2 * AL_MAX_OUTPUT_SLOTS entries of the
    // array.
    const int32_t tapCount = MakeTaps(S > 2 ? 2 : S, C, from, target, R, taps, &ramp);
    if (Mixer_MixSource(dst, C, n, s, device, taps, tapCount, ramp) < 0) {
      if (g_DebugConsole) {
        g_DebugConsole->Output("no mixing function for %d source channels %d source bytes\n",
                               Format_Channels(s->currentBuffer->format),
                               Format_BytesPerSample(s->currentBuffer->format));
      }
      continue;
    }
    // The next block ramps from here, which keeps the gain continuous across blocks.
    s->applied = target;
    s->appliedGain = s->gain;
  }
  AudioBuffer& mix = manager->GetMixBuffer();
  mix.Resize(uint64_t(C), uint64_t(frames));
  manager->ProcessBuses(mix.Data(), uint64_t(C), uint64_t(frames));
  WriteOutput(device, mix.Data(), out, int64_t(frames) * C);
  // On the clock sources take their start time from (a stepped one in a replay or a test), so a
  // start's place in its first block follows the game's time, not the machine's pace.
  g_MixerLastMixTime.store(g_ALNullDeviceClock(), std::memory_order_relaxed);
  AudioBusManager::Unlock();
  Mutex_Unlock(&context->lock);
}

void Mixer_AdvanceSources(ALCdevice_struct* device, int32_t frames) {
  ALCcontext* context = alcGetCurrentContext();
  if (!context) return;
  MutexLock lock(&context->lock);
  for (ALSourceRecord* s = context->sourceHead; s; s = s->next) {
    if (s->state != AL_PLAYING || !s->currentBuffer) continue;
    const uint32_t m = s->framesInStartBlock > 0 ? uint32_t(s->framesInStartBlock) : uint32_t(frames);
    // Positions carry 14 fraction bits, so a step of 16384 is one source frame per output frame.
    // At a step of 24576 (1.5), 3 frames from fraction 0 give 73728: 4 whole frames, with 8192
    // kept for the next block.
    const uint32_t a = s->fraction + uint32_t(Mixer_SourceStep(s, device)) * m;
    s->sampleOffset += a >> 14;
    s->fraction = a & 16383u;
    s->framesInStartBlock = 0;
    // Repeats because one block may run through several short buffers. At offset 250 in a queue of
    // 100-frame buffers, two are counted as processed and the third goes on at frame 50.
    while (s->currentBuffer && s->sampleOffset >= uint32_t(s->currentBuffer->frameCount)) {
      ALBufferRecord* buffer = s->currentBuffer;
      // Looping is tested before the queue, so a looping source repeats its current buffer and
      // does not move on to the next.
      if (s->looping && buffer->frameCount > buffer->loopStart) {
        s->sampleOffset = s->sampleOffset - uint32_t(buffer->frameCount) + uint32_t(buffer->loopStart);
      } else if (s->queueHead) {
        s->sampleOffset -= uint32_t(buffer->frameCount);
        ++s->buffersProcessed;
        AL_SetCurrentBuffer(s, buffer->nextInQueue);
        if (!s->currentBuffer) {
          s->state = AL_STOPPED;
          s->sampleOffset = 0;
        }
      } else {
        s->state = AL_STOPPED;
        s->sampleOffset = 0;
      }
      // An unqueued source keeps its current buffer when it stops, so with a buffer of 0 frames
      // the loop condition would stay true for ever.
      if (s->state == AL_STOPPED) break;
    }
  }
}
