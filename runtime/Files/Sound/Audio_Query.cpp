// Sound and voice queries, the track-position setter and the forwarding operations.
#include "runtime/Files/Sound/Audio_Query.h"

#include <cmath>
#include <cstring>

#include "runtime/Files/Graphics_API/WinMetro/DebugOverlay.h"
#include "runtime/Files/Sound/AudioDebug.h"
#include "runtime/Files/Sound/Audio_Bus.h"
#include "runtime/Files/Sound/Audio_Group.h"
#include "runtime/Files/Sound/Audio_Main.h"
#include "runtime/Files/Sound/Audio_Ogg.h"
#include "runtime/Files/Sound/Audio_OggChannel.h"
#include "runtime/Files/Sound/Effects/AudioEffectStruct.h"
#include "runtime/Files/Sound/KVOpenAL/AL.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/LaunchSettings.h"

namespace {

constexpr const char* kUndefinedName = "<undefined>";

// Voice ids form the highest range, above the stream, queue and sound ids, so callers test for
// them first.
bool IsVoiceId(int32_t id) { return id >= AUDIO_FIRST_VOICE_ID; }

int32_t SourceState(const CNoise* voice) {
  // Starts at 0, which is none of the AL states, so a query that writes nothing matches neither
  // playing nor paused.
  int32_t state = 0;
  alGetSourcei(voice->Source(), AL_SOURCE_STATE, &state);
  return state;
}

// The sound exists and plays from a stream, or the voice's source is playing or paused.
bool SoundLive(const CNoise* voice) {
  // A streamed sound counts as live without a look at the source, because the source may run dry
  // and stop for a moment until the worker refills it. An in-memory sound has no such gaps, so its
  // source state is trusted.
  const cAudio_Sound* sound = Audio_GetSound(int32_t(voice->soundId));
  if (sound == nullptr) return false;
  if (sound->PlaysFromStream()) return true;
  const int32_t state = SourceState(voice);
  return state == AL_PLAYING || state == AL_PAUSED;
}

// Skips empty entries of the voice list, so the callback always gets a voice, and ends at the
// first match.
template <typename F>
bool AnyVoice(F f) {
  for (int64_t i = 0; i < g_AudioVoices.Length(); ++i) {
    if (g_AudioVoices[i] && f(g_AudioVoices[i])) return true;
  }
  return false;
}

// A voice id stands for its voice's sound; -1 when the voice is gone.
int32_t SoundIdOf(int32_t id) {
  if (!IsVoiceId(id)) return id;
  const CNoise* voice = Audio_GetVoice(id);
  return voice ? int32_t(voice->soundId) : -1;
}

}  // namespace

// --- Queries -------------------------------------------------------------------------------------

bool Audio_Exists(int32_t id) {
  if (!g_LaunchSettings.audioEnabled) return false;
  if (IsVoiceId(id)) {
    const CNoise* voice = Audio_GetVoice(id);
    return voice && SoundLive(voice);
  }
  if (id >= AUDIO_STREAM_BASE) {
    // The ranges are tested from the highest base down, so an id that reaches this point lies
    // below the voice ids. The base is subtracted to get the list index: AUDIO_STREAM_BASE + 2 is
    // entry 2. Freed entries are null and count as not existing.
    const int64_t i = int64_t(id) - AUDIO_STREAM_BASE;
    return i < g_AudioStreams.Length() && g_AudioStreams[i] != nullptr;
  }
  if (id >= AUDIO_QUEUE_BASE) {
    const int64_t i = int64_t(id) - AUDIO_QUEUE_BASE;
    return i < g_AudioPlayQueues.Length() && g_AudioPlayQueues[i] != nullptr;
  }
  return id >= 0 && id < g_AudioSounds.Length() && g_AudioSounds[id] != nullptr;
}

int32_t Audio_GetType(int32_t id) {
  if (!g_LaunchSettings.audioEnabled || IsVoiceId(id)) return -1;
  // Only the streamed flag is looked at, so a compressed sound decoded from memory gives 0
  // although PlaysFromStream may be true for it. Voice ids are refused above, not resolved to
  // their sound.
  const cAudio_Sound* sound = Audio_GetSound(id);
  if (sound == nullptr) return -1;
  return sound->streamed ? 1 : 0;
}

const char* Audio_GetName(int32_t id) {
  if (!g_AudioEnabled) return kUndefinedName;
  // After this step a voice id whose voice is gone has become -1, which the range test below turns
  // into the placeholder name. The result is therefore never null.
  id = SoundIdOf(id);
  if (id < 0 || id >= g_AudioSoundNames.Length()) return kUndefinedName;
  const char* name = g_AudioSoundNames[id];
  return name ? name : kUndefinedName;
}

// Unlike Audio_GetName, this takes a plain table index that must be in range, and it passes on a
// null entry as null.
const char* Audio_GetSoundNameAt(int32_t index) { return g_AudioSoundNames[index]; }

int32_t Audio_FindSoundByName(const char* name) {
  int32_t found = -1;
  for (int64_t i = 0; i < g_AudioSoundNames.Length(); ++i) {
    const char* entry = g_AudioSoundNames[i];
    // The loop does not stop at a match, so when two sounds share a name the one with the higher
    // index is returned. Empty names never match.
    if (entry && entry[0] != '\0' && std::strcmp(entry, name) == 0) found = int32_t(i);
  }
  return found;
}

float Audio_SoundGetGain(int32_t id) {
  if (!g_AudioEnabled) return 0.0f;
  if (IsVoiceId(id)) {
    const CNoise* voice = Audio_GetVoice(id);
    // A missing voice or sound reads as silent here, while Audio_SoundGetPitch answers 1, the
    // unchanged speed.
    return voice ? voice->gain.Get() : 0.0f;
  }
  const cAudio_Sound* sound = Audio_GetSound(id);
  return sound ? sound->gain.Get() : 0.0f;
}

float Audio_SoundGetPitch(int32_t id) {
  if (!g_AudioEnabled) return 1.0f;
  if (IsVoiceId(id)) {
    const CNoise* voice = Audio_GetVoice(id);
    return voice ? voice->pitch : 1.0f;
  }
  const cAudio_Sound* sound = Audio_GetSound(id);
  return sound ? sound->pitch : 1.0f;
}

float Audio_SoundLength(int32_t id) {
  if (!g_AudioEnabled) return -1.0f;
  cAudio_Sound* sound = Audio_GetSound(SoundIdOf(id));
  if (sound == nullptr) return -1.0f;
  // The length is kept in the sound once known, so the stream information or the buffer is
  // normally read only once.
  if (sound->length > 0.0f) return sound->length;
  if (sound->PlaysFromStream()) {
    g_OggAudio.LoadSoundInfo(sound);
  } else if (int32_t(sound->alBuffer) > 0) {
    int32_t size = 0, bits = 0, channels = 0, frequency = 0;
    alGetBufferi(sound->alBuffer, AL_SIZE, &size);
    alGetBufferi(sound->alBuffer, AL_BITS, &bits);
    alGetBufferi(sound->alBuffer, AL_CHANNELS, &channels);
    alGetBufferi(sound->alBuffer, AL_FREQUENCY, &frequency);
    // The checks keep the divisions below from dividing by zero; fewer than 8 bits would make bits
    // / 8 zero. Nothing is stored on failure, so a later call tries again.
    if (alGetError() != AL_NO_ERROR || bits < 8 || channels <= 0 || frequency <= 0) return -1.0f;
    // Bytes are divided by channels, by bytes per sample and by the rate: 352800 bytes of 16-bit
    // stereo at 44100 Hz give 352800 / 2 / 2 / 44100 = 2 seconds.
    sound->length = float(size) / float(channels) / float(bits / 8) / float(frequency);
  }
  return sound->length;
}

float Audio_GetTrackPos(int32_t id) {
  if (!g_AudioEnabled) return 0.0f;
  const CNoise* voice = nullptr;
  if (IsVoiceId(id)) {
    voice = Audio_GetVoice(id);
  } else if (Audio_IsQueueId(id)) {
    // A queue id is answered from the voice that plays it. A plain sound id gives the position
    // stored in the sound by Audio_SetTrackPos, not that of a voice playing it.
    voice = Audio_FindVoiceForSound(id);
  } else {
    const cAudio_Sound* sound = Audio_GetSound(id);
    return sound ? sound->trackPosition : 0.0f;
  }
  if (voice == nullptr) return 0.0f;
  cAudio_Sound* sound = Audio_GetSound(int32_t(voice->soundId));
  if (sound == nullptr) return 0.0f;
  if (!sound->PlaysFromStream()) {
    float seconds = 0.0f;
    // An in-memory sound sits whole in one buffer, so the source's own offset is already the track
    // position. A stream has only short pieces on its source and must be counted up from its
    // channel below.
    alGetSourcef(voice->Source(), AL_SEC_OFFSET, &seconds);
    return seconds;
  }
  if (voice->stopPending) return 0.0f;
  if (sound->sampleRate == 0) g_OggAudio.LoadSoundInfo(sound);
  int32_t sampleOffset = 0, processed = 0;
  alGetSourcei(voice->Source(), AL_SAMPLE_OFFSET, &sampleOffset);
  Audio_CheckALError("Audio_GetTrackPos");
  const SOggChannel* channel = g_OggAudio.FindChannel(voice->slot);
  if (channel == nullptr || sound->sampleRate <= 0) return 0.0f;
  alGetSourcei(voice->Source(), AL_BUFFERS_PROCESSED, &processed);
  // Sample frames in one decoded buffer, at two bytes per sample and channel. A stereo buffer of
  // 16384 bytes would hold 4096 frames. The lower bound of 1 avoids a division by zero while the
  // channel count is unknown.
  const int64_t perBuffer = OGG_HALF_BYTES / (2 * std::max(sound->channels, 1));
  const int64_t played = int64_t(channel->buffersConsumed + processed) * perBuffer + sampleOffset;
  float position = float(double(played) / sound->sampleRate) + channel->startPosition / 1000.0f;
  // The count of played buffers keeps growing across loops, so a looped voice is wrapped: 12.5
  // seconds in a 5-second sound gives 2.5. A voice that does not loop is held at the length, and
  // an unknown length leaves the value as it is.
  if (sound->length > 0.0f && position > sound->length) {
    position = voice->loop ? std::fmod(position, sound->length) : sound->length;
  }
  return position;
}

void Audio_SetTrackPos(int32_t id, float seconds) {
  if (!g_AudioEnabled) return;
  if (!(seconds >= 0.0f)) seconds = 0.0f;  // negative or NaN
  if (Audio_IsQueueId(id)) {
    AUDIO_DEBUG("Error: audio_sound_set_track_position not supported on sound queues.\n");
    return;
  }
  if (id < 0) return;
  if (!IsVoiceId(id)) {
    cAudio_Sound* sound = Audio_GetSound(id);
    // Stores a position on the sound itself and moves no playing voice. A value at or past the end
    // is ignored, and so is any value when the length is unknown, since Audio_SoundLength then
    // returns nothing above zero.
    if (sound && seconds < Audio_SoundLength(id)) sound->trackPosition = seconds;
    return;
  }
  const CNoise* voice = Audio_GetVoice(id);
  if (voice == nullptr) return;
  const cAudio_Sound* sound = Audio_GetSound(int32_t(voice->soundId));
  if (sound && sound->PlaysFromStream()) {
    // A stream's source holds only a few decoded pieces, so an AL offset could not reach the rest
    // of the track; the request goes to the decoder's side by voice slot instead.
    g_OggAudio.SetTrackPosition(voice->slot, seconds);
  } else if (Audio_IsVoicePlaying(voice)) {
    alSourcef(voice->Source(), AL_SEC_OFFSET, seconds);
    Audio_CheckALError("Set track position failed");
  }
}

bool Audio_IsVoicePlaying(const CNoise* voice) { return voice && voice->active && SoundLive(voice); }

bool Audio_IsPlaying(int32_t id) {
  if (!g_AudioEnabled) return false;
  if (IsVoiceId(id)) return Audio_IsVoicePlaying(Audio_GetVoice(id));
  return AnyVoice([id](const CNoise* v) {
    // Asked by sound id, a voice with a non-zero stopCounter no longer counts as playing. Asked by
    // voice id, the counter is not looked at, so the same voice can still report true.
    return v->soundId == uint32_t(id) && v->stopCounter == 0 && v->active && SoundLive(v);
  });
}

bool Audio_IsPaused(int32_t id) {
  if (!g_AudioEnabled) return false;
  if (IsVoiceId(id)) {
    const CNoise* voice = Audio_GetVoice(id);
    return voice && SourceState(voice) == AL_PAUSED;
  }
  return AnyVoice([id](const CNoise* v) {
    // The slot is tested before the source is queried, because a voice with a negative slot has no
    // source to ask.
    return v->soundId == uint32_t(id) && v->active && v->slot >= 0 && SourceState(v) == AL_PAUSED;
  });
}

// --- Forwarding ----------------------------------------------------------------------------------

int32_t Audio_CreateSyncGroup(bool loop) {
  const int32_t group = g_OggAudio.CreateSyncGroup(loop);
  Audio_CheckALError("Audio_CreateSyncGroup");
  return group;
}

void Audio_DestroySyncGroup(int32_t group) { g_OggAudio.DestroySyncGroup(group); }

int32_t Audio_PlayInSyncGroup(int32_t group, int32_t soundId) {
  if (!g_AudioEnabled) return -1;
  cAudio_Sound* sound = Audio_GetSound(soundId);
  if (sound == nullptr) {
    AUDIO_DEBUG("Error: no sound exists for soundid %d\n", soundId);
    return -1;
  }
  // A sync group mixes what its decoders produce, so a sound held as plain samples has nothing to
  // feed it and is refused.
  if (!sound->PlaysFromStream()) {
    AUDIO_DEBUG("Error: cannot play uncompressed sounds in a sync group\n");
    return -1;
  }
  if (!g_AudioGroupManager.IsLoaded(sound->audioGroup)) {
    AUDIO_DEBUG("%s: Audio Group %d is not loaded\n", sound->fileName ? sound->fileName : "", sound->audioGroup);
    return -1;
  }
  if (sound->path == nullptr) {
    char resolved[1024];
    Ogg_FindStreamFile(sound, resolved, sizeof resolved);
  }
  // No voice is passed: the sound belongs to the group's mix and is controlled through the group
  // calls, not through a voice id.
  return g_OggAudio.PlaySound(sound, nullptr, group);
}

void Audio_StartSyncGroup(int32_t group) { g_OggAudio.StartSyncGroup(group); }
void Audio_StopSyncGroup(int32_t group) { g_OggAudio.StopSyncGroup(group); }
void Audio_PauseSyncGroup(int32_t group) { g_OggAudio.PauseSyncGroup(group); }
void Audio_ResumeSyncGroup(int32_t group) { g_OggAudio.ResumeSyncGroup(group); }
float Audio_SyncGroupGetTrackPos(int32_t group) { return g_OggAudio.SyncGroupGetTrackPos(group); }
// With audio off the answer is false and the group is not looked up.
bool Audio_SyncGroupIsPlaying(int32_t group) { return g_AudioEnabled && g_OggAudio.SyncGroupIsPlaying(group); }
bool Audio_SyncGroupIsPaused(int32_t group) { return g_AudioEnabled && g_OggAudio.SyncGroupIsPaused(group); }

// Both set the whole overlay word: one audio view at a time.
void Audio_SyncGroupDebug(int32_t group) {
  // Passing -1 clears the overlay word, and DrawSyncGroupDebug likewise draws nothing for group
  // -1.
  DebugOverlay_Flags = group == -1 ? 0 : kOverlayAudioVoices;
  g_OggAudio.SetDebugSyncGroup(group);
}

void Audio_SetDebug(bool on) { DebugOverlay_Flags = on ? kOverlayAudio : 0; }

float Audio_GroupGetGain(int32_t group) {
  const AudioGroup* g = g_AudioGroupManager.GetGroup(group);
  // An unknown group gives 1, which changes nothing when multiplied in; setting the gain of an
  // unknown group is ignored.
  return g ? g->GetGain() : 1.0f;
}

void Audio_GroupSetGain(int32_t group, float gain, float ms) {
  if (AudioGroup* g = g_AudioGroupManager.GetGroup(group)) g->SetGain(gain, ms);
}

AudioBus* Audio_CreateBus() {
  // The manager is loaded once into a local, so the null test and the call see the same pointer
  // even if the global changes in between.
  AudioBusManager* manager = g_AudioBusManager.load();
  return manager ? manager->CreateBus() : nullptr;
}

AudioEffectStruct* Audio_CreateEffect(int32_t type, KVObjectBase* initialValues) {
  return AudioEffectStruct::Create(type, initialValues);
}
