/*
 * Plays streamed sounds by spreading the source slots over a few decoding workers, with sync
 * groups beside them for sounds that run together. Slot s belongs to worker s % workerCount_ and
 * is its channel s / workerCount_, a mapping that every slot function here must share. Plays,
 * seeks and stops are queued on the worker, while pause and resume act on the AL source itself
 * once it runs. Tick then collects what has ended. Init must precede playing, and Shutdown comes
 * before the AL sources are deleted.
 */
#include "runtime/Files/Sound/Audio_Ogg.h"

#include <algorithm>

#include "runtime/Files/Sound/Audio_Main.h"
#include "runtime/Files/Sound/Audio_OggSync.h"
#include "runtime/Files/Sound/Audio_OggThread.h"
#include "runtime/Files/Sound/KVOpenAL/AL.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"

COggAudio g_OggAudio;

namespace {

// A bad slot or a missing source table gives 0, which is neither AL_PLAYING nor AL_PAUSED. Callers
// then turn to StartedWorkerOf, which refuses a slot out of range.
int32_t SourceState(int32_t slot) {
  int32_t state = 0;
  if (slot >= 0 && slot < g_AudioSourceCount && g_AudioSources) alGetSourcei(g_AudioSources[slot], AL_SOURCE_STATE, &state);
  return state;
}

}  // namespace

void COggAudio::Init(int32_t workerCount, int32_t sourceCount) {
  delete[] workers_;  // a second start-up replaces the workers
  workerCount_ = workerCount;
  sourceCount_ = sourceCount;
  // The sync groups' capacity keeps to whole rows of workers; every slot still gets a channel.
  channelCount_ = sourceCount - sourceCount % workerCount;
  workers_ = new SOggThread[size_t(workerCount)];
}

SOggThread* COggAudio::Worker(int32_t t) { return t >= 0 && t < workerCount_ ? &workers_[t] : nullptr; }

void COggAudio::Shutdown() {
  delete[] workers_;  // each worker stops its thread and frees its channels
  workers_ = nullptr;
  workerCount_ = 0;
  for (int32_t i = 0; i < syncCount_; ++i) {
    delete syncGroups_[i];
    syncGroups_[i] = nullptr;
  }
  KV_FREE(syncGroups_);
  syncGroups_ = nullptr;
  syncCapacity_ = syncCount_ = 0;
}

// Starts the slot's worker on first use, so a worker whose slots are never asked for stays
// unstarted. Null means a bad slot, no workers or a failed start.
SOggThread* COggAudio::StartedWorkerOf(int32_t slot) {
  if (workers_ == nullptr || slot < 0 || slot >= sourceCount_) return nullptr;
  SOggThread& worker = workers_[slot % workerCount_];
  if (!worker.started) {
    const int32_t t = slot % workerCount_;
    // Rounds up so that the lower workers take the remainder: 10 sources on 4 workers give workers
    // 0 and 1 three channels, and workers 2 and 3 two.
    const int32_t channels = (sourceCount_ - t + workerCount_ - 1) / workerCount_;
    if (!worker.Start(t, workerCount_, channels)) return nullptr;
  }
  return &worker;
}

// Unlike StartedWorkerOf, this lookup never starts a worker; a slot of an unstarted one has no
// channel yet.
SOggChannel* COggAudio::FindChannel(int32_t slot) {
  if (workers_ == nullptr || slot < 0 || slot >= sourceCount_) return nullptr;
  SOggThread& worker = workers_[slot % workerCount_];
  return worker.started ? &worker.channels[slot / workerCount_] : nullptr;
}

int32_t COggAudio::PlaySound(cAudio_Sound* sound, CNoise* voice, int32_t group) {
  if (sound->streamed && sound->path == nullptr) {
    if (g_DebugConsole) {
      g_DebugConsole->Output("COggAudio::PlaySound- could not find audio file for sound %s\n",
                             sound->fileName ? sound->fileName : "");
    }
    return -1;
  }
  // Group -1 means a voice of its own: the result is the channel's index within its worker, not
  // the slot. With 4 workers, slot 9 is channel 2 of worker 1.
  if (group == -1) {
    if (voice == nullptr || workers_ == nullptr) return -1;
    const int32_t i = voice->slot / std::max(workerCount_, 1);
    SOggThread* worker = StartedWorkerOf(voice->slot);
    if (worker) worker->QueuePlay(i, sound, voice);
    return i;
  }
  if (SOggSyncGroup* g = SyncGroup(group)) return g->AddSound(sound);
  return 0;
}

void COggAudio::PauseSound(int32_t slot) {
  const int32_t state = SourceState(slot);
  if (state == AL_PLAYING) {
    alSourcePause(g_AudioSources[slot]);
  } else if (state != AL_PAUSED) {
    // The queued play may not have reached the source yet, so the channel is told to begin paused;
    // otherwise the pause would be lost.
    if (SOggThread* worker = StartedWorkerOf(slot)) worker->SetStartPaused(slot / workerCount_, true);
  }
}

void COggAudio::ResumeSound(int32_t slot, CNoise* voice) {
  const int32_t state = SourceState(slot);
  if (state == AL_PAUSED) {
    alSetPlayListenerMask(voice->GetListenerMask());
    alSourcePlay(g_AudioSources[slot]);
  } else if (state != AL_PLAYING) {
    // Takes back a pause that was requested before the source had started.
    if (SOggThread* worker = StartedWorkerOf(slot)) worker->SetStartPaused(slot / workerCount_, false);
  }
}

void COggAudio::SetTrackPosition(int32_t slot, float seconds) {
  if (SOggThread* worker = StartedWorkerOf(slot)) worker->QueueSeek(slot / workerCount_, seconds);
}

void COggAudio::StopSound(int32_t slot) {
  if (SOggThread* worker = StartedWorkerOf(slot)) worker->QueueStop(slot / workerCount_);
}

void COggAudio::LoadSoundInfo(cAudio_Sound* sound) { Ogg_LoadSoundInfo(sound); }

// --- The tick ---------------------------------------------------------------------------------------

void COggAudio::ReleaseEndedVoices(SOggThread& worker) {
  for (int32_t i = 0; i < worker.channelCount; ++i) {
    const int32_t slot = worker.channels[i].slot;
    // Slots rise with the channel index, so once one lies past the voice pool the rest do too.
    if (slot >= g_AudioVoices.Length()) break;
    CNoise* voice = g_AudioVoices[slot];
    // The streamed test matters: a voice playing from an AL buffer leaves its slot's channel idle
    // and would otherwise be taken for one that has ended.
    if (voice && voice->active && voice->streamed && !worker.ChannelActive(i)) Audio_ReleaseVoice(voice);
  }
}

bool COggAudio::AnyChannelPlays(const cAudio_Sound* sound) {
  for (int32_t t = 0; t < workerCount_; ++t) {
    SOggThread& worker = workers_[t];
    if (!worker.started) continue;
    MutexLock held(&worker.mutex);
    for (int32_t i = 0; i < worker.channelCount; ++i) {
      const SOggChannel& c = worker.channels[i];
      // A sound still waiting to be taken up counts as playing, since the worker will read it
      // soon. The lock keeps the worker from changing the channel between the tests.
      if (c.active && (c.currentSound == sound || c.pendingSound == sound)) return true;
    }
  }
  for (int32_t g = 0; g < syncCount_; ++g) {
    if (syncGroups_[g] && syncGroups_[g]->AnyChannelPlays(sound)) return true;
  }
  return false;
}

// A stream marked destroyed stays in the table while a channel or sync group still uses it, and is
// tried again on the next tick.
void COggAudio::DeleteDestroyedStreams() {
  for (int64_t i = g_AudioStreams.Length() - 1; i >= 0; --i) {
    cAudio_Sound* stream = g_AudioStreams[i];
    if (stream && stream->destroyed && !AnyChannelPlays(stream)) g_AudioStreams.ReleaseElement(i);
  }
}

void COggAudio::RemoveFailedSyncGroups() {
  for (int32_t g = 0; g < syncCount_; ++g) {
    if (syncGroups_[g] && syncGroups_[g]->CheckFailed()) DestroySyncGroup(g);
  }
}

void COggAudio::Tick() {
  for (int32_t t = 0; t < workerCount_; ++t) {
    SOggThread& worker = workers_[t];
    if (!worker.started) continue;
    worker.Poll();
    ReleaseEndedVoices(worker);
  }
  DeleteDestroyedStreams();
  RemoveFailedSyncGroups();
}

// Does the tick's work only while main-thread polling is switched on.
void Audio_PollStreams() {
  if (g_AudioEnabled && g_OggMainThreadPolling) g_OggAudio.Tick();
}

// --- Sync groups ------------------------------------------------------------------------------------

SOggSyncGroup* COggAudio::SyncGroup(int32_t group) {
  return group >= 0 && group < syncCount_ ? syncGroups_[group] : nullptr;
}

// Takes the lowest free slot, so with groups 0 to 2 made and 1 destroyed, the next group is 1
// again.
int32_t COggAudio::CreateSyncGroup(bool loop) {
  auto* group = new SOggSyncGroup();
  group->loop = loop;
  int32_t slot = 0;
  while (slot < syncCount_ && syncGroups_[slot]) ++slot;
  if (slot == syncCapacity_) {
    syncCapacity_ += 8;
    syncGroups_ = static_cast<SOggSyncGroup**>(KV_REALLOC(syncGroups_, sizeof(SOggSyncGroup*) * size_t(syncCapacity_)));
    // The reallocated tail holds no defined values, and lookups rely on null for an empty slot.
    for (int32_t i = slot; i < syncCapacity_; ++i) syncGroups_[i] = nullptr;
  }
  syncGroups_[slot] = group;
  // The count does not shrink when a group goes, so the other groups keep their indices and the
  // gap stays null.
  syncCount_ = std::max(syncCount_, slot + 1);
  if (!group->Start(slot, 4, channelCount_ / 4)) {
    delete group;
    syncGroups_[slot] = nullptr;
    return -1;
  }
  return slot;
}

void COggAudio::DestroySyncGroup(int32_t group) {
  SOggSyncGroup* g = SyncGroup(group);
  if (g == nullptr) return;
  delete g;  // stops its thread
  syncGroups_[group] = nullptr;
}

void COggAudio::StartSyncGroup(int32_t group) {
  // A group without sounds is not started.
  if (SOggSyncGroup* g = SyncGroup(group); g && g->channelsInUse > 0) g->Request(OGG_SYNC_START);
}

void COggAudio::StopSyncGroup(int32_t group) {
  if (SOggSyncGroup* g = SyncGroup(group)) g->Request(OGG_SYNC_STOP);
}

void COggAudio::PauseSyncGroup(int32_t group) {
  if (SOggSyncGroup* g = SyncGroup(group)) g->Request(OGG_SYNC_PAUSE);
}

void COggAudio::ResumeSyncGroup(int32_t group) {
  if (SOggSyncGroup* g = SyncGroup(group)) g->Request(OGG_SYNC_RESUME);
}

bool COggAudio::SyncGroupIsPlaying(int32_t group) {
  SOggSyncGroup* g = SyncGroup(group);
  return g && g->GetState() == 1;
}

bool COggAudio::SyncGroupIsPaused(int32_t group) {
  SOggSyncGroup* g = SyncGroup(group);
  return g && g->GetState() == 2;
}

// The track position in seconds, or -1 when there is no such group.
float COggAudio::SyncGroupGetTrackPos(int32_t group) {
  SOggSyncGroup* g = SyncGroup(group);
  if (g == nullptr) return -1.0f;
  int32_t offset = 0;
  alGetSourcei(g->source, AL_SAMPLE_OFFSET, &offset);
  // If the source cannot be queried, the group's own position is used alone.
  if (alGetError() != AL_NO_ERROR) offset = 0;
  cAudio_Sound* first = g->capacity > 0 ? g->channels[0].pendingSound : nullptr;
  if (first && first->sampleRate <= 0) LoadSoundInfo(first);
  // The first channel's sound sets the rate for the whole group, with 44100 when it is missing or
  // its rate remains unknown.
  const int32_t rate = first && first->sampleRate > 0 ? first->sampleRate : 44100;
  int64_t position;
  {
    MutexLock held(&g->mutex);
    position = g->position;
  }
  // Both terms are in samples: position 44100 plus offset 22050 at a rate of 44100 gives 1.5
  // seconds.
  return float(double(position + offset) / rate);
}
