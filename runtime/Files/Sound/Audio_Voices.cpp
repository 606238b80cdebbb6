// Voices: choosing one for a play (a free one, a finished one, a new one, or stealing the lowest
// priority), setting it up on its source, starting, stopping, pausing and resuming it, and the
// gain ramps, gains and pitches pushed to the sources.
#include <algorithm>

#include "runtime/Files/Sound/Audio_BufferSounds.h"
#include "runtime/Files/Sound/AudioDebug.h"
#include "runtime/Files/Sound/Audio_Bus.h"
#include "runtime/Files/Sound/Audio_Emitter.h"
#include "runtime/Files/Sound/Audio_Group.h"
#include "runtime/Files/Sound/Audio_Main.h"
#include "runtime/Files/Sound/Audio_Ogg.h"
#include "runtime/Files/Sound/Audio_OggChannel.h"
#include "runtime/Files/Sound/KVOpenAL/AL.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/Timing.h"

// A play picks a voice, fills it in, pushes its settings to the AL source and starts it. A voice's
// slot is both its index in g_AudioVoices and the index of its source, and the stream manager
// knows it by the same number. Voices are reused, but each play takes a new id, so an old id finds
// nothing. A stop is either immediate or deferred: the deferred one mutes the voice and counts
// ticks in stopCounter until Audio_Tick finishes it. Streamed sounds go through g_OggAudio, the
// others straight to AL.
cOwningArrayDelete<CNoise*> g_AudioVoices;
// While false, plays, stops, pauses and resumes return before they touch a source.
bool g_AudioEnabled = false;
int32_t g_AudioVoiceLimit = 127;
// Starts at the first voice id, so one comparison tells a voice id from a sound id.
uint32_t g_AudioNextVoiceId = AUDIO_FIRST_VOICE_ID;
// Counts microseconds, as the ramp's conversion from milliseconds shows. Ramps and the tick share
// it, so a replacement must keep the unit.
int64_t (*g_AudioClock)() = Timing_Time;
// May be null; callers test it before use.
void (*g_AudioReleaseQueueBuffers)(CNoise*, int32_t, bool) = Audio_ReleaseQueueBuffers;

namespace {

int32_t SourceState(const CNoise* voice) {
  // Zero is none of the AL source states, so a query that fails counts as neither playing nor
  // stopped.
  int32_t state = 0;
  alGetSourcei(voice->Source(), AL_SOURCE_STATE, &state);
  return state;
}

bool PlayingOrPaused(const CNoise* voice) {
  const int32_t state = SourceState(voice);
  return state == AL_PLAYING || state == AL_PAUSED;
}

// Every voice of the pool: f(voice).
template <typename F>
void ForEachVoice(F f) {
  for (int64_t i = 0; i < g_AudioVoices.Length(); ++i) {
    if (g_AudioVoices[i]) f(g_AudioVoices[i]);
  }
}

}  // namespace

bool Audio_IsEnabled() { return g_AudioEnabled; }

int32_t Audio_CheckALError(const char* label) {
  // The read clears the pending error. Calls placed before and after an operation therefore keep
  // older errors apart from its own.
  const int32_t error = alGetError();
  if (error != AL_NO_ERROR) {
    if (label) {
      AUDIO_DEBUG("OpenAL error: %d (%s)\n", error, label);
    } else {
      AUDIO_DEBUG("OpenAL error: %d\n", error);
    }
  }
  return error;
}

// --- Gain ramp ------------------------------------------------------------------------------------

void AudioGainRamp::Init(float value) {
  // An end time of 0 lies in the past, so Update simply keeps the value.
  current = start = target = value;
  delta = 0.0f;
  startTime = endTime = 0;
  inverseDuration = 0.0f;
}

// A timed ramp changes nothing until Update next runs, normally in the tick; a time of zero or
// less takes effect on current at once.
void AudioGainRamp::Set(float to, float ms) {
  target = to;
  const int64_t now = g_AudioClock();
  if (ms <= 0.0f) {
    current = to;
    endTime = now;
    return;
  }
  // Starts from the present value, so a ramp set in the middle of another continues without a
  // jump.
  start = current;
  delta = to - start;
  startTime = now;
  // Less than a microsecond truncates to 0. The inverse is then infinite but never used, because
  // Update finds the end time already reached.
  const int64_t duration = int64_t(ms * 1000.0f);
  inverseDuration = 1.0f / float(duration);
  endTime = now + duration;
}

void AudioGainRamp::Update() {
  const int64_t now = g_AudioClock();
  if (now < endTime) {
    // From 1.0 to 0.5 in 200 ms, 50 ms in: f = 50000 / 200000 = 0.25 and current = 0.25 * -0.5 +
    // 1.0 = 0.875.
    const float f = std::clamp(float(now - startTime) * inverseDuration, 0.0f, 1.0f);
    current = f * delta + start;
  } else {
    // Takes the target itself, so the ramp ends without rounding error.
    current = target;
  }
}

// --- The voice ------------------------------------------------------------------------------------

CNoise::CNoise() : listenerMask(g_AudioListenerMask) { gain.Init(1.0f); }

// Returns 0, which names no source, for a slot outside the source array or before the array
// exists.
uint32_t CNoise::Source() const {
  return slot >= 0 && slot < g_AudioSourceCount && g_AudioSources ? g_AudioSources[slot] : 0;
}

float CNoise::GetGain() const {
  const cAudio_Sound* sound = Audio_GetSound(int32_t(soundId));
  const float soundGain = sound ? sound->gain.Get() : 1.0f;
  const float emitterGain = emitter ? emitter->gain : 1.0f;
  const float groupGain = sound ? g_AudioGroupManager.Gain(sound->audioGroup) : 1.0f;
  return gain.Get() * soundGain * emitterGain * groupGain;
}

float CNoise::GetPitch() const {
  const cAudio_Sound* sound = Audio_GetSound(int32_t(soundId));
  return (sound ? sound->pitch : 1.0f) * pitch * (emitter ? emitter->pitch : 1.0f);
}

// An offset of exactly -1 means none was given for this play, so the sound's own track position
// applies.
float CNoise::GetStartOffset() const {
  if (offset != -1.0f) return offset;
  const cAudio_Sound* sound = Audio_GetSound(int32_t(soundId));
  return sound ? sound->trackPosition : 0.0f;
}

// An emitter's bus wins, even when it is null; without a bus manager the result is null too.
AudioBus* CNoise::GetBus() const {
  if (emitter) return emitter->bus;
  AudioBusManager* manager = g_AudioBusManager.load(std::memory_order_acquire);
  return manager ? manager->GetMainBus() : nullptr;
}

// Reads the voice's sound, gain, pitch and emitter, so those must be set before the call.
void CNoise::ApplyToSource(const AudioPlayParams& p) {
  const uint32_t source = Source();
  alSourcef(source, AL_GAIN, GetGain());
  alSourcef(source, AL_PITCH, GetPitch());
  alSourceBus(source, GetBus());
  // Pinned to the listener, so the sound is not positioned. The values are written out in full
  // because the source may still hold a position from an earlier play.
  if (p.kind == 0) {
    alSourcef(source, AL_MAX_DISTANCE, 100000.0f);
    alSourcei(source, AL_SOURCE_RELATIVE, 1);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSource3f(source, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
    return;
  }
  // Another kind, or kind 2 without an emitter, keeps the source's present spatial settings.
  if (p.kind != 1 && !(p.kind == 2 && p.emitter)) return;
  const CEmitter* e = p.kind == 2 ? p.emitter : nullptr;
  alSourcef(source, AL_MAX_DISTANCE, e ? e->falloffMax : p.falloffMax);
  alSourcei(source, AL_SOURCE_RELATIVE, 0);
  if (e) {
    alSource3f(source, AL_POSITION, e->x, e->y, e->z);
    alSource3f(source, AL_VELOCITY, e->vx, e->vy, e->vz);
  } else {
    alSource3f(source, AL_POSITION, p.x, p.y, p.z);
    alSource3f(source, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
  }
  alSourcef(source, AL_REFERENCE_DISTANCE, e ? e->falloffReference : p.falloffReference);
  alSourcef(source, AL_ROLLOFF_FACTOR, e ? e->falloffFactor : p.falloffFactor);
  alSourcei(source, AL_DISTANCE_MODEL, Audio_GetFalloffModel());
}

// --- Lookups --------------------------------------------------------------------------------------

CNoise* Audio_GetVoice(int32_t voiceId) {
  for (int64_t i = 0; i < g_AudioVoices.Length(); ++i) {
    CNoise* v = g_AudioVoices[i];
    // A voice in its muted ticks is already gone for callers, so a stopped id cannot be changed or
    // paused.
    if (v && v->active && v->stopCounter == 0 && v->voiceId == uint32_t(voiceId)) return v;
  }
  return nullptr;
}

// Does not ask whether the voice is active: Audio_FindFreeVoice also wants a queue's ended voice
// and checks that itself.
CNoise* Audio_FindVoiceForSound(int32_t soundId) {
  for (int64_t i = 0; i < g_AudioVoices.Length(); ++i) {
    CNoise* v = g_AudioVoices[i];
    if (v && v->stopCounter == 0 && v->soundId == uint32_t(soundId)) return v;
  }
  return nullptr;
}

// --- Playing --------------------------------------------------------------------------------------

CNoise* Audio_FindFreeVoice(int32_t soundId, float priority) {
  if (!g_AudioEnabled) return nullptr;
  const cAudio_Sound* requested = Audio_GetSound(soundId);
  // A play queue returns to the voice that last carried it, provided that voice has ended;
  // otherwise the general search follows.
  if (Audio_IsQueueId(soundId)) {
    CNoise* v = Audio_FindVoiceForSound(soundId);
    if (v) {
      const cAudio_Sound* its = Audio_GetSound(int32_t(v->soundId));
      if (!v->active || its == nullptr || (!its->PlaysFromStream() && !PlayingOrPaused(v))) return v;
    }
  }
  for (int64_t i = 0; i < g_AudioVoices.Length(); ++i) {
    CNoise* v = g_AudioVoices[i];
    if (Audio_IsQueueId(v->soundId)) {
      int32_t queued = 0;
      alGetSourcei(v->Source(), AL_BUFFERS_QUEUED, &queued);
      // Even an inactive voice is passed over while its source holds queued buffers, as another
      // sound would collide with them.
      if (queued > 0) continue;
    }
    if (!v->active) return v;
    // A stream's source state does not show whether the stream is over; the stream manager decides
    // that.
    if (v->streamed) continue;
    const int32_t state = SourceState(v);
    if (state == AL_STOPPED || state == AL_INITIAL) {
      // Detaches the old buffer and leaves the old emitter before the voice is given to a new
      // sound.
      Audio_ReleaseVoice(v);
      return v;
    }
  }
  if (g_AudioVoices.Length() < g_AudioVoiceLimit) {
    auto* v = new CNoise();
    // The slot must equal the index the voice is about to get, since Source() and the stream
    // manager rely on it.
    v->slot = int32_t(g_AudioVoices.Length());
    g_AudioVoices.Resize(g_AudioVoices.Length() + 1);
    g_AudioVoices[v->slot] = v;
    return v;
  }
  // Steal the lowest priority below the request's; ties go to the earliest voice.
  const bool streamedRequest = requested && requested->PlaysFromStream();
  CNoise* candidate = nullptr;
  float threshold = priority;
  for (int64_t i = 0; i < g_AudioVoices.Length(); ++i) {
    CNoise* v = g_AudioVoices[i];
    // A request at 10 against voices at 5, 3 and 3 lowers the threshold to 5, then 3, and keeps
    // the second voice. Equal priority never steals, and a streamed voice yields only to a
    // streamed request.
    if (threshold > v->priority && (!v->streamed || streamedRequest)) {
      candidate = v;
      threshold = v->priority;
    }
  }
  // Stopped at once, because the caller sets up the same voice next. With no candidate the result
  // is null and the play is refused.
  if (candidate) Audio_StopVoice(candidate, true);
  return candidate;
}

void Audio_SetupVoice(CNoise* voice, const AudioPlayParams& p) {
  voice->stopCounter = 0;
  // Taken even if the start then fails, so ids may have gaps.
  voice->voiceId = g_AudioNextVoiceId++;
  voice->soundId = uint32_t(p.soundId);
  voice->priority = p.priority;
  voice->loop = p.loop;
  voice->offset = p.offset;
  voice->pitch = p.pitch;
  voice->listenerMask = p.listenerMask;
  voice->emitter = p.emitter;
  // A zero time replaces whatever ramp the voice's previous use left running.
  voice->gain.Set(p.gain, 0.0f);
  if (p.kind == 2 && p.emitter) p.emitter->AddVoice(voice);
  // Comes last because the gain and pitch it pushes are computed from the fields set above.
  voice->ApplyToSource(p);
}

bool cAudio_Sound::Play(CNoise* voice) {
  const uint32_t source = voice->Source();
  bool started = false;
  // The queue's buffers are already on the source, so nothing is attached here.
  if (isQueue) {
    alSetPlayListenerMask(voice->listenerMask);
    alSourcePlay(source);
    started = true;
  } else if (PlaysFromStream()) {
    // The file is looked up only while no path is known, normally on the first play.
    if (streamed && path == nullptr) {
      char resolved[1024];
      Ogg_FindStreamFile(this, resolved, sizeof resolved);
    }
    started = g_OggAudio.PlaySound(this, voice, -1) != -1;
  } else if (int32_t(alBuffer) > 0) {
    // The buffer goes on first, since the offset applies to the attached buffer, and both precede
    // the start so that playback begins at the right place.
    alSourcei(source, AL_BUFFER, int32_t(alBuffer));
    alBufferLabel(alBuffer, fileName);
    if (const int32_t error = alGetError()) AUDIO_DEBUG("Error setting audio sample buffer %d\n", error);
    alSourcei(source, AL_LOOPING, voice->loop ? 1 : 0);
    alSourcef(source, AL_SEC_OFFSET, voice->GetStartOffset());
    Audio_CheckALError("Failed to set track position");
    alSetPlayListenerMask(voice->listenerMask);
    alSourcePlay(source);
    started = true;
  }
  // Only a successful start marks the voice active. After a failure its emitter lets go of it and
  // the next search can reuse it.
  if (started) {
    voice->stopPending = false;
    voice->streamed = PlaysFromStream();
    voice->active = true;
  } else if (voice->emitter) {
    voice->emitter->RemoveVoice(voice);
  }
  return started;
}

// Returns -1 when the parameters are refused, when no voice can be had, or when the sound does not
// start.
int32_t Audio_PlaySound(const AudioPlayParams& params) {
  if (!params.Validate()) return -1;
  CNoise* voice = Audio_FindFreeVoice(params.soundId, params.priority);
  if (voice == nullptr) return -1;
  Audio_CheckALError("Before playing sound");
  Audio_SetupVoice(voice, params);
  const bool started = params.sound->Play(voice);
  Audio_CheckALError("After playing sound");
  // A voice that did not start stays free: its id would name nothing.
  return started ? int32_t(voice->voiceId) : -1;
}

// --- Stopping -------------------------------------------------------------------------------------

void Audio_ReleaseVoice(CNoise* voice) {
  // The source must have stopped by now, because AL refuses to change the buffer of a playing one.
  // Queued buffers are handed back before the source is cleared.
  voice->active = false;
  voice->stopCounter = 0;
  voice->stopPending = false;
  if (voice->emitter) voice->emitter->RemoveVoice(voice);
  if (g_AudioReleaseQueueBuffers) g_AudioReleaseQueueBuffers(voice, int32_t(voice->soundId), true);
  alSourcei(voice->Source(), AL_BUFFER, 0);
}

void Audio_StopVoice(CNoise* voice, bool now) {
  if (!g_AudioEnabled || voice == nullptr) return;
  // An inactive voice normally has nothing to stop, but one that carries a play queue may still
  // hold buffers to release.
  if (!voice->active && !Audio_IsQueueId(voice->soundId)) return;
  if (now) {
    // Lets Audio_StopSound skip a voice whose stream is still on its way to ending.
    voice->stopPending = true;
    const cAudio_Sound* sound = Audio_GetSound(int32_t(voice->soundId));
    if (sound && sound->PlaysFromStream()) {
      // The stream manager ends the stream; its tick then releases the voice.
      g_OggAudio.StopSound(voice->slot);
      return;
    }
    alSourceStop(voice->Source());
    if (const int32_t error = alGetError()) AUDIO_DEBUG("Error stopping sound %d error code %d\n", int32_t(voice->soundId), error);
    Audio_ReleaseVoice(voice);
    return;
  }
  // A second deferred stop must not set the counter back, or repeated calls would keep the voice
  // alive.
  if (voice->stopCounter != 0) return;
  // The count is 1 here, 2 on the next tick and 3 on the one after, when Audio_Tick stops the
  // voice for good. Until then the source runs on, muted.
  voice->stopCounter = 1;
  voice->gain.Set(0.0f, 0.0f);
  // Puts a dying voice first in line when Audio_FindFreeVoice has to steal one.
  voice->priority = -1e9f;
  alSourcef(voice->Source(), AL_GAIN, voice->GetGain());
}

void Audio_StopSound(int32_t id) {
  if (!g_AudioEnabled) return;
  if (id >= AUDIO_FIRST_VOICE_ID) {
    // An unknown or already stopping id gives null, which Audio_StopVoice ignores.
    Audio_StopVoice(Audio_GetVoice(id), false);
    return;
  }
  ForEachVoice([id](CNoise* v) {
    if (v->soundId == uint32_t(id) && !v->stopPending) Audio_StopVoice(v, false);
  });
}

// With now false every voice gets the muted stop, which ends only if Audio_Tick keeps running.
void Audio_StopAll(bool now) {
  ForEachVoice([now](CNoise* v) { Audio_StopVoice(v, now); });
}

void Audio_StopGroupSounds(int32_t group) {
  ForEachVoice([group](CNoise* v) {
    const cAudio_Sound* sound = Audio_GetSound(int32_t(v->soundId));
    if (v->active && sound && sound->audioGroup == group) Audio_StopVoice(v, false);
  });
}

bool Audio_GroupIsSilent(int32_t group) {
  for (int64_t i = 0; i < g_AudioVoices.Length(); ++i) {
    const CNoise* v = g_AudioVoices[i];
    const cAudio_Sound* sound = v ? Audio_GetSound(int32_t(v->soundId)) : nullptr;
    // A voice in its muted ticks still counts, since its source may still be reading the group's
    // data.
    if (v && v->active && sound && sound->audioGroup == group) return false;
  }
  return true;
}

// --- Pausing and resuming -------------------------------------------------------------------------

void Audio_PauseVoice(CNoise* voice) {
  if (!g_AudioEnabled || voice == nullptr || !voice->active) return;
  const cAudio_Sound* sound = Audio_GetSound(int32_t(voice->soundId));
  if (sound == nullptr) return;
  if (sound->PlaysFromStream()) {
    // The stream manager is addressed by slot, not by voice id.
    g_OggAudio.PauseSound(voice->slot);
    return;
  }
  if (SourceState(voice) != AL_PLAYING) return;
  alSourcePause(voice->Source());
  if (const int32_t error = alGetError()) AUDIO_DEBUG("Error pausing sound %d error code %d\n", int32_t(voice->soundId), error);
}

void Audio_ResumeVoice(CNoise* voice) {
  if (!g_AudioEnabled || voice == nullptr || !voice->active) return;
  const cAudio_Sound* sound = Audio_GetSound(int32_t(voice->soundId));
  if (sound == nullptr) return;
  if (sound->PlaysFromStream()) {
    g_OggAudio.ResumeSound(voice->slot, voice);
    return;
  }
  // Only a paused source may go on: alSourcePlay on one that is already playing would restart it
  // from the beginning.
  if (SourceState(voice) != AL_PAUSED) return;
  // Set again before every start, so a mask changed while the voice was paused takes effect.
  alSetPlayListenerMask(voice->listenerMask);
  alSourcePlay(voice->Source());
  if (const int32_t error = alGetError()) AUDIO_DEBUG("Error resuming sound %d error code %d\n", int32_t(voice->soundId), error);
}

namespace {

// Act must accept null and inactive voices, because an unknown voice id is passed on as null and
// matches by sound id are not filtered.
template <void (*Act)(CNoise*)>
void ActOnId(int32_t id) {
  if (!g_AudioEnabled) return;
  if (id >= AUDIO_FIRST_VOICE_ID) {
    Act(Audio_GetVoice(id));
    return;
  }
  ForEachVoice([id](CNoise* v) {
    if (v->soundId == uint32_t(id)) Act(v);
  });
}

template <void (*Act)(CNoise*)>
void ActOnAll() {
  if (!g_AudioEnabled) return;
  ForEachVoice([](CNoise* v) {
    if (v->active) Act(v);
  });
}

}  // namespace

void Audio_PauseSound(int32_t id) { ActOnId<Audio_PauseVoice>(id); }
void Audio_ResumeSound(int32_t id) { ActOnId<Audio_ResumeVoice>(id); }
void Audio_PauseAll() { ActOnAll<Audio_PauseVoice>(); }
void Audio_ResumeAll() { ActOnAll<Audio_ResumeVoice>(); }

// --- Gain, pitch, listener mask -------------------------------------------------------------------

void Audio_SetVoiceGainNow(CNoise* voice, float gain) {
  voice->gain.Set(gain, 0.0f);
  // Pushes the product of all gains at once instead of leaving it to the next tick.
  if (voice->Live()) alSourcef(voice->Source(), AL_GAIN, voice->GetGain());
}

void Audio_SetSoundGainNow(int32_t soundId, float gain) {
  cAudio_Sound* sound = Audio_GetSound(soundId);
  if (sound) sound->gain.Set(gain, 0.0f);
  // The voices keep their own gains and ramps; only the sound's factor in their product has
  // changed.
  ForEachVoice([soundId](CNoise* v) {
    if (v->soundId == uint32_t(soundId) && v->Live()) alSourcef(v->Source(), AL_GAIN, v->GetGain());
  });
}

void Audio_VoiceGain(CNoise* voice, float gain, float ms) {
  if (voice == nullptr) return;
  // Written as a negated test so that NaN becomes 0 along with negative values.
  if (!(gain > 0.0f)) gain = 0.0f;
  // A timed change only sets the ramp; Audio_Tick moves it and pushes each step to the source.
  if (ms != 0.0f) {
    voice->gain.Set(gain, ms);
  } else {
    Audio_SetVoiceGainNow(voice, gain);
  }
}

void Audio_SoundGain(int32_t id, float gain, float ms) {
  if (!g_AudioEnabled) return;
  if (!(gain > 0.0f)) gain = 0.0f;
  if (id >= AUDIO_FIRST_VOICE_ID) {
    Audio_VoiceGain(Audio_GetVoice(id), gain, ms);
    return;
  }
  cAudio_Sound* sound = Audio_GetSound(id);
  if (sound == nullptr) return;
  if (ms != 0.0f) {
    // The tick updates the sound's ramp before it steps the voices, so they pick up the new value
    // in the same frame.
    sound->gain.Set(gain, ms);
  } else {
    Audio_SetSoundGainNow(id, gain);
  }
}

void Audio_SoundPitch(int32_t id, float pitch) {
  if (!g_AudioEnabled) return;
  // Zero becomes 0.0039 and 1000 becomes 256, so a source is not given a pitch of zero or less.
  pitch = std::clamp(pitch, 0.0039f, 256.0f);
  if (id >= AUDIO_FIRST_VOICE_ID) {
    CNoise* voice = Audio_GetVoice(id);
    if (voice == nullptr) return;
    voice->pitch = pitch;
    if (voice->slot >= 0) alSourcef(voice->Source(), AL_PITCH, voice->GetPitch());
    return;
  }
  cAudio_Sound* sound = Audio_GetSound(id);
  if (sound == nullptr) return;
  sound->pitch = pitch;
  // Pitch has no ramp and the tick does not push it, so voices already playing must be told here.
  ForEachVoice([id](CNoise* v) {
    if (v->soundId == uint32_t(id) && v->active && v->stopCounter == 0) {
      alSourcef(v->Source(), AL_PITCH, v->GetPitch());
    }
  });
}

void Audio_SoundSetListenerMask(int32_t voiceId, uint32_t mask) {
  // Sound ids are ignored: the mask belongs to one voice.
  if (!g_AudioEnabled || voiceId < AUDIO_FIRST_VOICE_ID) return;
  CNoise* voice = Audio_GetVoice(voiceId);
  if (voice == nullptr) return;
  // Kept on the voice as well as on the source, because Audio_ResumeVoice passes it on again.
  voice->listenerMask = mask;
  alSourceListenerMask(voice->Source(), mask);
}

uint32_t Audio_SoundGetListenerMask(int32_t voiceId) {
  // A mask of 1 is also the answer for sound ids, ended voices and disabled audio, so it does not
  // prove that the voice exists.
  if (!g_AudioEnabled || voiceId < AUDIO_FIRST_VOICE_ID) return 1;
  const CNoise* voice = Audio_GetVoice(voiceId);
  return voice ? voice->listenerMask : 1;
}
