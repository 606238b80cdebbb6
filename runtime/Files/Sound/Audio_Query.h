// The read-only questions scripts ask about sounds and voices, the track-position setter, and
// the thin operations that hand script calls on to the stream manager's sync groups, the
// audio-group manager, the bus manager and the effect factory. Main thread only; ids below
// 400000 name sounds, from 400000 voices.
#pragma once
#include <cstdint>

class AudioBus;
class AudioEffectStruct;
class CNoise;
class KVObjectBase;

bool Audio_Exists(int32_t id);
// 1 streamed from a file, 0 other, -1 no such sound (voice ids find none).
int32_t Audio_GetType(int32_t id);
// "<undefined>" when nothing is named.
const char* Audio_GetName(int32_t id);
const char* Audio_GetSoundNameAt(int32_t index);
// The last asset of that exact name, or -1.
int32_t Audio_FindSoundByName(const char* name);
// A sound's own gain ramp or a voice's own (not the effective gain); 0 for none.
float Audio_SoundGetGain(int32_t id);
float Audio_SoundGetPitch(int32_t id);
// Seconds, or -1 for no sound.
float Audio_SoundLength(int32_t id);
float Audio_GetTrackPos(int32_t id);
void Audio_SetTrackPos(int32_t id, float seconds);
bool Audio_IsVoicePlaying(const CNoise* voice);
bool Audio_IsPlaying(int32_t id);
bool Audio_IsPaused(int32_t id);

int32_t Audio_CreateSyncGroup(bool loop);
void Audio_DestroySyncGroup(int32_t group);
// The channel index in the group; -1 when refused or full; 0 for an index that names no group.
int32_t Audio_PlayInSyncGroup(int32_t group, int32_t soundId);
void Audio_StartSyncGroup(int32_t group);
void Audio_StopSyncGroup(int32_t group);
void Audio_PauseSyncGroup(int32_t group);
void Audio_ResumeSyncGroup(int32_t group);
float Audio_SyncGroupGetTrackPos(int32_t group);
bool Audio_SyncGroupIsPlaying(int32_t group);
bool Audio_SyncGroupIsPaused(int32_t group);
// The debug overlay shows the group (flags 32), or nothing for -1.
void Audio_SyncGroupDebug(int32_t group);
// The debug overlay's sync-group view (overlay flag 0x20).
void Audio_DrawSyncGroupDebug();
// The debug overlay shows the mixer (flags 16) or nothing.
void Audio_SetDebug(bool on);
float Audio_GroupGetGain(int32_t group);
void Audio_GroupSetGain(int32_t group, float gain, float ms);
AudioBus* Audio_CreateBus();
AudioEffectStruct* Audio_CreateEffect(int32_t type, KVObjectBase* initialValues);
