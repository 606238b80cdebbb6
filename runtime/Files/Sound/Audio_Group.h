// Audio groups: group 0 holds the sounds whose data lies in the data file and is always loaded;
// every other group keeps its sounds' data in "audiogroup<N>.dat" beside the game, loaded and
// unloaded at run time. A load reads the file, binds the group's sounds to its entries, prepares
// them on the thread "Audio group load thread" and, on the first tick after, turns the group
// loaded and posts asynchronous event 72. Each group's gain multiplies its voices' gains.
//
// The group file (little-endian): "FORM", a size, "AUDO", the chunk size, N, N entry offsets
// from the start of the file (0: none), and at each offset a 32-bit length and that many bytes
// of RIFF WAVE or Ogg Vorbis data. The file comes from outside the program: every offset and
// length is checked before a sound is bound to it.
#pragma once
#include <cstdint>

#include "runtime/Files/Sound/Audio_Main.h"
#include "runtime/Platform/Thread.h"

enum AudioGroupState : int32_t {
  AUDIOGROUP_UNLOADED = 0,
  AUDIOGROUP_LOADING = 1,
  AUDIOGROUP_LOADED = 2,
  AUDIOGROUP_UNLOADING = 3,
};

struct AudioGroup {
  void SetName(const char* text);
  float GetGain() const { return gain.Get(); }
  // To `gain` (at least 0) over `ms` milliseconds (at once for 0).
  void SetGain(float gain, float ms);
  // One more sound prepared by the running load.
  void SoundPrepared();

  int32_t state = AUDIOGROUP_UNLOADED;
  int32_t index = 0;
  int32_t soundCount = 0;
  int32_t listed = 0;
  int32_t prepared = 0;
  int32_t progress = 0;  // per cent, under the load thread's lock
  bool threadStarted = false;
  uint8_t* fileData = nullptr;
  char* name = nullptr;
  ThreadRecord* loadThread = nullptr;
  cAudio_Sound** sounds = nullptr;
  AudioGainRamp gain;
};

// Why a group file cannot be used, or null when every offset and length lies inside it.
const char* AudioGroupFile_Check(const uint8_t* data, uint32_t size);

class AudioGroupManager {
 public:
  // `count` records (0 makes none); the old ones are freed.
  void Create(int32_t count);
  // Counts and lists the sounds of each group.
  void AssignSounds();
  AudioGroup* GetGroup(int32_t index);
  bool Load(int32_t index);
  bool Unload(int32_t index);
  bool IsLoaded(int32_t index);
  double GetLoadProgress(int32_t index);
  // "<undefined>" when the index names no record.
  const char* GetName(int32_t index);
  float Gain(int32_t index);
  // Once per frame: finished unloads and loads, then every gain ramp.
  void Tick();
  // Groups whose load has finished turn loaded (event 72 posted once per load).
  void FinishLoads();
  void Shutdown();
  int32_t Count() const { return count_; }

 private:
  AudioGroup** groups_ = nullptr;
  int32_t count_ = 0;
};

extern AudioGroupManager g_AudioGroupManager;

// The frame's step for finished group loads.
void Audio_GroupLoadStep();
