/*
 * Plays one input on a decode thread that callers steer through flags. Start, pause and close only
 * set a flag under `lock` and wake the thread; Run takes the flags, has Begin or Halt change the
 * playing state, and otherwise pulls one item at a time and offers it to Deliver until it is
 * taken. ClockUs gives the time that pictures wait for, from the frames the sound device played or
 * from a steady clock.
 */
#include "host/video/HostVideoSession.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "host/HostThread.h"
#include "host/video/HostVideoSound.h"

namespace host {

namespace {

using Clock = std::chrono::steady_clock;
constexpr int64_t kSoundRate = 48000;
// A picture this much before the asked position still counts as the one at the position.
constexpr int64_t kSeekToleranceUs = 20000;

}  // namespace

struct VideoSession {
  VideoDecoder* decoder = nullptr;
  VideoStreams streams;
  VideoSound* sound = nullptr;
  VideoSessionCallbacks callbacks;
  std::thread thread;

  // Commands, under `lock`.
  std::mutex lock;
  std::condition_variable wake;
  bool startPending = false;
  int64_t startAt = -1;
  bool pausePending = false;
  bool closePending = false;

  // The clock, under `clockLock`: the position at the last start, seek or pause, and (without a
  // sound device) the moment it started to run.
  std::mutex clockLock;
  int64_t baseUs = 0;
  bool clockRunning = false;
  Clock::time_point runningSince;

  // The decode thread's own.
  bool running = false;
  bool announce = false;
  int64_t skipUntilUs = -1;
  bool holding = false;  // `item` still waits to be shown or queued
  VideoItem item;
  int32_t framesQueued = 0;
};

namespace {

bool CommandWaiting(const VideoSession* s) { return s->startPending || s->pausePending || s->closePending; }

// Takes `clockLock` itself, so no caller may hold it. With a sound device, a base of 2000000 and
// 24000 frames played give 2500000.
int64_t ClockUs(VideoSession* s) {
  std::lock_guard<std::mutex> guard(s->clockLock);
  if (s->sound != nullptr) return s->baseUs + VideoSoundPlayedFrames(s->sound) * 1000000 / kSoundRate;
  if (!s->clockRunning) return s->baseUs;
  return s->baseUs +
         std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - s->runningSince).count();
}

void Post(VideoSession* s, int32_t type, int32_t status = 0, uint32_t value = 0) {
  if (s->callbacks.event != nullptr) s->callbacks.event(s->callbacks.user, type, status, value);
}

// A negative position resumes without a seek. A failed seek reports the error and leaves the
// running state, the clock and the held item as they were.
void Begin(VideoSession* s, int64_t positionUs) {
  if (positionUs >= 0) {
    if (!VideoDecoderSeek(s->decoder, positionUs)) {
      Post(s, kVideoEventError, -1);
      return;
    }
    s->holding = false;
    // A seek to 1000000 sets 980000: a picture stamped 985000 is kept, one stamped 950000 is
    // dropped in Run.
    s->skipUntilUs = positionUs - kSeekToleranceUs;
    // With a device, the new base and the zeroed count change under one lock, so ClockUs cannot
    // pair the new base with the old count.
    std::lock_guard<std::mutex> guard(s->clockLock);
    s->baseUs = positionUs;
    if (s->sound != nullptr) VideoSoundFlush(s->sound);
  }
  {
    std::lock_guard<std::mutex> guard(s->clockLock);
    if (s->sound == nullptr && !s->clockRunning) s->runningSince = Clock::now();
    s->clockRunning = true;
  }
  if (s->sound != nullptr) VideoSoundPause(s->sound, false);
  s->running = true;
  s->announce = true;
}

void Halt(VideoSession* s) {
  s->running = false;
  if (s->sound != nullptr) VideoSoundPause(s->sound, true);
  // Read before locking, because ClockUs takes the same mutex.
  const int64_t now = ClockUs(s);
  std::lock_guard<std::mutex> guard(s->clockLock);
  // A device keeps its played count over a pause; moving the base as well would count it twice,
  // turning base 1 s plus 2 s played into 5 s.
  if (s->sound == nullptr) s->baseUs = now;
  s->clockRunning = false;
}

void Announce(VideoSession* s) {
  if (!s->announce) return;
  s->announce = false;
  Post(s, kVideoEventStarted);
}

// Waits up to `us` or until a command arrives.
void Wait(VideoSession* s, int64_t us) {
  std::unique_lock<std::mutex> l(s->lock);
  s->wake.wait_for(l, std::chrono::microseconds(us), [s] { return CommandWaiting(s); });
}

// Shows or queues the held item; false while it still waits.
bool Deliver(VideoSession* s) {
  if (s->item.kind == VideoItemKind::Picture) {
    const int64_t due = s->item.ptsUs - ClockUs(s);
    if (due > 0) {
      // Short waits let the clock be read again: a picture 35 ms ahead waits about 10, 10, 10 and
      // 5 ms. A late picture is shown at once, not dropped.
      Wait(s, due < 10000 ? due : 10000);
      return false;
    }
    if (s->callbacks.sample != nullptr) s->callbacks.sample(s->callbacks.user, s->item);
    Announce(s);
    return true;
  }
  if (s->sound == nullptr) return true;
  const auto* samples = reinterpret_cast<const float*>(s->item.data);
  // An item can need several rounds: if 600 of 1024 frames fit, the next call starts at float 1200
  // with 424 frames left.
  s->framesQueued += VideoSoundQueue(s->sound, samples + 2 * s->framesQueued, s->item.frames - s->framesQueued);
  if (!s->streams.hasPicture) Announce(s);
  if (s->framesQueued < s->item.frames) {
    Wait(s, 5000);
    return false;
  }
  return true;
}

void Run(VideoSession* s) {
  NameCurrentThread("Video decoder");
  Post(s, kVideoEventCapabilities, 0, s->streams.seekable ? kVideoCanSeek : 0);
  for (;;) {
    {
      std::unique_lock<std::mutex> l(s->lock);
      if (!s->running) s->wake.wait(l, [s] { return CommandWaiting(s); });
      // Close is looked at first, so it wins over a start or pause that is also pending.
      if (s->closePending) break;
      if (s->startPending) {
        s->startPending = false;
        const int64_t at = s->startAt;
        // Begin may seek and call back, and a callback that asks for a start or pause needs this
        // mutex.
        l.unlock();
        Begin(s, at);
        continue;
      }
      if (s->pausePending) {
        s->pausePending = false;
        l.unlock();
        Halt(s);
        Post(s, kVideoEventPaused);
        continue;
      }
    }
    if (!s->holding) {
      const VideoItemKind kind = VideoDecoderNext(s->decoder, &s->item);
      if (kind == VideoItemKind::End || kind == VideoItemKind::Error) {
        Halt(s);
        if (kind == VideoItemKind::End) Post(s, kVideoEventEnded);
        else Post(s, kVideoEventError, -1);
        continue;
      }
      if (s->item.ptsUs < s->skipUntilUs) continue;
      s->skipUntilUs = -1;
      s->holding = true;
      s->framesQueued = 0;
    }
    if (Deliver(s)) s->holding = false;
  }
  Halt(s);
  Post(s, kVideoEventClosed);
}

}  // namespace

VideoSession* VideoSessionOpen(const char* url, const char* protocols,
                               const VideoSessionCallbacks& callbacks, VideoStreams* streams) {
  VideoDecoder* decoder = VideoDecoderOpen(url, protocols, streams);
  if (decoder == nullptr) return nullptr;
  auto* s = new VideoSession();
  s->decoder = decoder;
  s->streams = *streams;
  s->callbacks = callbacks;
  if (streams->hasSound) {
    s->sound = VideoSoundOpen();
    // VideoSoundOpen leaves the device running, and its silent frames would move the clock before
    // the first start.
    if (s->sound != nullptr) VideoSoundPause(s->sound, true);
  }
  s->thread = std::thread(Run, s);
  return s;
}

bool VideoSessionStart(VideoSession* s, int64_t positionUs) {
  std::lock_guard<std::mutex> l(s->lock);
  if (s->closePending) return false;
  s->startPending = true;
  s->startAt = positionUs;
  // The last request decides: a start cancels a pending pause, while a pause asked for after a
  // start is run after it.
  s->pausePending = false;
  s->wake.notify_all();
  return true;
}

void VideoSessionPause(VideoSession* s) {
  std::lock_guard<std::mutex> l(s->lock);
  s->pausePending = true;
  s->wake.notify_all();
}

void VideoSessionClose(VideoSession* s) {
  std::lock_guard<std::mutex> l(s->lock);
  s->closePending = true;
  s->wake.notify_all();
}

void VideoSessionShutdown(VideoSession* s) {
  if (s == nullptr) return;
  VideoSessionClose(s);
  // Run uses the device and the decoder until it returns, so they are closed after the join. Both
  // callbacks run on that thread, so calling this from one would make the thread join itself.
  if (s->thread.joinable()) s->thread.join();
  VideoSoundClose(s->sound);
  VideoDecoderClose(s->decoder);
  delete s;
}

int64_t VideoSessionTimeUs(VideoSession* s) { return ClockUs(s); }

bool VideoSessionSetVolume(VideoSession* s, float volume) {
  if (s->sound == nullptr) return false;
  VideoSoundSetVolume(s->sound, volume);
  return true;
}

bool VideoSessionGetVolume(VideoSession* s, float* volume) {
  if (s->sound == nullptr) return false;
  *volume = VideoSoundGetVolume(s->sound);
  return true;
}

}  // namespace host
