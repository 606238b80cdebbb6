// Bringing the sound system up and down: the output device and its context, the bus manager,
// the listener, the source table, and the channel count scripts may change.
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Graphics_API/WinMetro/DebugOverlay.h"
#include "runtime/Files/Option/Options.h"
#include "runtime/Files/Sound/Audio_Bus.h"
#include "runtime/Files/Sound/Audio_Emitter.h"
#include "runtime/Files/Sound/Audio_Group.h"
#include "runtime/Files/Sound/Audio_Main.h"
#include "runtime/Files/Sound/Audio_Ogg.h"
#include "runtime/Files/Sound/Audio_Query.h"
#include "runtime/Files/Sound/Audio_Recording.h"
#include "runtime/Files/Sound/Effects/AudioEffect.h"
#include "runtime/Files/Sound/KVOpenAL/AL.h"
#include "runtime/Files/Sound/KVOpenAL/ALDevice.h"
#include "runtime/Files/Sound/KVOpenAL/MixerDebug.h"
#include "runtime/Files/Variable/VariableSeams.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/LaunchSettings.h"
#include "runtime/Platform/MemoryManager.h"

int32_t g_AudioSourceCount = 0;
uint32_t* g_AudioSources = nullptr;

namespace {

const ALCdevice_struct* CurrentDevice() {
  const ALCcontext* context = alcGetCurrentContext();
  return context ? context->device : nullptr;
}

int32_t OutputSampleRate() {
  const ALCdevice_struct* device = CurrentDevice();
  return device ? device->sampleRate : 48000;
}

int32_t OutputChannels() {
  const ALCdevice_struct* device = CurrentDevice();
  return device ? Format_Channels(device->format) : 2;
}

// The output device (the host's, else the null device) with a current context. Opened here
// rather than through the once-only default context, so that a reloaded game opens it again.
void OpenOutput() {
  ALCdevice_struct* device = alcOpenDevice(nullptr);
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (context == nullptr) {
    alcCloseDevice(device);
    return;
  }
  alcMakeContextCurrent(context);
}

void DeleteSources() {
  if (g_AudioSources == nullptr) return;
  alDeleteSources(g_AudioSourceCount, g_AudioSources);
  Audio_CheckALError("Deleting AL sources");
  KV_FREE(g_AudioSources);
  g_AudioSources = nullptr;
  g_AudioSourceCount = 0;
}

}  // namespace

void Audio_CreateSources(int32_t count) {
  g_AudioSourceCount = count;
  g_AudioSources = static_cast<uint32_t*>(KV_ALLOC_CLEAR(sizeof(uint32_t) * uint64_t(count)));
  alGenSources(count, g_AudioSources);
  Audio_CheckALError("Generating AL sources");
  g_OggAudio.Init(4, count);
  g_AudioVoiceLimit = count;
}

void Audio_Init() {
  // The overlay's audio views draw whatever there is, audio on or not.
  g_DebugOverlayAudioView = Mixer_DrawDebug;
  g_DebugOverlaySyncGroupView = Audio_DrawSyncGroupDebug;
  if (!g_LaunchSettings.audioEnabled) g_AudioEnabled = false;
  else g_AudioEnabled = g_Options.AudioGroupsEnabled;  // the options' audio bit
  if (!g_AudioEnabled) return;
  OpenOutput();
  Audio_CheckALError("Initialising AL");
  if (g_AudioBusManager.load(std::memory_order_acquire) == nullptr) {
    g_AudioEmitterSetBus = Audio_RouteEmitterBus;
    g_AudioOutputSampleRate = OutputSampleRate;
    g_AudioOutputChannels = OutputChannels;
    auto* manager = new AudioBusManager();
    g_AudioBusManager.store(manager, std::memory_order_release);
    RValue_FromObject(&AudioBus_Main, manager->GetMainBus());
  }
  if (g_AudioListener == nullptr) g_AudioListener = new AudioListener();
  Audio_CreateSources(g_AudioVoiceLimit + 1);
  alDistanceModel(AL_INVERSE_DISTANCE);
  g_AudioListener->SetPosition(0.0f, 0.0f, 0.0f);
  g_AudioListener->SetOrientation(0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f);
  Audio_CheckALError("Audio_Init");
}

void Audio_SetChannelCount(int32_t n) {
  if (!g_AudioEnabled) return;
  const int32_t m = n < 2 ? 2 : n;
  const int32_t count = m + m % 4;
  if (count == g_AudioSourceCount) return;
  if (g_DebugConsole) g_DebugConsole->Output("Audio setting channel count to %d\n", count);
  Audio_StopAll(true);
  g_OggAudio.Shutdown();
  for (int32_t i = 0; i < g_AudioSourceCount; ++i) alSourcei(g_AudioSources[i], AL_BUFFER, 0);
  DeleteSources();
  // Emitters forget the voices that go with the pool.
  for (int64_t i = 0; i < g_AudioEmitters.Length(); ++i) {
    if (g_AudioEmitters[i]) g_AudioEmitters[i]->voices.DeleteAll();
  }
  g_AudioVoices.DeleteAll();
  Audio_CreateSources(count);
}

namespace {

// The tables; also when audio is off, since the sound chunk is read either way.
void EmptyTables() {
  g_AudioGroupManager.Shutdown();
  g_AudioEmitters.DeleteAll();
  g_AudioSounds.DeleteAll();
  g_AudioBufferSounds.DeleteAll();
  g_AudioPlayQueues.DeleteAll();
  g_AudioStreams.DeleteAll();
  g_AudioSoundNames.DeleteAll();
  g_AudioVoices.DeleteAll();
}

}  // namespace

void Audio_Quit() {
  if (!g_AudioEnabled) {
    EmptyTables();
    return;
  }
  Audio_StopAll(true);
  Audio_StopAllRecorders();
  g_OggAudio.Shutdown();
  ALCcontext* context = alcGetCurrentContext();
  if (context && context->device) {
    alcCloseDevice(context->device);  // joins the device thread
    context->device = nullptr;
  }
  DeleteSources();
  delete g_AudioListener;
  g_AudioListener = nullptr;
  EmptyTables();
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(context);
  AudioBusManager* manager = g_AudioBusManager.exchange(nullptr, std::memory_order_acq_rel);
  AudioBus_Main = RValue{{0}, 0, KIND_UNDEFINED};
  delete manager;
  g_AudioEnabled = false;
}
