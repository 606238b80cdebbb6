// The sound system's step, once per frame before the frame runs (inside the buffer-table lock):
// it moves the gain ramps, ends muted voices, pushes gains and emitter positions to the
// sources, frees the finished voices of emitters and hands play queues their finished buffers.
#include "runtime/Files/Sound/Audio_Emitter.h"
#include "runtime/Files/Sound/Audio_Group.h"
#include "runtime/Files/Sound/Audio_Main.h"
#include "runtime/Files/Sound/Audio_Recording.h"
#include "runtime/Files/Sound/Audio_Ogg.h"
#include "runtime/Files/Sound/KVOpenAL/AL.h"
#include "runtime/Files/Sound/KVOpenAL/ALDevice.h"
#include "runtime/Files/Sound/KVOpenAL/Mixer.h"
#include "runtime/Platform/Console.h"

namespace {

void UpdateRamps(cOwningArrayDelete<cAudio_Sound*>& table) {
  for (int64_t i = 0; i < table.Length(); ++i) {
    if (table[i]) table[i]->gain.Update();
  }
}

void StepVoices() {
  for (int64_t i = 0; i < g_AudioVoices.Length(); ++i) {
    CNoise* v = g_AudioVoices[i];
    if (v == nullptr || !v->active) continue;
    if (v->stopCounter != 0) {
      ++v->stopCounter;
      if (v->stopCounter > 3) {
        v->stopCounter = 0;
      } else if (v->stopCounter == 3) {
        Audio_StopVoice(v, true);
      }
      continue;
    }
    v->gain.Update();
    if (v->Live()) alSourcef(v->Source(), AL_GAIN, v->GetGain());
  }
}

bool Alive(const CNoise* v) {
  if (!v->active) return false;
  const cAudio_Sound* sound = Audio_GetSound(int32_t(v->soundId));
  if (sound == nullptr) return false;
  if (sound->PlaysFromStream()) return true;
  int32_t state = 0;
  alGetSourcei(v->Source(), AL_SOURCE_STATE, &state);
  return state == AL_PLAYING || state == AL_PAUSED;
}

void StepEmitters() {
  for (int64_t i = 0; i < g_AudioEmitters.Length(); ++i) {
    CEmitter* e = g_AudioEmitters[i];
    if (e == nullptr || !e->active) continue;
    for (int64_t j = 0; j < e->voices.Length(); ++j) {
      CNoise* v = e->voices[j];
      if (v == nullptr) continue;
      if (Alive(v)) {
        alSource3f(v->Source(), AL_POSITION, e->x, e->y, e->z);
        alSource3f(v->Source(), AL_VELOCITY, e->vx, e->vy, e->vz);
        const int32_t error = alGetError();
        if (error != AL_NO_ERROR && g_DebugConsole) g_DebugConsole->Output("Error updating audio emitter %d\n", error);
      } else {
        // Ended: the voice is free without touching its source.
        v->active = false;
        v->stopCounter = 0;
        v->stopPending = false;
        v->emitter = nullptr;
        e->voices[j] = nullptr;
      }
    }
  }
}

void StepPlayQueues() {
  if (g_AudioReleaseQueueBuffers == nullptr) return;
  for (int64_t i = 0; i < g_AudioPlayQueues.Length(); ++i) {
    if (g_AudioPlayQueues[i] == nullptr) continue;
    const uint32_t queueId = uint32_t(AUDIO_QUEUE_BASE + i);
    for (int64_t k = 0; k < g_AudioVoices.Length(); ++k) {
      CNoise* v = g_AudioVoices[k];
      if (v && v->stopCounter == 0 && v->soundId == queueId) {
        g_AudioReleaseQueueBuffers(v, int32_t(queueId), false);
        break;
      }
    }
  }
}

}  // namespace

void Audio_Tick() {
  if (!g_AudioEnabled) return;
  const int64_t now = g_AudioClock();
  int64_t none = 0;
  g_MixerLastMixTime.compare_exchange_strong(none, now, std::memory_order_relaxed);
  g_AudioFrameTime = now;
  g_AudioGroupManager.Tick();
  if (g_AudioListener) g_AudioListener->Apply();
  Audio_CheckALError("Audio_Tick Start");
  // What the stepped clock made due is mixed before the streams refill what it used.
  ALC_MixDueOnMainThread();
  g_OggAudio.Tick();
  UpdateRamps(g_AudioSounds);
  UpdateRamps(g_AudioBufferSounds);
  UpdateRamps(g_AudioPlayQueues);
  StepVoices();
  StepEmitters();
  Audio_TickRecorders();
  StepPlayQueues();
  Audio_CheckALError("Audio_Tick End");
}
