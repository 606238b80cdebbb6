// Output devices: the base record (format, rate, the speaker layout, the device thread) and the
// null device, which mixes at the device's pace into a block nobody hears, so sources still
// advance and end without a sound card.
#pragma once
#include <cstdint>

#include "runtime/Files/Sound/KVOpenAL/ALTypes.h"
#include "runtime/Platform/Thread.h"

constexpr int32_t PAN_TABLE_ENTRIES = 512;

// Loudspeaker channel numbers: the index of a gain within a panning-table entry.
enum SpeakerChannel : int32_t {
  SPEAKER_FL = 0,
  SPEAKER_FR = 1,
  SPEAKER_FC = 2,
  SPEAKER_LFE = 3,
  SPEAKER_BL = 4,
  SPEAKER_BR = 5,
  SPEAKER_BC = 6,
  SPEAKER_SL = 7,
  SPEAKER_SR = 8,
};

struct ALCdevice_struct {
  ALCdevice_struct();
  // Waits for the device thread to end, then frees its record and the block.
  virtual ~ALCdevice_struct();
  ALCdevice_struct(const ALCdevice_struct&) = delete;
  ALCdevice_struct& operator=(const ALCdevice_struct&) = delete;

  virtual void Open(const char*) {}
  virtual void Stop() {}
  virtual void Start() {}
  virtual void StartThread() {}
  // Sets the thread's quit flag under its lock; does not wait.
  virtual void StopThread();

  int32_t format = AL_FORMAT_STEREO16;  // the block format
  int32_t sampleRate = 48000;
  int32_t updateSize = 1600;  // frames per block of the null device
  uint32_t listenerMask = 1;
  int32_t pannedSlotCount = 0;                      // output slots the mixer gives gains to
  int32_t slotChannels[AL_MAX_OUTPUT_SLOTS] = {};   // the channel each output slot carries
  float panTable[PAN_TABLE_ENTRIES][AL_MAX_OUTPUT_SLOTS] = {};  // gains by channel number
  ThreadRecord thread;    // the device thread, with its "TermMutex"
  void* block = nullptr;  // the null device's mix block
};

// Receives every block the null device mixes (tests read the mix through it); null in a run.
using ALBlockTap = void (*)(const void* block, int32_t frames, const ALCdevice_struct* device);
extern ALBlockTap g_ALNullDeviceBlockTap;
// The null device's clock (microseconds), also the mixer's for every device; Timing_Time unless a
// replay or a test steps its own (with g_AudioClock, the clock sources start by).
extern int64_t (*g_ALNullDeviceClock)();
// True: a null device opened from now on starts no thread, and each audio tick of the main
// thread mixes what is due (ALC_MixDueOnMainThread). Set with a stepped clock: a thread sleeps
// by the wall clock, so a clock stepped faster than that ran ahead of the mix (a stream's
// position stood still for hundreds of cheap frames, then leapt).
extern bool g_ALNullDeviceOnMainThread;
// Mixes every block due on the null device that started without a thread; nothing otherwise.
void ALC_MixDueOnMainThread();

class ALCdevice_null : public ALCdevice_struct {
 public:
  ~ALCdevice_null() override;
  // Starts the clock, then "ALCdevice_null thread" at normal priority (none when
  // g_ALNullDeviceOnMainThread is set).
  void StartThread() override;
  // Allocates the block and starts the clock.
  void BeginPacing();
  // Mixes every block that is due by the clock; the blocks mixed.
  int32_t MixDueBlocks();
  // Microseconds until the next block is due by the clock (0 when one is due; at most a block).
  int64_t MicrosToNextBlock() const;

 protected:
  // Paces from now until the thread's quit flag is set, sleeping until the next block is due.
  void RunPaced();
  // Mixes what is due until the thread's quit flag is set (the clock already started).
  void MixUntilStopped();

 private:
  static int ThreadMain(ThreadRecord* record);
  int64_t BlockMicros() const;  // one block's length by the sample rate
  int64_t start_ = 0;
};

// Makes an output device of the host, or null when there is none; the null device stands in.
extern ALCdevice_struct* (*g_ALOpenHostOutputDevice)();

// A running output device: the host's, else the null device (with the fallback line on the
// release console). Never null.
ALCdevice_struct* alcOpenDevice(const char* name);
// StopThread, Stop, then the destructor; true.
bool alcCloseDevice(ALCdevice_struct* device);
// Opens the device and makes one context current; false when it did so before, when exactly
// one of the pointers is null, or when a step fails (the earlier steps are undone).
bool alOpenDefaultContext(int32_t* argc, char*** argv);
