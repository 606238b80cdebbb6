// The sound system with Ogg sounds that stream: the test mixes the device's blocks itself (float
// stereo at 48 kHz through the main bus) and steps the audio clock 16 ms per block, so a worker
// served by the main thread runs one pass per block.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "AudioEngineTestSupport.h"
#include "OggTestSupport.h"
#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Runner/DataFileImage.h"
#include "runtime/Files/Sound/Audio_Bus.h"
#include "runtime/Files/Sound/Audio_Ogg.h"
#include "runtime/Files/Sound/Audio_OggThread.h"
#include "runtime/Files/Sound/KVOpenAL/Mixer.h"

namespace ogg_test {

inline bool RefuseThread(ThreadRecord* record, ThreadEntryFunction, void*, const char*, int) {
  record->lastError = 11;
  return false;
}

class OggStreamFixture : public audio_test::AudioEngineFixture {
 protected:
  static constexpr int32_t kBlockFrames = 800;  // 16.7 ms at 48 kHz

  void Start(int32_t sources, bool threads) {
    if (!threads) g_OggThreadStart = RefuseThread;
    StartEngine(sources, 0);
    device->format = AL_FORMAT_STEREO_FLOAT32;
    Mixer_InitPanning(device);
    manager = new AudioBusManager();
    g_AudioBusManager.store(manager);
  }
  void TearDown() override {
    Audio_StopAll(true);
    g_OggAudio.Shutdown();
    if (manager) {
      AudioBus* main = manager->GetMainBus();
      g_AudioBusManager.store(nullptr);
      delete manager;
      KVObjectBase::FreeAndPool(main, false);
    }
    g_OggThreadStart = Thread_Start;
    g_OggMainThreadPolling = false;
  }
  // A sound asset over Ogg data in memory (`streamedPath`: from that file instead).
  int32_t AddSound(const std::vector<uint8_t>& bytes, const char* streamedPath = nullptr) {
    oggImages.push_back(std::make_unique<std::vector<uint8_t>>(bytes));
    auto* sound = new cAudio_Sound();
    sound->fileName = Wad_CopyText("tone.ogg");
    sound->compressed = true;
    if (streamedPath) {
      sound->streamed = true;
      sound->path = Wad_CopyText(streamedPath);
    } else {
      sound->oggData = oggImages.back()->data();
      sound->oggLength = uint32_t(bytes.size());
    }
    const int64_t id = g_AudioSounds.Length();
    g_AudioSounds.Resize(id + 1);
    g_AudioSoundNames.Resize(id + 1);
    g_AudioSounds[id] = sound;
    return int32_t(id);
  }
  // `blocks` blocks: the clock moves 16.7 ms, the stream manager ticks, the mixer renders.
  // The left channel of what was heard is appended to `left`.
  void Mix(int32_t blocks, bool tick = true) {
    std::vector<float> block(size_t(kBlockFrames) * 2);
    for (int32_t b = 0; b < blocks; ++b) {
      audio_test::g_Now += 16700;
      if (tick) g_OggAudio.Tick();
      Mixer_Render(device, block.data(), kBlockFrames, 1);
      Mixer_AdvanceSources(device, kBlockFrames);
      for (int32_t f = 0; f < kBlockFrames; ++f) left.push_back(block[2 * size_t(f)]);
    }
  }
  // The index of the first sample heard, or -1.
  int64_t FirstHeard(size_t from = 0) const {
    for (size_t i = from; i < left.size(); ++i) {
      if (std::fabs(left[i]) > 1e-4f) return int64_t(i);
    }
    return -1;
  }

  AudioBusManager* manager = nullptr;
  std::vector<std::unique_ptr<std::vector<uint8_t>>> oggImages;
  std::vector<float> left;
};

}  // namespace ogg_test
