// Fuzz target of the sound decoders: the input is a sound's bytes as a data file or a download
// gives them, read as a RIFF/WAVE image, decoded whole as Ogg Vorbis, and streamed as Ogg Vorbis
// once to its end and looping for a few blocks, through the program's own AL layer (no device
// is started: the buffers are filled, never played). Seeds: a WAV tone and Ogg tones
// (fuzz_seeds sound_decode).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "runtime/Files/Sound/Audio_Main.h"
#include "runtime/Files/Sound/Audio_OggChannel.h"
#include "runtime/Files/Sound/KVOpenAL/AL.h"
#include "runtime/Files/Sound/KVOpenAL/ALDevice.h"
#include "runtime/Files/Sound/KVOpenAL/MixerPanning.h"
#include "tests/fuzz/FuzzTarget.h"

namespace {

// Blocks of a looping stream decoded before it is stopped: a loop never ends by itself.
constexpr int kLoopedBlocks = 8;

void Stream(cAudio_Sound* sound, bool looping) {
  uint32_t source = 0;
  alGenSources(1, &source);
  {
    SOggChannel channel;
    channel.Init(int32_t(source));
    channel.currentSound = sound;
    channel.loop = looping;
    if (Ogg_OpenMemory(&channel, nullptr)) {
      channel.StartPlaying(nullptr);
      // Once: to the end (each block is 16 KB, the input at most 1 MB of it compressed ~ 1:10).
      const int blocks = looping ? kLoopedBlocks : 1024;
      for (int b = 0; b < blocks && channel.state != OGG_CLOSED; ++b) {
        if (channel.FillBuffer(nullptr, channel.buffers[b & 1], looping) == 0) break;
      }
      channel.Close();
    }
  }
  alDeleteSources(1, &source);
}

}  // namespace

KV_FUZZ_TARGET(sound_decode) {
  if (size > 1 << 20) return 0;
  static ALCcontext* context = [] {
    auto* device = new ALCdevice_struct();
    Mixer_InitPanning(device);
    ALCcontext* made = alcCreateContext(device, nullptr);
    alcMakeContextCurrent(made);
    return made;
  }();
  (void)context;
  // A block of exactly the input's size, so a read past its end is caught.
  auto* exact = static_cast<uint8_t*>(std::malloc(size ? size : 1));
  if (size) std::memcpy(exact, data, size);
  if (uint32_t wave = alCreateBufferFromWave(exact, int32_t(size)); wave != 0) alDeleteBuffers(1, &wave);
  {
    cAudio_Sound sound;
    sound.oggData = exact;
    sound.oggLength = uint32_t(size);
    sound.alBuffer = DecompressOgg(&sound);
    sound.DeleteBuffer();
    Stream(&sound, false);
    Stream(&sound, true);
  }
  alGetError();
  std::free(exact);
  return 0;
}
