/*
 * Lists the host's recording devices, opens one by name and turns its recording into samples for
 * the main thread. A listing fills a static name list and a matching index table; opening searches
 * these, so a listing has to come first. The opened device's thread then polls the host endpoint,
 * converts each packet through two scratch arrays and writes it to a ring that CaptureSamples
 * reads. Starting and stopping only switch an atomic flag that decides whether packets are
 * blanked. Closing sets the quit flag and joins the thread before the endpoint is closed.
 */
#include "runtime/Files/Sound/KVOpenAL/ALCapture.h"

#include <cstring>

#include "host/audio/HostAudio.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/RingBuffer.h"

namespace {

constexpr int32_t kListBytes = 1024;
// A listed name takes at least two bytes, one character and its NUL, so half the byte count bounds
// the number of entries.
constexpr int32_t kMaxListed = kListBytes / 2;
constexpr int32_t kPollMilliseconds = 2;

// The names, and for each listed name the host index it came from: opening by a name always
// reaches the endpoint of that name, even when an endpoint was skipped.
char g_List[kListBytes];
int32_t g_ListIndex[kMaxListed];
int32_t g_ListCount = 0;
int32_t g_ListUsed = 0;
bool g_ListFull = false;

void AddName(int32_t index, const char* name, void*) {
  if (g_ListFull || !name[0]) return;  // an empty name would end the list
  const int32_t length = int32_t(strnlen(name, kListBytes - 1));
  // The comparison keeps one byte back for the empty name that ends the list. With 1000 bytes
  // used, a name of 22 characters fits and leaves byte 1023 zero; one of 23 is refused. After the
  // first refusal g_ListFull turns away shorter names too.
  if (g_ListUsed + length + 1 >= kListBytes || g_ListCount == kMaxListed) {
    if (g_DebugConsole) g_DebugConsole->Output("out of space for device string %d\n", index);
    g_ListFull = true;
    return;
  }
  // Copies no terminator: the NUL is already there because Capture_ListDevices clears the whole
  // array before the names are added.
  std::memcpy(g_List + g_ListUsed, name, size_t(length));
  g_ListUsed += length + 1;
  g_ListIndex[g_ListCount++] = index;
}

// The result points into the static list, so the next listing overwrites what an earlier caller
// still holds.
const char* Capture_ListDevices() {
  std::memset(g_List, 0, sizeof(g_List));
  g_ListCount = g_ListUsed = 0;
  g_ListFull = false;
  host::AudioCaptureList(AddName, nullptr);
  return g_List;
}

// Searches the latest listing and does not ask the host again. Before the first listing the count
// is 0 and no name is found. With duplicate names the first one is tried, and its failure ends the
// search.
ALCdevice_capture_wasapi* Capture_OpenByName(const char* name) {
  const char* entry = g_List;
  // Entry and position advance together, one string past its NUL for each index, which keeps the
  // name matched with its g_ListIndex slot.
  for (int32_t position = 0; position < g_ListCount; ++position, entry += std::strlen(entry) + 1) {
    if (std::strcmp(entry, name) != 0) continue;
    auto* device = new ALCdevice_capture_wasapi();
    if (device->OpenEndpoint(g_ListIndex[position], 16000, 32000)) return device;
    delete device;
    return nullptr;
  }
  if (g_DebugConsole) g_DebugConsole->Output("could not find device %s\n", name);
  return nullptr;
}

}  // namespace

int32_t Capture_Convert(const void* packet, int32_t frames, int32_t channels, int32_t bits,
                        int32_t rate, int16_t* out, int32_t capacity) {
  if (channels == 1 && bits == 16) {
    const int32_t n = frames < capacity ? frames : capacity;
    std::memcpy(out, packet, size_t(n) * 2);
    return n;
  }
  if (bits != 32 || (channels != 1 && channels != 2)) {
    if (g_DebugConsole) {
      g_DebugConsole->Output("Unhandled input format : %d channels, %d bits per sample\n", channels, bits);
    }
    return 0;
  }
  const auto* in = static_cast<const float*>(packet);
  // The step is the number of input frames per output sample, with 14 fraction bits. 48000 gives
  // 49152, exactly 3 frames, so every third frame is taken. 44100 gives 45158: the position moves
  // 2 frames and carries 12390, then moves 3 and carries 8396.
  const int64_t step = int64_t(float(rate) / 16000.0f * 16384.0f);
  // A zero step, as from a rate of 0, would divide by zero below and never advance the loop.
  if (step <= 0) return 0;
  // Rounds the output count up before anything is written: 480 frames at 48000 make 160 samples. A
  // packet too long for the output is refused whole, so the loop needs no bounds check.
  if ((int64_t(frames) * 16384 + step - 1) / step > capacity) return 0;
  int32_t written = 0;
  int64_t fraction = 0;
  for (int64_t frame = 0; frame < frames;) {
    const float* x = in + frame * channels;
    const float v = channels == 1 ? x[0] * 32767.0f : (x[0] * 32767.0f + x[1] * 32767.0f) * 0.5f;
    // Beyond full scale (or NaN) would not fit a sample.
    out[written++] = v >= 32767.0f ? 32767 : (v <= -32768.0f ? -32768 : (v == v ? int16_t(v) : 0));
    fraction += step;
    frame += fraction >> 14;
    fraction &= 16383;
  }
  return written;
}

ALCdevice_capture_wasapi::~ALCdevice_capture_wasapi() {
  // The thread writes to the ring, so it has to be joined before the ring is deleted.
  CaptureClose();
  delete ring_;
}

// The host may answer with another format than the one asked for, so the fields take what it
// returned. They and the ring are set before the thread starts, because the thread reads them. For
// 32000 samples the ring gets 64000 bytes, two seconds of sound.
bool ALCdevice_capture_wasapi::OpenEndpoint(int32_t index, int32_t rate, int32_t samples) {
  host::AudioFormat wanted{rate, 1, 32, true};
  host::AudioFormat got;
  endpoint_ = host::AudioCaptureOpen(index, wanted, &got);
  if (!endpoint_) return false;
  captureRate = got.rate;
  captureChannels = got.channels;
  captureBits = got.bitsPerSample;
  ring_ = new RingBuffer(uint64_t(2) * uint64_t(samples));
  thread.stop = false;
  return Thread_Start(&thread, ThreadMain, this, "ALCdevice_capture_wasapi recording", 1);
}

// Leaves the ring in place, so samples recorded before closing can still be read until the device
// is deleted. A second call finds no endpoint and returns.
void ALCdevice_capture_wasapi::CaptureClose() {
  if (!endpoint_) return;
  StopThread();
  Thread_Join(&thread);
  host::AudioCaptureClose(endpoint_);
  endpoint_ = nullptr;
}

int32_t ALCdevice_capture_wasapi::CaptureSamples(void* destination, int32_t n) {
  return ring_ && n > 0 ? int32_t(ring_->Read(destination, uint64_t(n) * 2)) : 0;
}

int32_t ALCdevice_capture_wasapi::CaptureAvailable() { return ring_ ? int32_t(ring_->Available() / 2) : 0; }

int32_t ALCdevice_capture_wasapi::TakePackets() {
  const int32_t frameBytes = captureChannels * captureBits / 8;
  if (frameBytes <= 0) return 0;
  // A packet is bounded by both scratches.
  int32_t limit = int32_t(sizeof(packet_)) / frameBytes;
  // The packet scratch holds 8192 bytes: 1024 stereo float frames or 2048 mono ones. Mono 16-bit
  // would allow 4096 frames, more than the sample scratch takes, hence this second limit.
  if (limit > kCaptureScratchSamples) limit = kCaptureScratchSamples;
  int32_t taken = 0;
  for (;;) {
    int32_t p = host::AudioCaptureQueued(endpoint_);
    if (p <= 0) return taken;
    if (p > limit) p = limit;
    p = host::AudioCaptureRead(endpoint_, packet_, p);
    if (p <= 0) return taken;
    // Blanks the packet instead of skipping it, so the host queue keeps draining and the ring
    // keeps filling at the same pace while capture is off.
    if (capturing_.load(std::memory_order_relaxed) == 0) std::memset(packet_, 0, size_t(p) * size_t(frameBytes));
    const int32_t n = Capture_Convert(packet_, p, captureChannels, captureBits, captureRate, samples_,
                                      kCaptureScratchSamples);
    ring_->Write(samples_, uint64_t(n) * 2);  // what does not fit is dropped
    taken += p;
  }
}

int ALCdevice_capture_wasapi::ThreadMain(ThreadRecord* record) {
  auto* device = static_cast<ALCdevice_capture_wasapi*>(record->argument);
  for (;;) {
    {
      MutexLock lock(&record->stopLock);
      // The flag is read in its own scope so that the lock is free again while packets are taken
      // or the thread sleeps.
      if (record->stop) break;
    }
    // Packets arrive every few milliseconds: wait between polls instead of spinning.
    if (device->TakePackets() == 0) Thread_Sleep(kPollMilliseconds);
  }
  return 0;
}

const char* alcGetString(ALCdevice_struct* device, int32_t param) {
  if (param == ALC_CAPTURE_DEVICE_SPECIFIER) {
    if (!device) return Capture_ListDevices();
    if (g_DebugConsole) {
      g_DebugConsole->Output("KVOpenAl alcGetString currently does not support getting the name of a device\n");
    }
    return nullptr;
  }
  if (param == ALC_DEVICE_SPECIFIER) return device ? "KVOpenAL Device" : nullptr;
  return nullptr;
}

void alcGetIntegerv(ALCdevice_struct* device, int32_t param, int32_t size, int32_t* out) {
  if (param != ALC_CAPTURE_SAMPLES) {
    if (g_DebugConsole) g_DebugConsole->Output("KVOpenAl alcGetIntegerv currently does not support parameter %d\n", param);
    return;
  }
  // A null device or an output device fails the cast and reports 0 samples.
  auto* capture = dynamic_cast<ALCdevice_capture_wasapi*>(device);
  if (out && size >= 1) out[0] = capture ? capture->CaptureAvailable() : 0;
}

ALCdevice_capture_wasapi* alcCaptureOpenDevice(const char* name, uint32_t, int32_t, int32_t) {
  return name ? Capture_OpenByName(name) : nullptr;
}

void alcCaptureStart(ALCdevice_capture_wasapi* device) {
  if (device) device->CaptureStart();
}

void alcCaptureStop(ALCdevice_capture_wasapi* device) {
  if (device) device->CaptureStop();
}

int32_t alcCaptureSamples(ALCdevice_capture_wasapi* device, void* destination, int32_t n) {
  return device ? device->CaptureSamples(destination, n) : 0;
}

bool alcCaptureCloseDevice(ALCdevice_capture_wasapi* device) {
  if (device) {
    // Clears the flag first, so packets the thread takes while it is ending go in as silence.
    device->CaptureStop();
    device->CaptureClose();
  }
  return true;
}
