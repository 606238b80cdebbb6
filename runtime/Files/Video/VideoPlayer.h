// The one video player of the program: it opens a video, follows its session's events through
// the states below, keeps the newest picture as 32-bit pixels for video_draw, and tells scripts
// through kind-70 asynchronous events ("video_start", "video_end"). The session's events and
// pictures arrive on its decode thread; everything else runs on the main thread.
#pragma once
#include <atomic>
#include <cstdint>

namespace host {
struct VideoSession;
struct VideoItem;
}

enum VideoState : int32_t {
  VIDEO_OPENING = 1,
  VIDEO_PLAYING = 2,
  VIDEO_STOPPED = 4,
  VIDEO_PAUSED = 5,
  VIDEO_CLOSE_REQUESTED = 6,
  VIDEO_CLOSING = 7,
  VIDEO_SESSION_CLOSED = 8,
  VIDEO_CLOSED = 9,
};

constexpr int32_t VIDEO_ASYNC_EVENT = 70;

// Receives the session's pictures; owns the frame buffer, which "VIDEOMutex" guards.
struct SampleGrabberCallback {
  uint32_t* frameBuffer = nullptr;  // memory-manager block
  int32_t frameBufferSize = 0;      // bytes
  void OnProcessSample(const host::VideoItem& picture);
};

struct VideoPlayer {
  host::VideoSession* session = nullptr;
  std::atomic<int32_t> state{0};
  uint64_t duration = 0;  // 100-nanosecond units
  std::atomic<bool> looping{false};
  double appliedVolume = -1;
  double requestedVolume = 1;
  std::atomic<uint32_t> height{720};
  std::atomic<uint32_t> width{1280};
  uint32_t stride = 0;
  std::atomic<uint32_t> capabilities{0};
  SampleGrabberCallback* grabber = nullptr;
  std::atomic<int64_t> framesShown{0};

  bool Open(const char* path);
  // The session's event callback (decode thread).
  void Invoke(int32_t type, int32_t status, uint32_t value);
  // Applies the requested volume when the session has a sound device.
  void ApplyVolume();
};

// Null until the first video_open, and again after a failed open.
extern VideoPlayer* g_VideoPlayer;

void Video_Open(const char* path);
// Copies the newest picture into width x height 32-bit pixels; what it does not cover is clear.
bool Video_CopyFrame(void* destination, int32_t width, int32_t height);
// Each frame after the room draw: the pending volume and the closing sequence.
void Video_Tick();
// 0 when a player exists and is not closed, else -1.
int32_t Video_DrawStatus();
uint32_t Video_GetWidth();
uint32_t Video_GetHeight();
// Pictures shown since the player was created (a test's pacing).
int64_t Video_FramesShown();
// The end of the program: closes a running session, joins its thread, frees the player.
void Video_Shutdown();
// The 14 video built-ins, in their registration order.
void Video_RegisterBuiltins();
