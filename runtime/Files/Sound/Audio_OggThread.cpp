/*
 * Streams decoded audio into the AL sources of a set of voice slots, shared between the main
 * thread and a worker. The Queue calls write a command, a sound and a voice into a channel under
 * the mutex; Service copies them out under the same mutex and then works from the copies. The
 * answer travels back through the channel's active flag, cleared once nothing more will play.
 * Service loops on the worker's thread, or is called from Poll when that thread is not running.
 * Start must precede the Queue calls because it creates the channels and the mutex, and Stop ends
 * the passes before freeing both.
 */
#include "runtime/Files/Sound/Audio_OggThread.h"

#include <cmath>

#include "runtime/Files/Sound/Audio_Main.h"
#include "runtime/Files/Sound/KVOpenAL/AL.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"

bool g_OggMainThreadPolling = false;
// Besides being called, this pointer serves as a marker: Start compares it with
// OggThread_MainThreadServes to choose polling without trying to create a thread.
bool (*g_OggThreadStart)(ThreadRecord*, ThreadEntryFunction, void*, const char*, int) = Thread_Start;

bool OggThread_MainThreadServes(ThreadRecord*, ThreadEntryFunction, void*, const char*, int) { return false; }

namespace {

constexpr int32_t kPeriodMs = 16;
// Only the first byte of each 16-byte entry is used, to hold the command byte taken for that
// channel.
constexpr size_t kCommandEntryBytes = 16;

int32_t SourceState(uint32_t source) {
  int32_t state = 0;
  alGetSourcei(source, AL_SOURCE_STATE, &state);
  return state;
}

int OggThread(ThreadRecord* record) {
  auto* worker = static_cast<SOggThread*>(record->argument);
  int64_t t0 = g_AudioClock();
  while (!worker->Service()) {
    // The clock counts microseconds. A pass of 5200 us leaves 16 - 5 = 11 ms to sleep, while one
    // of 20 ms gives -4 and the next pass follows at once. Since t0 is read afresh after the
    // sleep, lost time is not caught up.
    const int64_t wait = kPeriodMs - (g_AudioClock() - t0) / 1000;
    if (wait > 0) Thread_Sleep(int32_t(wait));
    t0 = g_AudioClock();
  }
  return 0;
}

}  // namespace

SOggThread::SOggThread() {
  // The stop lock lives as long as the object, while the worker's mutex is created by Start and
  // destroyed by Free, so a stopped worker can be started again.
  Mutex_Init(&thread.stopLock, "TermMutex");
  lock = &mutex;
}

SOggThread::~SOggThread() {
  Stop();
  Mutex_Destroy(&thread.stopLock);
}

bool SOggThread::Start(int32_t t, int32_t T, int32_t n) {
  // The last slot is checked before anything is allocated, so a false return leaves nothing to
  // free. With t = 1, T = 4 and n = 8 it is 1 + 4 x 7 = 29, which needs at least 30 sources.
  if (n <= 0 || t + T * (n - 1) >= g_AudioSourceCount) return false;
  channelCount = n;
  channels = new SOggChannel[size_t(n)];
  hasErrorText = false;
  errorText[0] = 0;
  quit = false;
  index = t;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t slot = t + i * T;
    channels[i].Init(int32_t(g_AudioSources[slot]));
    channels[i].slot = slot;
  }
  commands = static_cast<uint8_t*>(KV_ALLOC_CLEAR(kCommandEntryBytes * size_t(n)));
  // The mutex and the channels must be ready before the thread starts, because its first pass uses
  // them straight away.
  Mutex_Init(&mutex, "OggMutex");
  if (g_OggThreadStart == OggThread_MainThreadServes) {
    g_OggMainThreadPolling = true;
  } else if (!g_OggThreadStart(&thread, OggThread, this, "OggThread", 2)) {
    if (g_DebugConsole) {
      g_DebugConsole->Output("Error %d creating ogg thread, swapping to main thread polling\n", thread.lastError);
    }
    g_OggMainThreadPolling = true;
  }
  // Set even when no thread runs, since Stop does nothing without it and the channels would then
  // never be closed or freed.
  started = true;
  return true;
}

bool SOggThread::ChannelActive(int32_t i) {
  MutexLock held(&mutex);
  return channels[i].active;
}

// --- Commands (main thread) -------------------------------------------------------------------------

void SOggThread::QueuePlay(int32_t i, cAudio_Sound* sound, CNoise* voice) {
  MutexLock held(&mutex);
  SOggChannel& c = channels[i];
  const float offset = voice->GetStartOffset();
  // The assignment replaces whatever command was still waiting, so the latest play wins over an
  // earlier stop or play. An offset of 0 or less leaves the seek bit out, and the sound then
  // starts from its beginning.
  c.pendingCommand = uint8_t(OGG_CMD_PLAY | (offset > 0.0f ? OGG_CMD_SEEK : 0) | (voice->loop ? OGG_CMD_LOOP : 0));
  c.listenerMask = voice->GetListenerMask();
  c.requestedPosition = offset;
  c.pendingSound = sound;
  c.pendingVoice = voice;
  // Set here rather than by the worker, so that ChannelActive already reports the channel as taken
  // before the next pass opens the sound.
  c.active = true;
  c.buffersConsumed = 0;
  alBufferLabel(c.buffers[0], sound->fileName);
  alBufferLabel(c.buffers[1], sound->fileName);
}

void SOggThread::SetStartPaused(int32_t i, bool paused) {
  MutexLock held(&mutex);
  uint8_t& command = channels[i].pendingCommand;
  // The paused bit means something only while the play command still waits. Once a pass has taken
  // it, the byte is 0 and this call changes nothing.
  if ((command & OGG_CMD_PLAY) == 0) return;
  command = paused ? uint8_t(command | OGG_CMD_START_PAUSED) : uint8_t(command & ~OGG_CMD_START_PAUSED);
}

void SOggThread::QueueSeek(int32_t i, float seconds) {
  MutexLock held(&mutex);
  // Added to the byte rather than assigned, so a waiting play survives and starts at the new
  // position.
  channels[i].pendingCommand |= OGG_CMD_SEEK;
  channels[i].requestedPosition = seconds;
}

void SOggThread::QueueStop(int32_t i) {
  MutexLock held(&mutex);
  channels[i].pendingCommand = OGG_CMD_STOP;
}

// --- The pass ---------------------------------------------------------------------------------------

bool SOggThread::Service() {
  bool quitting;
  {
    // The lock covers only the copying, so on the worker's thread slow decoding does not hold up
    // the main thread's requests. Clearing pendingCommand in the same locked step means that a
    // command posted later waits for the next pass and is not lost.
    MutexLock held(&mutex);
    quitting = quit;
    for (int32_t i = 0; i < channelCount; ++i) {
      SOggChannel& c = channels[i];
      commands[kCommandEntryBytes * size_t(i)] = c.pendingCommand;
      c.currentSound = c.pendingSound;
      c.currentVoice = c.pendingVoice;
      c.pendingCommand = 0;
      c.startPositionSnapshot = int32_t(c.requestedPosition * 1000.0f);
    }
  }
  if (quitting) {
    MutexLock held(&mutex);
    for (int32_t i = 0; i < channelCount; ++i) {
      SOggChannel& c = channels[i];
      if (c.state != OGG_CLOSED) c.Close();
      c.active = false;
    }
    return true;
  }
  for (int32_t i = 0; i < channelCount; ++i) {
    // The state is passed by value and stays the one from before the command, while c.state
    // changes as the command is carried out.
    ServiceChannel(channels[i], commands[kCommandEntryBytes * size_t(i)], channels[i].state);
  }
  return false;
}

void SOggThread::ServiceChannel(SOggChannel& c, uint8_t command, int32_t state) {
  if (state == OGG_OPENING) return;
  if (state == OGG_OPENED) {
    c.StartPlaying(this);
    return;
  }
  if (command == 0 && state == OGG_CLOSED) return;
  const bool play = (command & OGG_CMD_PLAY) != 0;
  // A play closes what the channel was playing, so it can land on a busy channel. Only a stop
  // clears active, because QueuePlay has already set it for the new sound.
  if (play || command == OGG_CMD_STOP) {
    if (state != OGG_CLOSED) c.Close();
    if (command == OGG_CMD_STOP) {
      MutexLock held(&mutex);
      c.active = false;
    }
  }
  if (play) {
    c.state = OGG_OPENING;
    c.loop = (command & OGG_CMD_LOOP) != 0;
    c.startPosition = (command & OGG_CMD_SEEK) != 0 ? c.startPositionSnapshot : 0;
    const bool opened = c.currentSound == nullptr ? false
                        : c.currentSound->streamed ? Ogg_OpenFile(c.currentSound->path, &c, this)
                                                   : Ogg_OpenMemory(&c, this);
    if (opened && c.state == OGG_OPENED) {
      c.StartPlaying(this, (command & OGG_CMD_START_PAUSED) != 0);
    } else {
      // Nothing will play: the voice is released on the next tick.
      c.state = OGG_CLOSED;
      MutexLock held(&mutex);
      c.active = false;
    }
  } else if ((command & OGG_CMD_SEEK) != 0 && state != OGG_CLOSED) {
    Seek(c);
  }
  // Reads c.state afresh, because a failed open or a seek with nothing left to decode may have
  // closed the channel just above.
  if (c.state != OGG_CLOSED) Refill(c);
}

void SOggThread::Seek(SOggChannel& c) {
  const uint32_t source = uint32_t(c.source);
  // Read before the stop, which would wipe out the paused state; it is put back after the new
  // buffers are queued.
  const bool paused = SourceState(source) == AL_PAUSED;
  alSourceStop(source);
  Ogg_UnqueueAll(source);
  c.buffersConsumed = 0;
  OggDecoder_TimeSeekMs(&c.decoder, c.startPositionSnapshot);
  c.currentHalf = 0;
  const bool looping = c.state == OGG_PLAYING_LOOPED;
  // No data in the first buffer means there is nothing to play from the new position, so the
  // channel ends. If only the second is empty, the first is queued alone.
  if (c.FillBuffer(this, c.buffers[0], looping) == 0) {
    c.Close();
    MutexLock held(&mutex);
    c.active = false;
    return;
  }
  const int32_t count = c.FillBuffer(this, c.buffers[1], looping) == 0 ? 1 : 2;
  alSourceQueueBuffers(source, count, c.buffers);
  alSetPlayListenerMask(c.listenerMask);
  alSourcePlay(source);
  alSourcef(source, AL_SAMPLE_OFFSET, 0.0f);
  if (paused) alSourcePause(source);
}

void SOggThread::Refill(SOggChannel& c) {
  const uint32_t source = uint32_t(c.source);
  const bool looping = c.state == OGG_PLAYING_LOOPED;
  int32_t processed = 0;
  alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
  for (int32_t k = 0; k < processed; ++k) {
    uint32_t buffer = 0;
    alSourceUnqueueBuffers(source, 1, &buffer);
    ++c.buffersConsumed;
    if (c.FillBuffer(this, buffer, looping) == 0) {
      // The empty buffer stays off the queue, and the channel is closed only when the source has
      // played out what is still queued.
      c.state = OGG_AT_END;
    } else {
      alSourceQueueBuffers(source, 1, &buffer);
    }
  }
  if (SourceState(source) != AL_STOPPED) return;
  if (c.state == OGG_AT_END) {
    // The last buffer has played. The voice is the main thread's: its tick releases it.
    c.Close();
    // Cleared after Close, so a main thread that sees the channel inactive finds it already
    // closed.
    MutexLock held(&mutex);
    c.active = false;
  } else {
    // The worker was late and the source ran dry: what is queued plays on.
    alSetPlayListenerMask(c.listenerMask);
    alSourcePlay(source);
  }
}

void SOggThread::Poll() {
  MutexLock held(&mutex);
  if (hasErrorText) FlushErrors("Error (thread index %d): ", index);
  // The polling flag is shared by all workers, so a worker whose own thread runs must be left out
  // here, or two threads would service its channels.
  if (!g_OggMainThreadPolling || Running()) return;
  const int64_t now = g_AudioClock();
  if ((now - lastServiceTime) / 1000 < kPeriodMs) return;
  lastServiceTime = now;
  Service();
}

void SOggThread::Stop() {
  if (!started) return;
  {
    // The lock is released before the join, since the worker needs it to see quit and finish its
    // last pass.
    MutexLock held(&mutex);
    quit = true;
  }
  if (thread.hostHandle != 0) {
    Thread_Join(&thread);
  } else {
    Service();  // polled here: the quit pass closes the channels
  }
  Free();
}

void SOggThread::Free() {
  Mutex_Destroy(&mutex);
  delete[] channels;
  channels = nullptr;
  channelCount = 0;
  KV_FREE(commands);
  commands = nullptr;
  started = false;
}
