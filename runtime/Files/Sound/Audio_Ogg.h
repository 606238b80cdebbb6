// The stream manager: Ogg Vorbis sounds decoded while they play, on the channels of four
// streaming workers (the voice of source slot s streams through worker s mod 4, channel s div 4),
// and the sync groups. Every operation here runs on the main thread.
#pragma once
#include <cstdint>

class cAudio_Sound;
class CNoise;
struct SOggChannel;
struct SOggSyncGroup;
struct SOggThread;

class COggAudio {
 public:
  COggAudio() = default;

  // T workers over `sourceCount` voice slots; none is started yet.
  void Init(int32_t workerCount, int32_t sourceCount);
  // Stops and frees the workers and the sync groups.
  void Shutdown();
  // Prints the workers' messages, runs polled passes, releases the voices whose streams ended,
  // deletes destroyed streams nothing plays and removes failed sync groups.
  void Tick();
  // On the voice's channel (group -1): the channel index, -1 when the file is missing. Into sync
  // group `group`: its channel index or -1; 0 for an index that names no group.
  int32_t PlaySound(cAudio_Sound* sound, CNoise* voice, int32_t group);
  void PauseSound(int32_t slot);
  void ResumeSound(int32_t slot, CNoise* voice);
  void SetTrackPosition(int32_t slot, float seconds);
  void StopSound(int32_t slot);
  // The slot's channel when its worker has started, else null.
  SOggChannel* FindChannel(int32_t slot);
  void LoadSoundInfo(cAudio_Sound* sound);
  // True when a worker or sync-group channel is active with the sound.
  bool AnyChannelPlays(const cAudio_Sound* sound);

  // Sync groups, by index; an index that names no group does nothing.
  int32_t CreateSyncGroup(bool loop);
  void DestroySyncGroup(int32_t group);
  void StartSyncGroup(int32_t group);
  void StopSyncGroup(int32_t group);
  void PauseSyncGroup(int32_t group);
  void ResumeSyncGroup(int32_t group);
  bool SyncGroupIsPlaying(int32_t group);
  bool SyncGroupIsPaused(int32_t group);
  // Seconds; -1 for no group.
  float SyncGroupGetTrackPos(int32_t group);
  SOggSyncGroup* SyncGroup(int32_t group);
  int32_t SyncGroupSlotsInUse() const { return syncCount_; }
  void SetDebugSyncGroup(int32_t group) { debugGroup_ = group; }
  // The debug overlay's view of the debug group (the overlay's 2-D pass, main thread).
  void DrawSyncGroupDebug();

  int32_t WorkerCount() const { return workerCount_; }
  int32_t ChannelCount() const { return channelCount_; }
  SOggThread* Worker(int32_t t);

 private:
  // The slot's worker, started when needed; null when the slot has no channel.
  SOggThread* StartedWorkerOf(int32_t slot);
  void ReleaseEndedVoices(SOggThread& worker);
  void DeleteDestroyedStreams();
  void RemoveFailedSyncGroups();

  SOggThread* workers_ = nullptr;
  SOggSyncGroup** syncGroups_ = nullptr;
  int32_t syncCapacity_ = 0;
  int32_t syncCount_ = 0;
  int32_t workerCount_ = 0;
  int32_t channelCount_ = 0;
  int32_t sourceCount_ = 0;
  int32_t debugGroup_ = 0;
};

extern COggAudio g_OggAudio;

// The frame's call after each group of the update phase: a tick of the stream manager while the
// workers are served by the main thread.
void Audio_PollStreams();
