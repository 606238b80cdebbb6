// The mixer at full load: 256 looping sources (mono and stereo, pitches from 0.5 to 2) into the
// main bus carrying reverb, low-pass and delay, mixed in 1600-frame blocks at 48 kHz. Reports
// voices mixed per second and seconds of audio mixed per second (the goal: over 10, one second
// of the mix in under 0.1 s of one core).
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

void BM_MixerFullLoad(benchmark::State& state) {
  ALCdevice_struct device;
  device.format = AL_FORMAT_STEREO_FLOAT32;
  Mixer_InitPanning(&device);
  ALCcontext* context = alcCreateContext(&device, nullptr);
  alcMakeContextCurrent(context);
  context->device = &device;
  auto* manager = new AudioBusManager();
  g_AudioBusManager.store(manager);
  AudioBus* main = manager->GetMainBus();
  main->SetEffect(0, AudioEffectStruct::Create(AUDIO_EFFECT_REVERB1, nullptr));
  main->SetEffect(1, AudioEffectStruct::Create(AUDIO_EFFECT_LPF2, nullptr));
  main->SetEffect(2, AudioEffectStruct::Create(AUDIO_EFFECT_DELAY, nullptr));

  std::vector<int16_t> mono(44100), stereo(48000 * 2);
  for (size_t i = 0; i < mono.size(); ++i) mono[i] = int16_t(8000 * std::sin(double(i) * 0.06));
  for (size_t i = 0; i < stereo.size(); ++i) stereo[i] = int16_t(8000 * std::sin(double(i) * 0.03));
  const uint32_t monoBuffer = alCreateBufferFromPCM(mono.data(), int32_t(mono.size() * 2), 1, 16, 44100);
  const uint32_t stereoBuffer = alCreateBufferFromPCM(stereo.data(), int32_t(stereo.size() * 2), 2, 16, 48000);
  uint32_t sources[kSources];
  alGenSources(kSources, sources);
  for (int32_t i = 0; i < kSources; ++i) {
    alSourcei(sources[i], AL_BUFFER, int32_t(i % 2 ? stereoBuffer : monoBuffer));
    alSourcei(sources[i], AL_LOOPING, 1);
    alSourcef(sources[i], AL_PITCH, 0.5f + 1.5f * float(i) / float(kSources));
    alSourcef(sources[i], AL_GAIN, 1.0f / kSources);
    alSourcePlay(sources[i]);
  }
  std::vector<float> block(kBlockFrames * 2);
  for (auto _ : state) {
    Mixer_Render(&device, block.data(), kBlockFrames, 1);
    Mixer_AdvanceSources(&device, kBlockFrames);
    benchmark::DoNotOptimize(block.data());
  }
  state.counters["voices/s"] = benchmark::Counter(double(state.iterations()) * kSources, benchmark::Counter::kIsRate);
  state.counters["audio_s/s"] =
      benchmark::Counter(double(state.iterations()) * kBlockFrames / 48000.0, benchmark::Counter::kIsRate);

  alcMakeContextCurrent(nullptr);
  alcDestroyContext(context);
  g_AudioBusManager.store(nullptr);
  delete manager;
}
BENCHMARK(BM_MixerFullLoad)->Unit(benchmark::kMillisecond);

}  // namespace
