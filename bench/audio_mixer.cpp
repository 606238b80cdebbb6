// The mixer at full load: 256 looping sources (mono and stereo, pitches from 0.5 to 2) into the
// main bus carrying reverb, low-pass and delay, mixed in 1600-frame blocks at 48 kHz. Reports
// voices mixed per second and seconds of audio mixed per second (the goal: over 10, one second
// of the mix in under 0.1 s of one core). The dry rows mix 64 and 256 of the voices with no effects.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "runtime/Files/Sound/Audio_Bus.h"
#include "runtime/Files/Sound/Effects/AudioEffectStruct.h"
#include "runtime/Files/Sound/KVOpenAL/AL.h"
#include "runtime/Files/Sound/KVOpenAL/ALDevice.h"
#include "runtime/Files/Sound/KVOpenAL/Mixer.h"
#include "runtime/Files/Sound/KVOpenAL/MixerPanning.h"

namespace {

constexpr int32_t kSources = 256;
constexpr int32_t kBlockFrames = 1600;

// The voices of one run: looping 16-bit mono at 44.1 kHz and stereo at 48 kHz, pitches from 0.5 to 2,
// into a 48 kHz stereo float device; with effects, the main bus carries reverb, low-pass and delay.
void RunMixer(benchmark::State& state, int32_t voices, bool effects) {
  ALCdevice_struct device;
  device.format = AL_FORMAT_STEREO_FLOAT32;
  Mixer_InitPanning(&device);
  ALCcontext* context = alcCreateContext(&device, nullptr);
  alcMakeContextCurrent(context);
  context->device = &device;
  auto* manager = new AudioBusManager();
  g_AudioBusManager.store(manager);
  if (effects) {
    AudioBus* main = manager->GetMainBus();
    main->SetEffect(0, AudioEffectStruct::Create(AUDIO_EFFECT_REVERB1, nullptr));
    main->SetEffect(1, AudioEffectStruct::Create(AUDIO_EFFECT_LPF2, nullptr));
    main->SetEffect(2, AudioEffectStruct::Create(AUDIO_EFFECT_DELAY, nullptr));
  }

  std::vector<int16_t> mono(44100), stereo(48000 * 2);
  for (size_t i = 0; i < mono.size(); ++i) mono[i] = int16_t(8000 * std::sin(double(i) * 0.06));
  for (size_t i = 0; i < stereo.size(); ++i) stereo[i] = int16_t(8000 * std::sin(double(i) * 0.03));
  const uint32_t monoBuffer = alCreateBufferFromPCM(mono.data(), int32_t(mono.size() * 2), 1, 16, 44100);
  const uint32_t stereoBuffer = alCreateBufferFromPCM(stereo.data(), int32_t(stereo.size() * 2), 2, 16, 48000);
  std::vector<uint32_t> sources(static_cast<size_t>(voices));
  alGenSources(voices, sources.data());
  for (int32_t i = 0; i < voices; ++i) {
    alSourcei(sources[size_t(i)], AL_BUFFER, int32_t(i % 2 ? stereoBuffer : monoBuffer));
    alSourcei(sources[size_t(i)], AL_LOOPING, 1);
    alSourcef(sources[size_t(i)], AL_PITCH, 0.5f + 1.5f * float(i) / float(voices));
    alSourcef(sources[size_t(i)], AL_GAIN, 1.0f / float(voices));
    alSourcePlay(sources[size_t(i)]);
  }
  std::vector<float> block(kBlockFrames * 2);
  for (auto _ : state) {
    Mixer_Render(&device, block.data(), kBlockFrames, 1);
    Mixer_AdvanceSources(&device, kBlockFrames);
    benchmark::DoNotOptimize(block.data());
  }
  state.counters["voices/s"] = benchmark::Counter(double(state.iterations()) * voices, benchmark::Counter::kIsRate);
  state.counters["audio_s/s"] =
      benchmark::Counter(double(state.iterations()) * kBlockFrames / 48000.0, benchmark::Counter::kIsRate);

  alcMakeContextCurrent(nullptr);
  alcDestroyContext(context);
  g_AudioBusManager.store(nullptr);
  delete manager;
}

void BM_MixerFullLoad(benchmark::State& state) { RunMixer(state, kSources, true); }
BENCHMARK(BM_MixerFullLoad)->Unit(benchmark::kMillisecond);

// The voices alone, no effects: the rows set beside OpenAL Soft's loopback device (peers/OpenALLoopback.cpp).
void BM_MixerDry(benchmark::State& state) { RunMixer(state, int32_t(state.range(0)), false); }
BENCHMARK(BM_MixerDry)->Arg(64)->Arg(256)->Unit(benchmark::kMicrosecond);

}  // namespace
