/*
 * Loads and releases sound data kept in separate files, one per audio group, and moves each group
 * through unloaded, loading, loaded and unloading. Create makes the groups and AssignSounds then
 * lists their sounds. Load reads and checks a file, hands its chunk to the sound code and starts a
 * thread that prepares the sounds; FinishLoads later sees that the thread has ended and posts an
 * event. Unload only asks the sounds to stop, and Tick frees the data once they are silent. Group
 * 0 has no file here and counts as loaded.
 */
#include "runtime/Files/Sound/Audio_Group.h"

#include <algorithm>
#include <cstdio>

#include "runtime/Files/IO/AsyncEventList.h"
#include "runtime/Files/IO/LoadSave.h"
#include "runtime/Files/Runner/DataFileFormat.h"
#include "runtime/Files/Runner/DataFileImage.h"
#include "runtime/Files/Sound/Audio_Ogg.h"
#include "runtime/Files/Support/DSMap.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"

AudioGroupManager g_AudioGroupManager;

namespace {

constexpr int32_t kEventAudioGroupLoaded = 72;
// Indexed by the group's state, so the order must match the state values.
constexpr const char* kStateNames[] = {"Unloaded", "Loading...", "Loaded", "Unloading..."};

void Announce(const AudioGroup& group) {
  if (g_DebugConsole) g_DebugConsole->Output("Audio group %d -> %s\n", group.index, kStateNames[group.state]);
}

// The thread works on the group it is given, so the group must outlive it; Shutdown joins before
// deleting.
int AudioGroupLoadThread(ThreadRecord* record) {
  Audio_PrepareGroupSounds(static_cast<AudioGroup*>(record->argument)->index);
  return 0;
}

void DeleteLoadThread(AudioGroup& group) {
  if (group.loadThread == nullptr) return;
  // The join comes first because the thread may still use the record and its lock. After
  // FinishLoads has joined, threadStarted is false and no second join happens.
  if (group.threadStarted) Thread_Join(group.loadThread);
  Mutex_Destroy(&group.loadThread->stopLock);
  delete group.loadThread;
  group.loadThread = nullptr;
}

// The sounds point into the file's data: they lose it with the file.
void ReleaseSounds(AudioGroup& group) {
  // The list itself stays, so a later Load can fill the same sounds again.
  for (int32_t i = 0; i < group.listed; ++i) {
    cAudio_Sound* sound = group.sounds[i];
    sound->DeleteBuffer();
    sound->data = nullptr;
    sound->oggData = nullptr;
    sound->oggFileOffset = 0;
    sound->oggLength = 0;
  }
}

}  // namespace

// --- The group file ---------------------------------------------------------------------------------

const char* AudioGroupFile_Check(const uint8_t* data, uint32_t size) {
  if (size < 16) return "shorter than its header";
  if (Wad_LoadU32(data) != Wad_Tag("FORM")) return "no FORM container";
  if (Wad_LoadU32(data + 8) != Wad_Tag("AUDO")) return "the first chunk is not AUDO";
  const uint32_t chunkSize = Wad_LoadU32(data + 12);
  if (chunkSize == 0) return "the AUDO chunk is empty";
  // The sum is made in 64 bits: a chunk size of 0xFFFFFFF8 plus 16 would wrap to 8 in 32 bits and
  // pass.
  if (uint64_t(16) + chunkSize > size) return "the AUDO chunk runs past the end of the file";
  const uint32_t count = Wad_LoadU32(data + 16);
  if (chunkSize < 4 || (uint64_t(count) + 1) * 4 > chunkSize) return "the entry table runs past the AUDO chunk";
  for (uint32_t i = 0; i < count; ++i) {
    // Entry offsets count from the start of the file, and 0 marks an empty entry. The offset of
    // entry 2 is read at byte 28.
    const uint32_t at = Wad_LoadU32(data + 20 + 4 * uint64_t(i));
    if (at == 0) continue;
    // The first half makes sure the length word can be read before the second half reads it. An
    // entry at 100 with length 50 needs a file of at least 154 bytes.
    if (uint64_t(at) + 4 > size || uint64_t(at) + 4 + Wad_LoadU32(data + at) > size) {
      return "an entry runs past the end of the file";
    }
  }
  return nullptr;
}

// --- One group --------------------------------------------------------------------------------------

void AudioGroup::SetName(const char* text) {
  // The old name is freed before the copy, so text must not point at it.
  KV_FREE(name);
  name = Wad_CopyText(text);
}

void AudioGroup::SetGain(float to, float ms) { gain.Set(std::max(to, 0.0f), std::max(ms, 0.0f)); }

void AudioGroup::SoundPrepared() {
  ++prepared;
  if (loadThread == nullptr || soundCount <= 0) return;
  // GetLoadProgress reads the percentage under the same lock. With 3 of 8 sounds prepared it is
  // 37, as the division drops the fraction.
  MutexLock held(&loadThread->stopLock);
  progress = prepared * 100 / soundCount;
}

// --- The manager ------------------------------------------------------------------------------------

void AudioGroupManager::Create(int32_t count) {
  // A repeated call starts from nothing, and a count of 0 or less leaves no groups.
  Shutdown();
  if (count <= 0) return;
  groups_ = static_cast<AudioGroup**>(KV_ALLOC_CLEAR(sizeof(AudioGroup*) * size_t(count)));
  for (int32_t i = 0; i < count; ++i) {
    groups_[i] = new AudioGroup();
    groups_[i]->index = i;
    groups_[i]->gain.Init(1.0f);
  }
  count_ = count;
}

AudioGroup* AudioGroupManager::GetGroup(int32_t index) {
  return index >= 0 && index < count_ ? groups_[index] : nullptr;
}

// The first pass counts and the second lists, so each array is allocated once at its final size.
// The counts are added to, not cleared, so this runs once after each Create.
void AudioGroupManager::AssignSounds() {
  if (count_ == 0 || g_AudioSounds.Length() == 0) return;
  for (int64_t i = 0; i < g_AudioSounds.Length(); ++i) {
    const cAudio_Sound* sound = g_AudioSounds[i];
    if (AudioGroup* g = sound ? GetGroup(sound->audioGroup) : nullptr) ++g->soundCount;
  }
  for (int64_t i = 0; i < g_AudioSounds.Length(); ++i) {
    cAudio_Sound* sound = g_AudioSounds[i];
    AudioGroup* g = sound ? GetGroup(sound->audioGroup) : nullptr;
    if (g == nullptr) continue;
    if (g->sounds == nullptr) {
      g->sounds = static_cast<cAudio_Sound**>(KV_ALLOC_CLEAR(sizeof(cAudio_Sound*) * size_t(g->soundCount)));
    }
    if (g->listed < g->soundCount) g->sounds[g->listed++] = sound;
  }
}

bool AudioGroupManager::Load(int32_t index) {
  AudioGroup* g = index >= 1 ? GetGroup(index) : nullptr;
  // Refusing every state but unloaded keeps a second load from replacing data that is in use.
  if (g == nullptr || g->soundCount <= 0 || g->state != AUDIOGROUP_UNLOADED) return false;
  char name[128];
  std::snprintf(name, sizeof name, "audiogroup%d.dat", index);
  int32_t size = 0;
  uint8_t* data = LoadSave_ReadFile(name, &size);
  if (data == nullptr) {
    if (g_DebugConsole) g_DebugConsole->Output("Failed to load %s\n", name);
    return false;
  }
  if (const char* reason = AudioGroupFile_Check(data, uint32_t(size))) {
    if (g_DebugConsole) g_DebugConsole->Output("Format error loading %s: %s\n", name, reason);
    KV_FREE(data);
    return false;
  }
  // The group owns the data only from here on. The failures above leave it unloaded, so Load can
  // be tried again.
  g->fileData = data;
  if (g->state != AUDIOGROUP_LOADING) {
    g->state = AUDIOGROUP_LOADING;
    Announce(*g);
  }
  g->prepared = 0;
  g->progress = 0;
  WadChunk chunk;
  chunk.tag = Wad_Tag("AUDO");
  chunk.offset = 16;
  chunk.length = Wad_LoadU32(data + 12);
  chunk.image = data;
  chunk.imageSize = uint32_t(size);
  // The sounds get their data before the thread that prepares them starts.
  Audio_WAVs(chunk, data, uint32_t(size), index);
  // The record and its lock are made on the first load and kept for later ones, until Shutdown.
  if (g->loadThread == nullptr) {
    g->loadThread = new ThreadRecord();
    Mutex_Init(&g->loadThread->stopLock, "TermMutex");
  }
  g->threadStarted = Thread_Start(g->loadThread, AudioGroupLoadThread, g, "Audio group load thread", 1);
  // If no thread starts, the sounds are prepared here and the caller waits; FinishLoads still
  // makes the change to loaded, with nothing to join.
  if (!g->threadStarted) Audio_PrepareGroupSounds(index);
  return true;
}

bool AudioGroupManager::Unload(int32_t index) {
  AudioGroup* g = index >= 1 ? GetGroup(index) : nullptr;
  // A group that is still loading cannot be unloaded.
  if (g == nullptr || g->state != AUDIOGROUP_LOADED) return false;
  g->state = AUDIOGROUP_UNLOADING;
  Announce(*g);
  Audio_StopGroupSounds(index);
  return true;
}

bool AudioGroupManager::IsLoaded(int32_t index) {
  if (index == 0) return true;
  const AudioGroup* g = GetGroup(index);
  return g && g->state == AUDIOGROUP_LOADED;
}

double AudioGroupManager::GetLoadProgress(int32_t index) {
  if (index == 0) return 100.0;
  AudioGroup* g = GetGroup(index);
  if (g == nullptr) return 0.0;
  if (g->state == AUDIOGROUP_LOADED) return 100.0;
  if (g->state != AUDIOGROUP_LOADING || g->loadThread == nullptr) return 0.0;
  MutexLock held(&g->loadThread->stopLock);
  return double(g->progress);
}

const char* AudioGroupManager::GetName(int32_t index) {
  const AudioGroup* g = GetGroup(index);
  return g ? g->name : "<undefined>";
}

float AudioGroupManager::Gain(int32_t index) {
  const AudioGroup* g = GetGroup(index);
  // An unknown group gives 1, which leaves a product of gains unchanged.
  return g ? g->GetGain() : 1.0f;
}

void AudioGroupManager::FinishLoads() {
  for (int32_t i = 1; i < count_; ++i) {
    AudioGroup& g = *groups_[i];
    if (g.state != AUDIOGROUP_LOADING || g.loadThread == nullptr) continue;
    // Checking the flag first means the caller does not wait for a thread that is still preparing
    // sounds.
    if (g.loadThread->running.load(std::memory_order_acquire)) continue;
    g.state = AUDIOGROUP_LOADED;
    Announce(g);
    if (g.threadStarted) {
      Thread_Join(g.loadThread);
      g.threadStarted = false;
    }
    const int32_t map = DS_CreateMapFromPairs(2, "type", 0.0, "audiogroup_load", "group_id", double(i), nullptr);
    // Posted after the state change, so whoever handles the event finds the group loaded.
    AsyncEvent_PostMap(map, kEventAudioGroupLoaded);
  }
}

void AudioGroupManager::Tick() {
  for (int32_t i = 1; i < count_; ++i) {
    AudioGroup& g = *groups_[i];
    if (g.state != AUDIOGROUP_UNLOADING || !Audio_GroupIsSilent(i)) continue;
    bool syncPlays = false;
    // Silent voices are not enough: an Ogg channel may still play one of the sounds, and then the
    // group waits for a later Tick.
    for (int32_t k = 0; k < g.listed && !syncPlays; ++k) syncPlays = g_OggAudio.AnyChannelPlays(g.sounds[k]);
    if (syncPlays) continue;
    // The sounds drop their pointers before the data they point into is freed.
    ReleaseSounds(g);
    KV_FREE(g.fileData);
    g.fileData = nullptr;
    g.state = AUDIOGROUP_UNLOADED;
    Announce(g);
  }
  FinishLoads();
  // Gains move for group 0 too, which the loops over loads and unloads skip.
  for (int32_t i = 0; i < count_; ++i) groups_[i]->gain.Update();
}

void AudioGroupManager::Shutdown() {
  for (int32_t i = 0; i < count_; ++i) {
    AudioGroup* g = groups_[i];
    // The thread may be reading the file data and the sound list, so it has to end before they are
    // freed.
    DeleteLoadThread(*g);
    KV_FREE(g->sounds);
    KV_FREE(g->fileData);
    KV_FREE(g->name);
    delete g;
  }
  KV_FREE(groups_);
  groups_ = nullptr;
  count_ = 0;
}

void Audio_GroupLoadStep() {
  // With only group 0 there is nothing to load. Unloads and gain changes are left to Tick.
  if (g_AudioEnabled && g_AudioGroupManager.Count() > 1) g_AudioGroupManager.FinishLoads();
}
