// Capture devices and recorders.
#include "runtime/Files/Sound/Audio_Recording.h"

#include <cstring>

#include "runtime/Files/Buffer/BufferTypes.h"
#include "runtime/Files/Buffer/Buffer_Manager.h"
#include "runtime/Files/Buffer/IBuffer.h"
#include "runtime/Files/IO/AsyncEventList.h"
#include "runtime/Files/Runner/DataFileImage.h"
#include "runtime/Files/Sound/AudioDebug.h"
#include "runtime/Files/Sound/Audio_Main.h"
#include "runtime/Files/Sound/KVOpenAL/ALCapture.h"
#include "runtime/Files/Sound/KVOpenAL/ALTypes.h"
#include "runtime/Files/Support/DSEntryPoints.h"
#include "runtime/Files/Support/DSTables.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/cArray.h"

namespace {

// Starting a recording opens a capture device and puts a recorder into the first free slot of
// g_Recorders; the slot's index is the id handed back. Each tick turns a recorder's waiting
// samples into a buffer, a ds map and an async event. Device numbers index g_RecordingDevices,
// which Audio_GetRecorderCount fills, so that call must come before a device can be described or
// started. Recorders keep their device's name rather than its number, so a refresh of the list
// does not disturb them. Stopping empties the slot and leaves the other ids as they were.
constexpr int32_t kRate = 16000;
// Room for 32000 / 16000 = 2 seconds of sound, so a frame may run well past the tick's 0.1 s
// threshold before the device's store is full.
constexpr int32_t kCaptureSamples = 32000;

// Owns its copy of the name and so does not depend on the string list the AL layer returned.
struct SRecordingDevice {
  ~SRecordingDevice() { KV_FREE(name); }
  char* name = nullptr;
};

// The destructor frees the name but not the device: CloseRecorder has to stop, close and delete
// that before the record goes.
struct SRecordingInfo {
  ~SRecordingInfo() { KV_FREE(deviceName); }
  int32_t sampleRate = 0;
  int32_t format = 0;
  char* deviceName = nullptr;
  bool recording = false;
  ALCdevice_capture_wasapi* device = nullptr;
};

// Both lists own their elements. g_Recorders may hold null slots, because an index in use as an id
// must not move.
cOwningArrayDelete<SRecordingDevice*> g_RecordingDevices;
cOwningArrayDelete<SRecordingInfo*> g_Recorders;

// The caller must have checked the device number, since the list is indexed without a test.
// Matching is by name, so devices that share a name also share one recorder.
SRecordingInfo* FindRecorderForDevice(int32_t device) {
  const char* name = g_RecordingDevices[device]->name;
  for (int64_t i = 0; i < g_Recorders.Length(); ++i) {
    SRecordingInfo* r = g_Recorders[i];
    if (r && r->deviceName && std::strcmp(r->deviceName, name) == 0) return r;
  }
  return nullptr;
}

// Reuses the first hole before growing: with slots {a, null, c} the result is 1, with {a, b} the
// list grows and the result is 2.
int64_t FreeRecorderEntry() {
  for (int64_t i = 0; i < g_Recorders.Length(); ++i) {
    if (g_Recorders[i] == nullptr) return i;
  }
  g_Recorders.Resize(g_Recorders.Length() + 1);
  return g_Recorders.Length() - 1;
}

// The device is stopped and closed while its object still exists, then deleted. Releasing the
// element leaves a null slot that FreeRecorderEntry can hand out again.
void CloseRecorder(int64_t index) {
  SRecordingInfo* r = g_Recorders[index];
  alcCaptureStop(r->device);
  alcCaptureCloseDevice(r->device);
  delete r->device;
  r->device = nullptr;
  g_Recorders.ReleaseElement(index);
}

// Moves every waiting sample of the recorder into a new fast buffer and posts it.
void PostWaitingSamples(int64_t index, SRecordingInfo* r) {
  int32_t waiting = 0;
  alcGetIntegerv(r->device, ALC_CAPTURE_SAMPLES, 1, &waiting);
  // Smaller amounts stay in the device for a later tick: at 16000 per second 1600 samples are
  // exactly 0.1 s and still wait, 1601 are posted.
  if (waiting <= 0 || double(waiting) / r->sampleRate <= 0.1) return;
  // Two bytes for each 16-bit mono sample, so 1601 samples need 3202 bytes.
  const int32_t bufferIndex = Buffer_Create(waiting * 2, buffer_fast, 1);
  IBuffer* buffer = Buffer_Get(bufferIndex);
  // Nothing has been taken from the device yet, so the samples are still there for the next tick.
  if (buffer == nullptr) return;
  const int32_t bytes = alcCaptureSamples(r->device, buffer->Data(), waiting);
  buffer->RaiseUsedSize(bytes);
  const int32_t map = DS_MapCreateIndex(0);
  DS_MapAddReal(map, "buffer_id", bufferIndex);
  DS_MapAddReal(map, "channel_index", double(index));
  DS_MapAddReal(map, "data_len", bytes);
  // The map and the buffer index go out with the event; neither is freed here.
  AsyncEvent_PostMapBuffer(map, bufferIndex, AUDIO_RECORDING_EVENT);
}

}  // namespace

int32_t Audio_GetRecorderCount() {
  g_RecordingDevices.DeleteAll();
  const char* names = alcGetString(nullptr, ALC_CAPTURE_DEVICE_SPECIFIER);
  // The names lie end to end, each with its own terminator, and an empty name ends the list:
  // "A\0B\0\0" gives two devices. A null list gives none.
  for (const char* n = names; n && *n; n += std::strlen(n) + 1) {
    auto* device = new SRecordingDevice();
    device->name = Wad_CopyText(n);
    g_RecordingDevices.Resize(g_RecordingDevices.Length() + 1);
    g_RecordingDevices[g_RecordingDevices.Length() - 1] = device;
  }
  return int32_t(g_RecordingDevices.Length());
}

int32_t Audio_GetRecorderInfo(int32_t device) {
  const int64_t count = g_RecordingDevices.Length();
  // With two devices, number 3 fails here and number 2 fails in the next test, which also keeps
  // the index below inside the list.
  if (device < 0 || device > count) {
    AUDIO_DEBUG("audio_get_recorder_info: device %d not available\n", device);
    return -1;
  }
  if (device == count || g_RecordingDevices[device] == nullptr) {
    AUDIO_DEBUG("audio_get_recorder_info: device %d no longer attached\n", device);
    return -1;
  }
  const int32_t map = DS_MapCreateIndex(0);
  DS_MapAddString(map, "name", g_RecordingDevices[device]->name);
  DS_MapAddReal(map, "index", device);
  DS_MapAddReal(map, "data_format", buffer_s16);
  DS_MapAddReal(map, "sample_rate", kRate);
  DS_MapAddReal(map, "channels", 0);
  return map;
}

int32_t Audio_StartRecording(int32_t device) {
  const int64_t count = g_RecordingDevices.Length();
  if (device < 0 || device > count) {
    AUDIO_DEBUG("audio_start_recording: device %d out of range\n", device);
    return -1;
  }
  if (device == count || g_RecordingDevices[device] == nullptr) {
    AUDIO_DEBUG("audio_start_recording: device %d not available\n", device);
    return -1;
  }
  SRecordingInfo* r = FindRecorderForDevice(device);
  if (r == nullptr) {
    const char* name = g_RecordingDevices[device]->name;
    const int64_t entry = FreeRecorderEntry();
    r = new SRecordingInfo();
    // The record is in its slot before the device is opened, so the failure path can free both
    // with ReleaseElement.
    g_Recorders[entry] = r;
    r->device = alcCaptureOpenDevice(name, kRate, AL_FORMAT_MONO16, kCaptureSamples);
    Audio_CheckALError("alcCaptureOpenDevice");
    if (r->device == nullptr) {
      g_Recorders.ReleaseElement(entry);
      AUDIO_DEBUG("audio_start_recording : Unable to open recording device '%s'\n", name);
      return -1;
    }
    r->sampleRate = kRate;
    r->format = AL_FORMAT_MONO16;
    r->deviceName = Wad_CopyText(name);
  } else if (r->recording) {
    AUDIO_DEBUG("audio_start_recording: device %d already recording\n", device);
    return -1;
  }
  alcCaptureStart(r->device);
  Audio_CheckALError("alcCaptureStart");
  r->recording = true;
  // FindRecorderForDevice returns a pointer without its index, so the id is looked up here for new
  // and existing recorders alike.
  for (int64_t i = 0; i < g_Recorders.Length(); ++i) {
    if (g_Recorders[i] == r) return int32_t(i);
  }
  AUDIO_DEBUG("audio_start_recording: error finding recording device\n");
  return -1;
}

int32_t Audio_StopRecording(int32_t recorder) {
  if (recorder >= 0 && recorder < g_Recorders.Length() && g_Recorders[recorder] &&
      g_Recorders[recorder]->recording) {
    CloseRecorder(recorder);
    return 0;
  }
  AUDIO_DEBUG("audio_stop_recording : recorder %d is not currently recording\n", recorder);
  return -1;
}

void Audio_StopAllRecorders() {
  for (int64_t i = 0; i < g_Recorders.Length(); ++i) {
    if (g_Recorders[i]) CloseRecorder(i);
  }
  // Emptying the lists starts recorder ids again from 0 and makes device numbers invalid until the
  // next Audio_GetRecorderCount.
  g_Recorders.DeleteAll();
  g_RecordingDevices.DeleteAll();
}

void Audio_TickRecorders() {
  for (int64_t i = 0; i < g_Recorders.Length(); ++i) {
    SRecordingInfo* r = g_Recorders[i];
    if (r && r->recording && r->device) PostWaitingSamples(i, r);
  }
}
