// Sound endpoints over SDL2 audio: the default output and the capture devices. The engine's own
// threads pull and push the samples; SDL's callback only moves them between its buffer and a
// ring kept here, and never calls into the engine. The only code that includes SDL audio.
#pragma once
#include <cstdint>

namespace host {

// The sample layout of an endpoint.
struct AudioFormat {
  int32_t rate = 0;
  int32_t channels = 0;
  int32_t bitsPerSample = 0;
  bool isFloat = false;
};

// --- Output -----------------------------------------------------------------------------------

struct AudioOutput;

// Opens the default output, asking for 48 kHz float stereo, and fills format with what it got.
// Null when the audio system does not start, when its driver plays to nowhere (the dummy
// driver), or when no output opens.
AudioOutput* AudioOutputOpen(AudioFormat* format);
void AudioOutputStart(AudioOutput* output);
void AudioOutputStop(AudioOutput* output);
// Waits until the endpoint has room or the time-out passes.
void AudioOutputWait(AudioOutput* output, int32_t timeoutMilliseconds);
// Ends the current (or next) wait at once: the engine's thread is asked to stop.
void AudioOutputInterrupt(AudioOutput* output);
// Frames the endpoint can take now; -1 when it was lost.
int32_t AudioOutputRoom(AudioOutput* output);
// Storage for up to `frames` frames to fill (at most the room), or null when the endpoint was lost.
void* AudioOutputBuffer(AudioOutput* output, int32_t frames);
// Hands the filled frames to the endpoint; false when it was lost.
bool AudioOutputCommit(AudioOutput* output, int32_t frames);
// What an unplugged device does: every later call reports the endpoint lost (tests use it).
void AudioOutputMarkLost(AudioOutput* output);
void AudioOutputClose(AudioOutput* output);

// --- Capture ----------------------------------------------------------------------------------

// Calls `each` with every capture device's index (the one AudioCaptureOpen takes) and name, in
// order; the name lives only for the call. The count listed.
int32_t AudioCaptureList(void (*each)(int32_t index, const char* name, void* context), void* context);

struct AudioCapture;

// Opens capture device `index` of the last listing, asking for `wanted` (its sample type and
// channels as asked, the rate the device's own when it differs), and fills `got`. Null on failure. The device starts delivering at once.
AudioCapture* AudioCaptureOpen(int32_t index, const AudioFormat& wanted, AudioFormat* got);
// Frames waiting to be read.
int32_t AudioCaptureQueued(AudioCapture* capture);
// Reads up to `frames` frames into destination; the frames read.
int32_t AudioCaptureRead(AudioCapture* capture, void* destination, int32_t frames);
void AudioCaptureClose(AudioCapture* capture);

}  // namespace host
