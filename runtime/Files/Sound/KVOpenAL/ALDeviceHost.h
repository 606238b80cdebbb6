// The output device over the host's sound endpoint: its thread waits until the endpoint has
// room, mixes exactly that many frames into it and hands them over. Should the endpoint fail
// while playing, it says so once and mixes on at the null device's pace, so sources still
// advance and end.
#pragma once

#include "runtime/Files/Sound/KVOpenAL/ALDevice.h"

namespace host {
struct AudioOutput;
}

// The device format for an endpoint's mix format: float, 16-bit and 8-bit samples by channel
// count (mono for 3, 5 or more than 8 channels), float stereo for any other sample depth.
int32_t ALC_FormatFromMix(bool isFloat, int32_t bitsPerSample, int32_t channels);

class ALCdevice_wasapi : public ALCdevice_null {
 public:
  ~ALCdevice_wasapi() override;
  // Opens the endpoint; AL_INVALID_VALUE when there is none, or when its layout differs from
  // what the device format carries (the null device then stands in).
  void Open(const char* name) override;
  void Start() override;
  void Stop() override;
  // "ALCdevice_wasapi playback" at time-critical priority, when the endpoint is open.
  void StartThread() override;
  // Also ends the thread's wait for room.
  void StopThread() override;

  host::AudioOutput* Endpoint() const { return endpoint_; }

 private:
  static int ThreadMain(ThreadRecord* record);
  // Mixes into the endpoint until asked to stop; false when the endpoint failed.
  bool Play();

  host::AudioOutput* endpoint_ = nullptr;
};

// The device alcOpenDevice tries first.
ALCdevice_struct* ALC_MakeHostOutputDevice();
