/*
 * Plays the mix through the host's audio endpoint. Open takes over the endpoint's format, or sets
 * an AL error that makes alcOpenDevice fall back to the null device. The playback thread waits for
 * room, has the mixer fill exactly that much and commits it, until the quit flag is set. If the
 * endpoint fails while playing, the same thread goes on with the clock-paced mixing inherited from
 * the null device, so sources keep advancing.
 */
#include "runtime/Files/Sound/KVOpenAL/ALDeviceHost.h"

#include "host/audio/HostAudio.h"
#include "runtime/Files/Sound/KVOpenAL/AL.h"
#include "runtime/Files/Sound/KVOpenAL/Mixer.h"
#include "runtime/Platform/Console.h"

namespace {

// How long the thread waits for room before it looks at its quit flag again.
constexpr int32_t kRoomWaitMilliseconds = 2000;

bool StopRequested(ThreadRecord* record) {
  MutexLock lock(&record->stopLock);
  return record->stop;
}

}  // namespace

// Picks a row by sample type and an entry by channel count: 16-bit with 6 channels gives
// AL_FORMAT_51CHN16. A count without an entry, such as 3, yields the mono format, and Open then
// refuses it because 1 channel does not match 3.
int32_t ALC_FormatFromMix(bool isFloat, int32_t bits, int32_t channels) {
  struct Row {
    int32_t mono, stereo, quad, ch51, ch61, ch71;
  };
  static constexpr Row kFloat = {AL_FORMAT_MONO_FLOAT32, AL_FORMAT_STEREO_FLOAT32, AL_FORMAT_QUAD32,
                                 AL_FORMAT_51CHN32,      AL_FORMAT_61CHN32,        AL_FORMAT_71CHN32};
  static constexpr Row k16 = {AL_FORMAT_MONO16,  AL_FORMAT_STEREO16, AL_FORMAT_QUAD16,
                              AL_FORMAT_51CHN16, AL_FORMAT_61CHN16,  AL_FORMAT_71CHN16};
  static constexpr Row k8 = {AL_FORMAT_MONO8,  AL_FORMAT_STEREO8, AL_FORMAT_QUAD8,
                             AL_FORMAT_51CHN8, AL_FORMAT_61CHN8,  AL_FORMAT_71CHN8};
  const Row* row = isFloat ? &kFloat : (bits == 16 ? &k16 : (bits == 8 ? &k8 : nullptr));
  if (!row) return AL_FORMAT_STEREO_FLOAT32;
  switch (channels) {
    case 2: return row->stereo;
    case 4: return row->quad;
    case 6: return row->ch51;
    case 7: return row->ch61;
    case 8: return row->ch71;
    default: return row->mono;
  }
}

ALCdevice_wasapi::~ALCdevice_wasapi() {
  // Play uses the endpoint, so the thread must have ended before the endpoint is closed.
  Thread_Join(&thread);
  host::AudioOutputClose(endpoint_);
}

void ALCdevice_wasapi::Open(const char*) {
  host::AudioFormat mix;
  endpoint_ = host::AudioOutputOpen(&mix);
  if (!endpoint_) {
    AL_SetError(AL_INVALID_VALUE);
    return;
  }
  const int32_t deviceFormat = ALC_FormatFromMix(mix.isFloat, mix.bitsPerSample, mix.channels);
  // A layout the table maps elsewhere would be driven wrongly: the null device stands in.
  if (Format_Channels(deviceFormat) != mix.channels ||
      Format_BytesPerSample(deviceFormat) * 8 != mix.bitsPerSample) {
    host::AudioOutputClose(endpoint_);
    // Start, Stop and StartThread all test this pointer, so clearing it turns them into no-ops.
    endpoint_ = nullptr;
    AL_SetError(AL_INVALID_VALUE);
    return;
  }
  format = deviceFormat;
  sampleRate = mix.rate;
  pannedSlotCount = mix.channels;
}

void ALCdevice_wasapi::Start() {
  if (endpoint_) host::AudioOutputStart(endpoint_);
}

void ALCdevice_wasapi::Stop() {
  if (endpoint_) host::AudioOutputStop(endpoint_);
}

void ALCdevice_wasapi::StartThread() {
  if (endpoint_) Thread_Start(&thread, ThreadMain, this, "ALCdevice_wasapi playback", 2);
}

void ALCdevice_wasapi::StopThread() {
  ALCdevice_struct::StopThread();
  // Comes after the flag is set, so that a wait ended by it finds the stop request instead of
  // going round once more.
  if (endpoint_) host::AudioOutputInterrupt(endpoint_);
}

// Returns true when asked to stop and false when the endpoint fails; ThreadMain needs the
// difference to decide whether to mix on.
bool ALCdevice_wasapi::Play() {
  while (!StopRequested(&thread)) {
    host::AudioOutputWait(endpoint_, kRoomWaitMilliseconds);
    const int32_t room = host::AudioOutputRoom(endpoint_);
    if (room < 0) return false;
    // A wait can end without room, for instance at its time limit; going round again rechecks the
    // quit flag.
    if (room == 0) continue;
    void* out = host::AudioOutputBuffer(endpoint_, room);
    if (!out) return false;
    Mixer_Render(this, out, room, 1);
    // Sources advance by the frames just rendered, which vary from turn to turn, not by
    // updateSize.
    Mixer_AdvanceSources(this, room);
    if (!host::AudioOutputCommit(endpoint_, room)) return false;
  }
  return true;
}

int ALCdevice_wasapi::ThreadMain(ThreadRecord* record) {
  auto* device = static_cast<ALCdevice_wasapi*>(record->argument);
  if (device->Play()) return 0;
  if (g_DebugConsole) {
    g_DebugConsole->Output("Audio output device failed while playing.  Mixing on without output.\n");
  }
  // Allocates the block and starts the clock only now, since a working endpoint needs neither. It
  // returns once the quit flag is set, so closing works as before.
  device->RunPaced();
  return 0;
}

// Touches no hardware: a missing endpoint shows only later, as the error that Open sets.
ALCdevice_struct* ALC_MakeHostOutputDevice() { return new ALCdevice_wasapi(); }
