/*
 * Plays several sounds in step by mixing them into one AL source on a thread of the group's own.
 * Other threads only leave requests, sounds and flags under the mutex; the group's thread picks
 * them up in Pass, about every 16 ms, and alone does the decoding and mixing. Starting a group
 * fills and queues two mix buffers, and later passes refill each one the source has finished with.
 * Decoding runs outside the mutex, which is taken for short copies of the shared fields.
 */
#include "runtime/Files/Sound/Audio_OggSync.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "runtime/Files/Sound/Audio_Main.h"
#include "runtime/Files/Sound/Audio_OggThread.h"
#include "runtime/Files/Sound/KVOpenAL/AL.h"
#include "runtime/Platform/Console.h"

namespace {

constexpr int32_t kPeriodMs = 16;
// As large as a channel's half, so one decode per channel fills one mix buffer.
constexpr int32_t kMixBytes = OGG_HALF_BYTES;
constexpr size_t kMixBlockBytes = 32895;  // two mix buffers and room to align the first to 128

int OggSyncThread(ThreadRecord* record) {
  auto* group = static_cast<SOggSyncGroup*>(record->argument);
  for (;;) {
    const int64_t t0 = g_AudioClock();
    if (group->Pass()) return 0;
    // The clock counts microseconds: a pass that took 5000 leaves 11 ms to sleep, and one longer
    // than the period is followed at once by the next.
    const int64_t wait = kPeriodMs - (g_AudioClock() - t0) / 1000;
    if (wait > 0) Thread_Sleep(int32_t(wait));
  }
}

}  // namespace

SOggSyncGroup::SOggSyncGroup() {
  Mutex_Init(&thread.stopLock, "TermMutex");
  // LogError locks this same mutex, so the code here calls it only where the mutex is not held.
  lock = &mutex;
}

SOggSyncGroup::~SOggSyncGroup() {
  Stop();
  Mutex_Destroy(&thread.stopLock);
}

bool SOggSyncGroup::Start(int32_t slot, int32_t, int32_t count) {
  capacity = count;
  channels = new SOggChannel[size_t(std::max(count, 1))];
  // The channels get no source of their own; they serve as decoders whose output is added to the
  // group's mix.
  for (int32_t i = 0; i < count; ++i) channels[i].Init(-1);
  request = OGG_SYNC_NONE;
  quit = failed = false;
  index = slot;
  mixBlock = static_cast<uint8_t*>(std::malloc(kMixBlockBytes));
  // Rounds up to a multiple of 128, as 1000 becomes 1024. That skips at most 127 bytes, and two
  // buffers of 16384 plus 127 make the 32895 allocated.
  const uintptr_t aligned = (reinterpret_cast<uintptr_t>(mixBlock) + 127) & ~uintptr_t(127);
  mixBuffers[0] = reinterpret_cast<int16_t*>(aligned);
  mixBuffers[1] = reinterpret_cast<int16_t*>(aligned + kMixBytes);
  alGenSources(1, &source);
  // The source stays silent until StartMixing has queued both buffers and raises the gain to 1.
  alSourcef(source, AL_GAIN, 0.0f);
  alSourcei(source, AL_DISTANCE_MODEL, 0);
  alSourcei(source, AL_FLAT_OUTPUT, 1);
  alGenBuffers(2, buffers);
  currentMix = 0;
  Mutex_Init(&mutex, "OggMutex");
  // A group mixes on its own thread alone: on a clock of frames (a replay) it is not played.
  if (g_OggThreadStart == OggThread_MainThreadServes) {
    if (g_DebugConsole) g_DebugConsole->Output("Sync groups are not played on a clock of frames (a replay)\n");
    Free();
    return false;
  }
  // The thread may run its first pass before this call returns, so all that Pass touches has to be
  // set up above.
  if (!g_OggThreadStart(&thread, OggSyncThread, this, "Ogg Sync Thread", 0)) {
    if (g_DebugConsole) g_DebugConsole->Output("Error %d creating ogg thread\n", thread.lastError);
    Free();
    return false;
  }
  started = true;
  return true;
}

void SOggSyncGroup::Stop() {
  if (!started) return;
  {
    MutexLock held(&mutex);
    quit = true;
  }
  // Joined without the mutex, because the thread needs it to see `quit` and finish its last pass;
  // holding it here would block both.
  Thread_Join(&thread);
  {
    MutexLock held(&mutex);
    FlushErrors(nullptr, index);
  }
  Free();
}

// May run only when the thread has ended or never started. `mixBlock` also tells whether the
// source and buffers exist, so a second call does nothing.
void SOggSyncGroup::Free() {
  if (mixBlock) {
    alDeleteSources(1, &source);
    alDeleteBuffers(2, buffers);
  }
  if (mutex.section) Mutex_Destroy(&mutex);
  delete[] channels;
  channels = nullptr;
  std::free(mixBlock);
  mixBlock = nullptr;
  started = false;
}

int32_t SOggSyncGroup::AddSound(cAudio_Sound* sound) {
  auto say = [](const char* text) {
    if (g_DebugConsole) g_DebugConsole->Output("%s", text);
  };
  if (channelsInUse == capacity) {
    say("Too many sounds added to sync group, not adding this one.\n");
    return -1;
  }
  // One mix, one format: a sound of another rate or channel count would play at the wrong speed.
  if (channelsInUse > 0) {
    const cAudio_Sound* first = channels[0].pendingSound;
    // A rate of 0 means the sound's info has not been read yet, and the comparison below needs it.
    if (sound->sampleRate <= 0) Ogg_LoadSoundInfo(sound);
    if (first && (sound->sampleRate != first->sampleRate || sound->channels != first->channels)) {
      if (g_DebugConsole) {
        g_DebugConsole->Output("Sync group %d: %s has %d channels at %d Hz, the group plays %d at %d Hz; not adding it.\n",
                               index, sound->fileName ? sound->fileName : "", sound->channels, sound->sampleRate,
                               first->channels, first->sampleRate);
      }
      return -1;
    }
  } else if (sound->sampleRate <= 0) {
    Ogg_LoadSoundInfo(sound);
  }
  const int32_t i = channelsInUse++;
  MutexLock held(&mutex);
  channels[i].active = true;
  channels[i].buffersConsumed = 0;
  // The thread copies this pointer on its next pass, but mixes only the channels counted by the
  // last StartMixing. A sound added to a playing group is therefore heard from the next start on.
  channels[i].pendingSound = sound;
  return i;
}

// Only one request is kept: a newer one replaces any the thread has not yet taken.
void SOggSyncGroup::Request(int32_t r) {
  MutexLock held(&mutex);
  request = r;
}

int32_t SOggSyncGroup::GetState() {
  {
    MutexLock held(&mutex);
    // A waiting request counts as done, so a caller that has just started the group reads 1
    // (playing) at once, before the source runs. 0 is stopped and 2 is paused.
    switch (request) {
      case OGG_SYNC_STOP: return 0;
      case OGG_SYNC_START: case OGG_SYNC_RESUME: return 1;
      case OGG_SYNC_PAUSE: return 2;
      default: break;
    }
  }
  int32_t state = 0;
  alGetSourcei(source, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING ? 1 : state == AL_PAUSED ? 2 : 0;
}

bool SOggSyncGroup::CheckFailed() {
  MutexLock held(&mutex);
  if (errorText[0] != 0) FlushErrors("Error (thread index %d): ", index);
  return failed;
}

bool SOggSyncGroup::AnyChannelPlays(const cAudio_Sound* sound) {
  MutexLock held(&mutex);
  for (int32_t i = 0; i < channelsInUse; ++i) {
    // Both pointers count: the pending sound may not have reached the thread yet, and the current
    // one may still be decoding.
    if (channels[i].active && (channels[i].currentSound == sound || channels[i].pendingSound == sound)) return true;
  }
  return false;
}

void SOggSyncGroup::UpdatePosition() {
  int64_t played = 0, longest = 0;
  MutexLock held(&mutex);
  for (int32_t i = 0; i < channelsInUse; ++i) {
    played = std::max(played, channels[i].framesPlayed);
    longest = std::max(longest, channels[i].streamLength);
  }
  // The position follows the channel that is furthest along: with lengths of 1000 and 3000 frames
  // and 1000 and 1500 played, it is 1500. Takes the mutex itself, so callers must not hold it.
  position = std::min(played, longest);
}

// --- Mixing -----------------------------------------------------------------------------------------

void SOggSyncGroup::MixBlock(const int16_t* block, int32_t bytes, float g0, float g1) {
  int16_t* mix = CurrentMix();
  const int32_t n = bytes / 2;
  // The gain slides across the block so that a volume change makes no click: from 0 to 1 over 4
  // samples it is 0, 0.25, 0.5 and 0.75, and the next block starts at 1.
  const float step = n > 0 ? (g1 - g0) / float(n) : 0.0f;
  for (int32_t i = 0; i < n; ++i) {
    const float value = float(mix[i]) + float(block[i]) * (g0 + step * float(i));
    // Loud sums are held at the limit: 30000 + 10000 gives 32767, where a bare cast of 40000 would
    // not fit in 16 bits.
    mix[i] = int16_t(std::clamp(value, -32767.0f, 32767.0f));
  }
}

int32_t SOggSyncGroup::DecodeAndMix(SOggChannel& c, bool looping) {
  char* half = reinterpret_cast<char*>(c.halves[c.currentHalf]);
  int32_t loaded = 0;
  while (loaded < OGG_HALF_BYTES) {
    int section = 0;
    const long r = OggDecoder_Read(&c.decoder, half + loaded, OGG_HALF_BYTES - loaded, &section);
    if (r > 0) {
      loaded += int32_t(r);
      continue;
    }
    if (r < 0) {
      LogError("ov_read returned %d -> %s\n", int(r), Ogg_ErrorText(int(r)));
      c.currentHalf ^= 1;
      return 0;
    }
    if (looping && c.streamLength > 0) {
      // At the end the decoder stands at the stream's length, so the remainder is 0 and decoding
      // goes on from the start within the same block.
      const int seek = ov_pcm_seek(&c.decoder, ov_pcm_tell(&c.decoder) % c.streamLength);
      if (seek == 0) continue;
      LogError("ov_pcm_seek returned %d -> %s\n", seek, Ogg_ErrorText(seek));
    }
    if (loaded == 0) {
      c.currentHalf ^= 1;
      return 0;
    }
    break;
  }
  const float gain = c.currentSound ? c.currentSound->gain.Get() : 1.0f;
  MixBlock(reinterpret_cast<const int16_t*>(half), loaded, c.previousGain, gain);
  c.previousGain = gain;
  c.framesPlayed += loaded / c.FrameBytes();
  // Wraps with the loop: 8192 frames played plus 4096 in a stream of 10000 gives 2288.
  if (looping && c.streamLength > 0) c.framesPlayed %= c.streamLength;
  c.currentHalf ^= 1;
  return loaded;
}

void SOggSyncGroup::CloseChannel(SOggChannel& c) {
  // Closed before `active` is cleared, so whoever sees the channel inactive knows that its decoder
  // is done.
  c.Close();
  MutexLock held(&mutex);
  c.active = false;
}

void SOggSyncGroup::MixChannels(int32_t blocks) {
  for (int32_t i = 0; i < mixedCount; ++i) {
    SOggChannel& c = channels[i];
    bool active;
    {
      MutexLock held(&mutex);
      active = c.active;
    }
    if (!active || c.state == OGG_CLOSED) continue;
    for (int32_t b = 0; b < blocks; ++b) {
      ++c.buffersConsumed;
      // Brings a decoder that is off its counted position back in step. A loop that ended exactly
      // on the block's edge has a count of 0 while the decoder still stands at the end, so it
      // seeks to 0 here.
      if (ov_pcm_tell(&c.decoder) != c.framesPlayed && c.streamLength >= c.framesPlayed) {
        ov_pcm_seek(&c.decoder, c.framesPlayed);
      }
      if (DecodeAndMix(c, loop) == 0) c.state = OGG_AT_END;
    }
    if (c.state == OGG_AT_END) CloseChannel(c);
  }
  UpdatePosition();
}

void SOggSyncGroup::StartMixing(int32_t sourceState) {
  // A source that has never played has nothing queued, so only the other states need stopping and
  // emptying.
  if (sourceState != AL_INITIAL) {
    alSourceStop(source);
    Ogg_UnqueueAll(source);
  }
  // Mixing adds to what is there, so each buffer has to start as silence.
  std::memset(mixBuffers[0], 0, kMixBytes);
  std::memset(mixBuffers[1], 0, kMixBytes);
  mixedCount = 0;
  {
    MutexLock held(&mutex);
    for (int32_t i = 0; i < channelsInUse; ++i) {
      channels[i].currentSound = channels[i].pendingSound;
      // Ends as one past the last channel that has a sound; gaps before it are skipped in the loop
      // below.
      if (channels[i].pendingSound) mixedCount = i + 1;
      channels[i].framesPlayed = 0;
    }
    position = 0;
  }
  currentMix = 0;
  for (int32_t i = 0; i < mixedCount; ++i) {
    SOggChannel& c = channels[i];
    // A stop request leaves the decoders open, so those of the last run are closed here.
    if (c.state != OGG_CLOSED) c.Close();
    cAudio_Sound* sound = c.currentSound;
    if (sound == nullptr) continue;
    // Starting from the present gain gives the first block an even volume instead of a slide from
    // an old value.
    c.previousGain = sound->gain.Get();
    const bool opened = sound->streamed ? Ogg_OpenFile(sound->path, &c, nullptr) : Ogg_OpenMemory(&c, nullptr);
    if (!opened) {
      LogError("failed to open stream file!");
      MutexLock held(&mutex);
      // Nothing has been queued yet; the next pass sees the flag, closes the channels and ends the
      // thread.
      failed = true;
      return;
    }
    {
      MutexLock held(&mutex);
      c.active = true;
    }
    c.state = loop ? OGG_PLAYING_LOOPED : OGG_PLAYING_ONCE;
    c.info = ov_info(&c.decoder, -1);
    c.buffersConsumed = 0;
    c.streamLength = ov_pcm_total(&c.decoder, -1);
    c.currentHalf = 0;
    if (DecodeAndMix(c, loop) == 0) CloseChannel(c);
  }
  // The first channel sets the format for the whole mix, which works because AddSound refuses
  // sounds that differ from it.
  const vorbis_info* first = mixedCount > 0 ? channels[0].info : nullptr;
  format = first && first->channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
  rate = first ? int32_t(first->rate) : 44100;
  UpdatePosition();
  alBufferData(buffers[0], format, mixBuffers[0], kMixBytes, rate);
  currentMix = 1;
  MixChannels(1);
  alBufferData(buffers[1], format, mixBuffers[1], kMixBytes, rate);
  alSourceQueueBuffers(source, 2, buffers);
  alSourcePlay(source);
  alSourcef(source, AL_GAIN, 1.0f);
  // The first buffer to finish is the one filled from mix 0, so the next refill has to write
  // there.
  currentMix = 0;
}

void SOggSyncGroup::Refill(bool restart) {
  int32_t processed = 0;
  alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
  for (int32_t k = 0; k < processed; ++k) {
    uint32_t buffer = 0;
    alSourceUnqueueBuffers(source, 1, &buffer);
    std::memset(CurrentMix(), 0, kMixBytes);
    MixChannels(1);
    alBufferData(buffer, format, CurrentMix(), kMixBytes, rate);
    // Buffers come off the queue in the order they went on, so alternating keeps each refill on
    // the mix whose buffer has just finished.
    currentMix ^= 1;
    alSourceQueueBuffers(source, 1, &buffer);
  }
  // The source stops by itself when both buffers run out before a refill; it must be played again,
  // and `fails` counts these gaps.
  if (restart) {
    alSourcePlay(source);
    ++fails;
  }
}

bool SOggSyncGroup::Pass() {
  bool stopNow;
  int32_t r;
  {
    MutexLock held(&mutex);
    // Taken as copies, so the rest of the pass works on one fixed request while other threads may
    // post new ones.
    stopNow = failed || quit;
    r = request;
    for (int32_t i = 0; i < channelsInUse; ++i) channels[i].currentSound = channels[i].pendingSound;
  }
  if (stopNow) {
    alSourceStop(source);
    Ogg_UnqueueAll(source);
    MutexLock held(&mutex);
    for (int32_t i = 0; i < capacity; ++i) {
      if (channels[i].state != OGG_CLOSED) channels[i].Close();
      channels[i].active = false;
    }
    return true;
  }
  int32_t s = 0;
  alGetSourcei(source, AL_SOURCE_STATE, &s);
  bool refill = true;
  switch (r) {
    case OGG_SYNC_START:
      if (s == AL_PLAYING) {
        LogError("OggSyncThread already playing, ignoring new play request\n");
      } else {
        StartMixing(s);
        refill = false;  // both buffers were just mixed
      }
      break;
    case OGG_SYNC_STOP:
      alSourceStop(source);
      Ogg_UnqueueAll(source);
      // With no channels counted, the refill below is skipped and cannot set the stopped source
      // playing again.
      mixedCount = 0;
      break;
    case OGG_SYNC_PAUSE:
      if (s == AL_PLAYING) alSourcePause(source);
      break;
    case OGG_SYNC_RESUME:
      if (s == AL_PAUSED) alSourcePlay(source);
      break;
    default: break;
  }
  // `s` is the state from before the request was handled, so a source resumed in this pass is
  // first refilled in the next. A paused source is left alone.
  if (refill && mixedCount > 0 && (s == AL_STOPPED || s == AL_PLAYING)) Refill(s == AL_STOPPED);
  MutexLock held(&mutex);
  // Cleared only when unchanged: a stop posted while a start was being handled stays for the next
  // pass.
  if (request == r) request = OGG_SYNC_NONE;
  return false;
}
