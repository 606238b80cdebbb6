// A streaming worker: the channels of every fourth voice slot, serviced every 16 ms on the thread
// "OggThread", or by the main thread once a worker's thread could not be started (main-thread
// polling, then on for the rest of the process). The main thread only posts commands into the
// channels under the worker's lock; each pass takes every command exactly once.
#pragma once
#include <cstdint>

#include "runtime/Files/Sound/Audio_OggChannel.h"
#include "runtime/Platform/Thread.h"

// Turned on the first time a worker's thread cannot be started.
extern bool g_OggMainThreadPolling;
// How workers and sync groups start their threads (a test may make it fail).
extern bool (*g_OggThreadStart)(ThreadRecord* record, ThreadEntryFunction entry, void* argument,
                                const char* name, int priority);
// The starter for a clock of frames (a replay, a test's fixed clock): it starts nothing, and the
// workers, seeing it, go to main-thread polling without asking (so without an error line).
bool OggThread_MainThreadServes(ThreadRecord* record, ThreadEntryFunction entry, void* argument,
                                const char* name, int priority);

struct SOggThread : SOggErrorSink {
  SOggThread();
  ~SOggThread();
  SOggThread(const SOggThread&) = delete;
  SOggThread& operator=(const SOggThread&) = delete;

  // Worker t of T with n channels, serving slots t, t + T, ...; false when the last slot has no
  // source. True also when the thread did not start (the main thread then polls).
  bool Start(int32_t t, int32_t T, int32_t n);
  // The four commands (main thread; each under the lock).
  void QueuePlay(int32_t channel, cAudio_Sound* sound, CNoise* voice);
  void SetStartPaused(int32_t channel, bool paused);
  void QueueSeek(int32_t channel, float seconds);
  void QueueStop(int32_t channel);
  // Prints the messages; under main-thread polling runs a pass when 16 ms have passed.
  void Poll();
  // Ends the thread and frees the channels.
  void Stop();
  // One pass over the channels; true when the worker is to end.
  bool Service();
  bool Running() const { return thread.running.load(std::memory_order_acquire); }
  // Reads a channel's active flag under the lock.
  bool ChannelActive(int32_t channel);

  int64_t lastServiceTime = 0;
  bool quit = false;
  bool started = false;
  SOggChannel* channels = nullptr;
  int32_t channelCount = 0;
  int32_t index = -1;
  uint8_t* commands = nullptr;  // the commands taken in the current pass
  Mutex mutex;                  // "OggMutex"
  ThreadRecord thread;

 private:
  void ServiceChannel(SOggChannel& c, uint8_t command, int32_t state);
  void Seek(SOggChannel& c);
  void Refill(SOggChannel& c);
  void Free();
};
