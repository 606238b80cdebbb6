/*
 * Plays one video at a time by passing work between the main thread and the session's decode
 * thread. Video_Open creates the player and starts a session, whose callbacks then record state
 * changes and convert each picture into the frame buffer; Video_CopyFrame copies that buffer out
 * under the same mutex. Closing takes several steps: an end or error only requests it, Video_Tick
 * asks the session to close, and once the session reports closed a later tick releases it and
 * posts "video_end". The closed player object stays and is used again by the next Video_Open.
 */
#include "runtime/Files/Video/VideoPlayer.h"

#include <cstring>
#include <string>

#include "host/video/HostVideoSession.h"
#include "runtime/Files/IO/AsyncEventList.h"
#include "runtime/Files/Support/DSMap.h"
#include "runtime/Files/Support/DSTables.h"
#include "runtime/Files/Video/VideoConvert.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"
#include "runtime/Platform/Mutex.h"

VideoPlayer* g_VideoPlayer = nullptr;

namespace {

// Both threads may be the first to ask. The initialiser of a local static runs once, with other
// callers waiting, so nobody gets the mutex before Mutex_Init has finished.
Mutex* VideoMutex() {
  static Mutex* mutex = [] {
    static Mutex storage;
    Mutex_Init(&storage, "VIDEOMutex");
    return &storage;
  }();
  return mutex;
}

// Posts {"type": text} as a kind-70 event; the map is made under "DsMutex", posted after it.
void PostVideoEvent(const char* type) {
  int32_t map;
  {
    // "video_start" is posted from the decode thread and "video_end" from the main thread, so the
    // map tables need this lock.
    DsMutexLock lock;
    map = DS_CreateMapFromPairs(1, "type", 0.0, type, nullptr);
  }
  AsyncEvent_PostMap(map, VIDEO_ASYNC_EVENT);
}

// A URL of a network protocol the player may use; any other "scheme://" is refused.
bool IsUrl(const char* path) { return std::strstr(path, "://") != nullptr; }
bool IsWebUrl(const char* path) {
  return std::strncmp(path, "http://", 7) == 0 || std::strncmp(path, "https://", 8) == 0;
}

void FreeFrameBuffer(SampleGrabberCallback* grabber) {
  MutexLock lock(VideoMutex());
  KV_FREE(grabber->frameBuffer);
  grabber->frameBuffer = nullptr;
  // Size and pointer change together under the lock; a size of 0 makes Video_CopyFrame skip the
  // null buffer.
  grabber->frameBufferSize = 0;
}

// Joins the session's thread first (it may still hand over a picture), then frees the session,
// the frame buffer and the callback.
void ReleaseSession(VideoPlayer* player) {
  // Must be called without the video mutex held: the thread being joined may be waiting for it in
  // OnProcessSample, and neither would go on. The session can already be null here, after a failed
  // open or on the second call during Video_Shutdown.
  host::VideoSessionShutdown(player->session);
  player->session = nullptr;
  if (player->grabber != nullptr) {
    FreeFrameBuffer(player->grabber);
    delete player->grabber;
    player->grabber = nullptr;
  }
}

// Everything the player made, and the player.
void ReleasePlayer(VideoPlayer* player) {
  ReleaseSession(player);
  if (g_DebugConsole) g_DebugConsole->Output("Video player being freed\n");
  delete player;
}

// A plain function for the session to call; user is the player that Open stored in the callbacks.
void OnSessionEvent(void* user, int32_t type, int32_t status, uint32_t value) {
  static_cast<VideoPlayer*>(user)->Invoke(type, status, value);
}

void OnSessionSample(void* user, const host::VideoItem& picture) {
  auto* player = static_cast<VideoPlayer*>(user);
  if (player->grabber != nullptr) player->grabber->OnProcessSample(picture);
  player->framesShown.fetch_add(1);
}

}  // namespace

void SampleGrabberCallback::OnProcessSample(const host::VideoItem& picture) {
  // Held through the whole conversion, so Video_CopyFrame cannot copy a half-written picture or a
  // buffer being replaced.
  MutexLock lock(VideoMutex());
  VideoPlayer* player = g_VideoPlayer;
  if (player == nullptr) return;
  // A picture of another size changes the video's size; the buffer follows it.
  player->width = picture.width;
  player->height = picture.height;
  const int64_t bytes = int64_t(picture.width) * picture.height * 4;
  if (bytes != frameBufferSize) {
    KV_FREE(frameBuffer);
    // A picture of no size, or of more than INT32_MAX bytes, leaves no buffer and size 0, as a
    // failed allocation does. The next picture with a size then tries again, since its byte count
    // differs from 0.
    frameBuffer = bytes > 0 && bytes <= INT32_MAX ? static_cast<uint32_t*>(KV_ALLOC(size_t(bytes))) : nullptr;
    frameBufferSize = frameBuffer != nullptr ? int32_t(bytes) : 0;
  }
  if (frameBuffer == nullptr) return;
  Video_ConvertYuy2(picture.data, picture.length, picture.stride, picture.width, picture.height,
                    frameBuffer, frameBufferSize / 4);
}

bool VideoPlayer::Open(const char* path) {
  // Made before the session starts, so the first picture finds it. A reused player needs a new
  // one, because ReleaseSession deleted the last.
  if (grabber == nullptr) grabber = new SampleGrabberCallback();
  // Only files, and http/https for a URL; a local path is opened as a file whatever it holds.
  std::string url;
  const char* protocols = "file";
  if (IsUrl(path)) {
    if (!IsWebUrl(path)) return false;
    url = path;
    protocols = "http,https,tcp,tls";
  } else {
    url = std::string("file:") + path;
  }
  host::VideoSessionCallbacks callbacks;
  callbacks.user = this;
  callbacks.event = OnSessionEvent;
  callbacks.sample = OnSessionSample;
  host::VideoStreams streams;
  session = host::VideoSessionOpen(url.c_str(), protocols, callbacks, &streams);
  if (session == nullptr) return false;
  // Microseconds to 100-nanosecond units: 2 seconds, 2000000, become 20000000.
  duration = uint64_t(streams.durationUs) * 10;
  if (streams.hasPicture && streams.width > 0 && streams.height > 0) {
    width = streams.width;
    height = streams.height;
    // Four bytes per pair of pixels, with an odd width rounded up: width 5 gives 3 pairs, 12
    // bytes.
    stride = ((streams.width + 1) / 2) * 4;
  }
  // Set before the start: the decode thread may report "started" at once, and a later store here
  // would overwrite VIDEO_PLAYING.
  state = VIDEO_OPENING;
  host::VideoSessionStart(session, -1);
  return true;
}

// Only records what happened. The session cannot be released from here, because that joins the
// thread this runs on; Video_Tick does it on the main thread.
void VideoPlayer::Invoke(int32_t type, int32_t status, uint32_t value) {
  // A failed session event (a decode or stream error) closes the player, so it reaches closed
  // and a later video can be opened.
  if (status < 0) {
    state = VIDEO_CLOSE_REQUESTED;
    return;
  }
  switch (type) {
    case host::kVideoEventError:
      state = VIDEO_CLOSE_REQUESTED;
      break;
    case host::kVideoEventStarted:
      state = VIDEO_PLAYING;
      PostVideoEvent("video_start");
      break;
    case host::kVideoEventPaused:
      state = VIDEO_PAUSED;
      break;
    case host::kVideoEventStopped:
      state = VIDEO_STOPPED;
      break;
    case host::kVideoEventClosed:
      state = VIDEO_SESSION_CLOSED;
      break;
    case host::kVideoEventCapabilities:
      capabilities = value;
      break;
    case host::kVideoEventEnded:
      // Looping leaves the state alone, so the closing sequence does not begin.
      if (looping) host::VideoSessionStart(session, 0);
      else state = VIDEO_CLOSE_REQUESTED;
      break;
    default:
      break;
  }
}

void VideoPlayer::ApplyVolume() {
  // On failure appliedVolume keeps its old value, so Video_Tick tries again next frame.
  if (session == nullptr || !host::VideoSessionSetVolume(session, float(requestedVolume))) return;
  appliedVolume = requestedVolume;
}

void Video_Open(const char* path) {
  VideoPlayer* player = g_VideoPlayer;
  if (player == nullptr) {
    player = new VideoPlayer();
    // Published before Open, because OnProcessSample drops pictures while this is null.
    g_VideoPlayer = player;
  } else if (player->state != VIDEO_CLOSED) {
    if (g_DebugConsole)
      g_DebugConsole->Output("Please close video player before attempting to play a new one\n");
    return;
  }
  // A value unlike the requested 1, so the first tick applies the volume to the new session.
  player->appliedVolume = -1;
  player->requestedVolume = 1;
  if (path != nullptr && *path != '\0' && player->Open(path)) return;
  {
    // The lock ends before ReleasePlayer, which joins the session's thread and takes this mutex
    // itself.
    MutexLock lock(VideoMutex());
    g_VideoPlayer = nullptr;
  }
  ReleasePlayer(player);
}

bool Video_CopyFrame(void* destination, int32_t width, int32_t height) {
  VideoPlayer* player = g_VideoPlayer;
  if (player == nullptr || player->grabber == nullptr) return false;
  MutexLock lock(VideoMutex());
  const SampleGrabberCallback* grabber = player->grabber;
  const int64_t wanted = int64_t(width) * height * 4;
  // With 40000 bytes wanted and 30000 held, 30000 are copied and 10000 cleared. The copy is one
  // run of bytes, so rows line up only when width is the picture's width.
  const int64_t bytes = wanted < grabber->frameBufferSize ? wanted : grabber->frameBufferSize;
  if (bytes > 0) std::memcpy(destination, grabber->frameBuffer, size_t(bytes));
  // Before the first picture (or past a smaller one) the destination shows clear pixels, never
  // what its memory held.
  if (wanted > bytes) std::memset(static_cast<uint8_t*>(destination) + bytes, 0, size_t(wanted - bytes));
  return true;
}

void Video_Tick() {
  VideoPlayer* player = g_VideoPlayer;
  if (player == nullptr) return;
  if (player->requestedVolume != player->appliedVolume) player->ApplyVolume();
  if (player->state == VIDEO_CLOSE_REQUESTED && player->session != nullptr) {
    // Set before the close call, so that it cannot overwrite the VIDEO_SESSION_CLOSED that the
    // decode thread may store straight away. It also keeps the next tick from closing twice.
    player->state = VIDEO_CLOSING;
    host::VideoSessionClose(player->session);
  }
  if (player->state == VIDEO_SESSION_CLOSED) {
    player->state = VIDEO_CLOSED;
    ReleaseSession(player);
    PostVideoEvent("video_end");
  }
}

int32_t Video_DrawStatus() {
  const VideoPlayer* player = g_VideoPlayer;
  return player != nullptr && player->state != VIDEO_CLOSED ? 0 : -1;
}

// With a player but no size from the stream yet, this is the default 1280 (720 for the height).
// After closing, the last size remains.
uint32_t Video_GetWidth() { return g_VideoPlayer != nullptr ? g_VideoPlayer->width.load() : 0; }
uint32_t Video_GetHeight() { return g_VideoPlayer != nullptr ? g_VideoPlayer->height.load() : 0; }
int64_t Video_FramesShown() { return g_VideoPlayer != nullptr ? g_VideoPlayer->framesShown.load() : 0; }

void Video_Shutdown() {
  VideoPlayer* player = g_VideoPlayer;
  if (player == nullptr) return;
  // Joins the decode thread before the pointer is cleared. No "video_end" is posted on this path.
  ReleaseSession(player);
  {
    MutexLock lock(VideoMutex());
    g_VideoPlayer = nullptr;
  }
  ReleasePlayer(player);
}
