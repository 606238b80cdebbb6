// A playback session over one opened input: a decode thread that times the pictures by their
// stamps against the sound device's clock (a steady clock when the input has no sound), hands
// each picture to the sample callback when it is due, plays the sound on the video's own device,
// and reports what happened through the event callback. Both callbacks run on the decode thread.
#pragma once
#include <cstdint>

#include "host/video/HostVideoDecoder.h"

namespace host {

struct VideoSession;

// The session events, numbered as the player's state machine knows them.
enum VideoSessionEvent : int32_t {
  kVideoEventError = 1,
  kVideoEventStarted = 103,  // the first picture shown after a start, seek or restart
  kVideoEventPaused = 104,
  kVideoEventStopped = 105,
  kVideoEventClosed = 106,   // the last event of a session
  kVideoEventCapabilities = 110,
  kVideoEventEnded = 211,    // the end of the input
};
constexpr uint32_t kVideoCanSeek = 2;

struct VideoSessionCallbacks {
  void* user = nullptr;
  // status < 0: a failure; value: the capabilities of a capabilities event.
  void (*event)(void* user, int32_t type, int32_t status, uint32_t value) = nullptr;
  void (*sample)(void* user, const VideoItem& picture) = nullptr;
};

// Opens the input (the protocols it may use, comma-separated); null when it cannot be opened.
// The thread waits for the first start.
VideoSession* VideoSessionOpen(const char* url, const char* protocols,
                               const VideoSessionCallbacks& callbacks, VideoStreams* streams);
// positionUs < 0: go on from where it is; else from that position. False when the session closes.
bool VideoSessionStart(VideoSession* session, int64_t positionUs);
void VideoSessionPause(VideoSession* session);
// Asks the thread to finish; the closed event follows.
void VideoSessionClose(VideoSession* session);
// Stops and joins the thread, closes the input and the device.
void VideoSessionShutdown(VideoSession* session);
// The playback clock in microseconds.
int64_t VideoSessionTimeUs(VideoSession* session);
// False when the input has no sound device to set.
bool VideoSessionSetVolume(VideoSession* session, float volume);
bool VideoSessionGetVolume(VideoSession* session, float* volume);

}  // namespace host
