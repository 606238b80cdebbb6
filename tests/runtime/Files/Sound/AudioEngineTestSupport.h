// The sound system over a context of its own for the tests: a device record that is never
// started (the tests move the sources on themselves), a source table of a chosen size, sounds
// over tone buffers, and a clock the test steps. Audio_Quit tears it all down.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "runtime/Files/Sound/Audio_Emitter.h"
#include "runtime/Files/Sound/Audio_Main.h"
#include "runtime/Files/Sound/KVOpenAL/AL.h"
#include "runtime/Files/Sound/KVOpenAL/ALDevice.h"
#include "runtime/Files/Sound/KVOpenAL/MixerPanning.h"
#include "runtime/Platform/Timing.h"
#include "tools/kvdgen/KvdgenSound.h"

namespace audio_test {

// A RIFF/WAVE image of 16-bit mono samples: a sine of `hz` at `amplitude`.
inline std::vector<uint8_t> ToneWave(int32_t rate, int32_t frames, double hz, int16_t amplitude) {
  return kvdgen::WaveImage(rate, kvdgen::Sine(rate, frames, hz, amplitude, 0));
}

inline int64_t g_Now = 0;

class AudioEngineFixture : public ::testing::Test {
 protected:
  // `sources` AL sources (so `sources` voices) and `sounds` sound assets, each a second of tone.
  void StartEngine(int32_t sources, int32_t sounds) {
    device = new ALCdevice_struct();
    Mixer_InitPanning(device);
    context = alcCreateContext(device, nullptr);
    alcMakeContextCurrent(context);
    alGetError();
    g_AudioEnabled = true;
    g_AudioNextVoiceId = AUDIO_FIRST_VOICE_ID;
    g_Now = 1000000;
    g_AudioClock = [] { return g_Now; };
    g_AudioListener = new AudioListener();
    Audio_CreateSources(sources);
    wave = ToneWave(48000, 48000, 440.0, 8000);
    g_AudioSounds.Resize(sounds);
    g_AudioSoundNames.Resize(sounds);
    for (int32_t i = 0; i < sounds; ++i) g_AudioSounds[i] = ToneSound();
  }

  // A sound over the fixture's tone, with its own AL buffer.
  cAudio_Sound* ToneSound() {
    auto* sound = new cAudio_Sound();
    sound->alBuffer = alCreateBufferFromWave(wave.data(), int32_t(wave.size()));
    return sound;
  }

  ~AudioEngineFixture() override {
    Audio_Quit();
    g_AudioClock = Timing_Time;
    g_AudioFalloffModel = 0;
    g_AudioListenerMask = 1;
    g_AudioVoiceLimit = 127;
  }

  ALSourceRecord* SourceOf(const CNoise* voice) { return AL_FindSource(context, voice->Source()); }
  int32_t StateOf(const CNoise* voice) { return SourceOf(voice)->state; }
  CNoise* Voice(int32_t index) { return g_AudioVoices[index]; }
  int32_t Play(int32_t sound, float priority = 0.0f, bool loop = false) {
    return Audio_PlaySound(AudioPlayParams::ForSound(sound, priority, loop));
  }

  ALCdevice_struct* device = nullptr;
  ALCcontext* context = nullptr;
  std::vector<uint8_t> wave;
};

}  // namespace audio_test
