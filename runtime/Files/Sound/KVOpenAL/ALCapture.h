// The capture device: its thread takes what the host's capture endpoint records, turns it into
// signed 16-bit mono samples at 16,000 per second and writes them into a ring that the main
// thread reads. Before alcCaptureStart (and after alcCaptureStop) the ring receives silence.
#pragma once
#include <atomic>
#include <cstdint>

#include "runtime/Files/Sound/KVOpenAL/ALDevice.h"

class RingBuffer;
namespace host {
struct AudioCapture;
}

constexpr int32_t kCaptureScratchSamples = 2048;

// Converts one packet of `frames` frames (interleaved, `channels` x `bits`) recorded at `rate`
// into 16,000-per-second mono samples; the samples written, never more than `capacity`
// (a packet that would give more gives none).
int32_t Capture_Convert(const void* packet, int32_t frames, int32_t channels, int32_t bits,
                        int32_t rate, int16_t* out, int32_t capacity);

class ALCdevice_capture_wasapi : public ALCdevice_struct {
 public:
  ~ALCdevice_capture_wasapi() override;
  // Opens host capture device `index` for 16 kHz mono floats (or its own rate) and a ring of
  // 2 x samples bytes, and starts the thread; false on failure.
  bool OpenEndpoint(int32_t index, int32_t rate, int32_t samples);
  void CaptureClose();
  void CaptureStart() { capturing_.store(1, std::memory_order_relaxed); }
  void CaptureStop() { capturing_.store(0, std::memory_order_relaxed); }
  // Up to 2n bytes from the ring; the bytes read.
  int32_t CaptureSamples(void* destination, int32_t n);
  // Whole samples waiting in the ring.
  int32_t CaptureAvailable();

  int32_t captureRate = 16000;
  int32_t captureChannels = 0;
  int32_t captureBits = 0;

 private:
  static int ThreadMain(ThreadRecord* record);
  // Moves every waiting packet into the ring; the frames taken.
  int32_t TakePackets();

  RingBuffer* ring_ = nullptr;
  host::AudioCapture* endpoint_ = nullptr;
  std::atomic<uint8_t> capturing_{0};
  float packet_[kCaptureScratchSamples] = {};
  int16_t samples_[kCaptureScratchSamples] = {};
};

// ALC_CAPTURE_DEVICE_SPECIFIER without a device: the capture devices' names, each ended by a
// NUL, the list by an empty name. ALC_DEVICE_SPECIFIER with a device: "KVOpenAL Device".
const char* alcGetString(ALCdevice_struct* device, int32_t param);
// ALC_CAPTURE_SAMPLES: the samples waiting.
void alcGetIntegerv(ALCdevice_struct* device, int32_t param, int32_t size, int32_t* out);
// Opens a listed device by name (exact); rate, format and size are ignored: 16 kHz, 32,000
// samples of ring. Null when the name is not listed or the device does not open.
ALCdevice_capture_wasapi* alcCaptureOpenDevice(const char* name, uint32_t rate, int32_t format, int32_t samples);
void alcCaptureStart(ALCdevice_capture_wasapi* device);
void alcCaptureStop(ALCdevice_capture_wasapi* device);
int32_t alcCaptureSamples(ALCdevice_capture_wasapi* device, void* destination, int32_t n);
// Stops and closes; the record itself stays for its owner to delete.
bool alcCaptureCloseDevice(ALCdevice_capture_wasapi* device);
