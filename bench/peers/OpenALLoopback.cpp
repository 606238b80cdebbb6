// The peer of the dry mixer rows: OpenAL Soft's loopback device rendering the same voices (looping
// 16-bit mono at 44.1 kHz and stereo at 48 kHz, pitches 0.5 to 2, gain 1/voices) into 1600-frame
// blocks of 48 kHz stereo float, no HRTF, no limiter. The engine carries entry points of the same
// names, so the library is opened apart with its symbols bound to itself and kept out of the
// process's namespace.
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <cmath>
#include <vector>

namespace {

constexpr int kBlockFrames = 1600;

// The pointers take their types from decltype on the header declarations, which is never
// evaluated, so no al or alc symbol is referenced at link time. They stay null until Open fills
// them.
struct OpenAL {
  void* library = nullptr;
  decltype(&alcGetProcAddress) getProcAddress = nullptr;
  decltype(&alcCreateContext) createContext = nullptr;
  decltype(&alcMakeContextCurrent) makeContextCurrent = nullptr;
  decltype(&alcDestroyContext) destroyContext = nullptr;
  decltype(&alcCloseDevice) closeDevice = nullptr;
  decltype(&alGenBuffers) genBuffers = nullptr;
  decltype(&alBufferData) bufferData = nullptr;
  decltype(&alDeleteBuffers) deleteBuffers = nullptr;
  decltype(&alGenSources) genSources = nullptr;
  decltype(&alDeleteSources) deleteSources = nullptr;
  decltype(&alSourcei) sourcei = nullptr;
  decltype(&alSourcef) sourcef = nullptr;
  decltype(&alSourcePlayv) sourcePlayv = nullptr;
  LPALCLOOPBACKOPENDEVICESOFT loopbackOpenDevice = nullptr;
  LPALCRENDERSAMPLESSOFT renderSamples = nullptr;

  // F is deduced from the member passed in, so only the name string ties a pointer to its
  // function; a mismatch would compile.
  template <typename F>
  bool Find(F* to, const char* name) {
    *to = reinterpret_cast<F>(dlsym(library, name));
    return *to != nullptr;
  }
  bool Open() {
    // RTLD_LOCAL keeps the library's symbols out of the global scope, and RTLD_DEEPBIND makes its
    // own lookups prefer its own definitions over the engine's.
    library = dlopen("libopenal.so.1", RTLD_NOW | RTLD_LOCAL | RTLD_DEEPBIND);
    if (!library) return false;
    // The chain stops at the first missing name, so a library without the loopback entry points
    // counts as not opened.
    return Find(&getProcAddress, "alcGetProcAddress") && Find(&createContext, "alcCreateContext") &&
           Find(&makeContextCurrent, "alcMakeContextCurrent") && Find(&destroyContext, "alcDestroyContext") &&
           Find(&closeDevice, "alcCloseDevice") && Find(&genBuffers, "alGenBuffers") &&
           Find(&bufferData, "alBufferData") && Find(&deleteBuffers, "alDeleteBuffers") &&
           Find(&genSources, "alGenSources") && Find(&deleteSources, "alDeleteSources") &&
           Find(&sourcei, "alSourcei") && Find(&sourcef, "alSourcef") && Find(&sourcePlayv, "alSourcePlayv") &&
           Find(&loopbackOpenDevice, "alcLoopbackOpenDeviceSOFT") &&
           Find(&renderSamples, "alcRenderSamplesSOFT");
  }
};

void BM_OpenALLoopbackDry(benchmark::State& state) {
  // Static, so the library is loaded once and serves both voice counts; it is not unloaded between
  // them.
  static OpenAL al;
  static const bool opened = al.Open();
  if (!opened) {
    state.SkipWithError("libopenal.so.1 not found");
    return;
  }
  const int voices = int(state.range(0));
  ALCdevice* device = al.loopbackOpenDevice(nullptr);
  // Key and value pairs ended by a zero. Mono and stereo sources are each requested for the full
  // voice count.
  const ALCint attributes[] = {ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT, ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT,
                               ALC_FREQUENCY, 48000, ALC_HRTF_SOFT, ALC_FALSE, ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE,
                               ALC_MONO_SOURCES, voices, ALC_STEREO_SOURCES, voices, 0};
  ALCcontext* context = device ? al.createContext(device, attributes) : nullptr;
  if (!context) {
    state.SkipWithError("no OpenAL loopback context");
    if (device) al.closeDevice(device);
    return;
  }
  al.makeContextCurrent(context);
  std::vector<int16_t> mono(44100), stereo(48000 * 2);
  for (size_t i = 0; i < mono.size(); ++i) mono[i] = int16_t(8000 * std::sin(double(i) * 0.06));
  // The index runs over interleaved samples, so each channel advances 0.06 radians a frame, the
  // same step as the mono tone.
  for (size_t i = 0; i < stereo.size(); ++i) stereo[i] = int16_t(8000 * std::sin(double(i) * 0.03));
  ALuint buffers[2];
  al.genBuffers(2, buffers);
  // Sizes are in bytes, two per sample: 88,200 here and 192,000 for the stereo buffer, one second
  // each.
  al.bufferData(buffers[0], AL_FORMAT_MONO16, mono.data(), ALsizei(mono.size() * 2), 44100);
  al.bufferData(buffers[1], AL_FORMAT_STEREO16, stereo.data(), ALsizei(stereo.size() * 2), 48000);
  std::vector<ALuint> sources(static_cast<size_t>(voices));
  al.genSources(voices, sources.data());
  for (int i = 0; i < voices; ++i) {
    al.sourcei(sources[size_t(i)], AL_BUFFER, ALint(buffers[i % 2]));
    al.sourcei(sources[size_t(i)], AL_LOOPING, AL_TRUE);
    // With 64 voices the pitch runs from 0.5 to about 1.98, so nearly every voice needs
    // resampling.
    al.sourcef(sources[size_t(i)], AL_PITCH, 0.5f + 1.5f * float(i) / float(voices));
    al.sourcef(sources[size_t(i)], AL_GAIN, 1.0f / float(voices));
  }
  al.sourcePlayv(voices, sources.data());
  std::vector<float> block(kBlockFrames * 2);
  for (auto _ : state) {
    // Each call mixes 1600 frames, a thirtieth of a second at 48 kHz; looping keeps every voice
    // sounding however many iterations run.
    al.renderSamples(device, block.data(), kBlockFrames);
    benchmark::DoNotOptimize(block.data());
  }
  // Counts one voice mixed for one block: 10 iterations of 64 voices make 640, divided by the
  // elapsed time.
  state.counters["voices/s"] = benchmark::Counter(double(state.iterations()) * voices, benchmark::Counter::kIsRate);
  // Sources go first because a buffer still attached to a source cannot be deleted; the context is
  // released before it is destroyed, and the device closes last.
  al.deleteSources(voices, sources.data());
  al.deleteBuffers(2, buffers);
  al.makeContextCurrent(nullptr);
  al.destroyContext(context);
  al.closeDevice(device);
}
BENCHMARK(BM_OpenALLoopbackDry)->Arg(64)->Arg(256)->Unit(benchmark::kMicrosecond);

}  // namespace
