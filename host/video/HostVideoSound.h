// The video's own sound output: an SDL audio device of its own (48 kHz float stereo), not the
// engine's mixer. The device's callback applies the volume and counts the frames it played, which
// is the clock the pictures are timed by.
#pragma once
#include <cstdint>

namespace host {

struct VideoSound;

// Null when no device can be opened (the pictures then follow a steady clock).
VideoSound* VideoSoundOpen();
void VideoSoundClose(VideoSound* sound);
// Queues what fits of `frames` stereo frames; answers how many were taken.
int32_t VideoSoundQueue(VideoSound* sound, const float* samples, int32_t frames);
// Drops what is queued and starts the played count again from 0.
void VideoSoundFlush(VideoSound* sound);
void VideoSoundPause(VideoSound* sound, bool paused);
void VideoSoundSetVolume(VideoSound* sound, float volume);
float VideoSoundGetVolume(VideoSound* sound);
// Frames the device played (silence included) since the last flush.
int64_t VideoSoundPlayedFrames(VideoSound* sound);

}  // namespace host
