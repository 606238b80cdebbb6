// Sources: creation and reuse, their parameters, their state and their buffer queue.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "runtime/Files/Sound/KVOpenAL/AL.h"
#include "runtime/Files/Sound/KVOpenAL/ALInternal.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

// The frame a set offset lands on: at most the current buffer's frame count.
void SetOffsetFrames(ALSourceRecord* source, double frames) {
  // The caller has checked that there is a current buffer. A negative frame count is taken as 0.
  const uint32_t count = static_cast<uint32_t>(std::max(0, source->currentBuffer->frameCount));
  // The comparison is made in double before the cast, because casting a value beyond the uint32_t
  // range is undefined. With 48000 frames in the buffer, both 1e12 and infinity land on 48000.
  source->sampleOffset = frames >= count ? count : static_cast<uint32_t>(frames);
}

// The offset getters answer 0 for a source in any other state, whatever offset its record still
// holds.
bool IsPlayingOrPaused(const ALSourceRecord* source) {
  return source->state == AL_PLAYING || source->state == AL_PAUSED;
}

// The value of a parameter that both getters answer as a float; false when unlisted.
bool ReadFloatParameter(const ALSourceRecord* source, int32_t param, float* out) {
  switch (param) {
    case AL_CONE_INNER_ANGLE: *out = source->coneInnerAngle; return true;
    case AL_CONE_OUTER_ANGLE: *out = source->coneOuterAngle; return true;
    case AL_REFERENCE_DISTANCE: *out = source->referenceDistance; return true;
    case AL_ROLLOFF_FACTOR: *out = source->rolloffFactor; return true;
    case AL_MAX_DISTANCE: *out = source->maxDistance; return true;
    case AL_DOPPLER_FACTOR: *out = source->dopplerFactor; return true;
    // Needs a buffer with a sample rate above 0 to divide by: offset 24000 at 48000 Hz reads as
    // 0.5 seconds.
    case AL_SEC_OFFSET:
      *out = IsPlayingOrPaused(source) && source->currentBuffer && source->currentBuffer->sampleRate > 0
                 ? float(double(source->sampleOffset) / source->currentBuffer->sampleRate)
                 : 0.0f;
      return true;
    case AL_SAMPLE_OFFSET:
      *out = IsPlayingOrPaused(source) ? float(source->sampleOffset) : 0.0f;
      return true;
    case AL_BYTE_OFFSET: *out = 0.0f; return true;
    default: return false;
  }
}

// The held source for a getter, reporting a null out and an unknown id.
ALSourceRecord* SourceForGetter(ALCcontext* context, uint32_t id, const void* out) {
  // The null test comes first, so a call with both a null out and an unknown id reports
  // AL_INVALID_VALUE.
  if (!out) {
    AL_SetError(AL_INVALID_VALUE);
    return nullptr;
  }
  ALSourceRecord* source = AL_FindSource(context, id);
  if (!source) AL_SetError(AL_INVALID_NAME);
  return source;
}

}  // namespace

// Walks the live list, so the caller must hold the context's lock. A deleted source is not found
// until alGenSources reuses its record, and then the same id names the new source. The setters and
// play controls ignore a null result, while the getters report AL_INVALID_NAME.
ALSourceRecord* AL_FindSource(ALCcontext* context, uint32_t id) {
  for (ALSourceRecord* source = context->sourceHead; source; source = source->next) {
    if (source->id == id) return source;
  }
  return nullptr;
}

// Moves the use counts together with the pointer, so changes of the current buffer should go
// through here. Setting the buffer it already has leaves the count alone. The sample offset is not
// touched; callers set it where they need to.
void AL_SetCurrentBuffer(ALSourceRecord* source, ALBufferRecord* buffer) {
  if (source->currentBuffer == buffer) return;
  if (source->currentBuffer) --source->currentBuffer->useCount;
  source->currentBuffer = buffer;
  if (buffer) ++buffer->useCount;
}

// A buffer that is both queued and current holds two uses and loses both here, going from 2 to 0.
// State and sample offset stay as they are.
void AL_DetachSourceBuffers(ALSourceRecord* source) {
  AL_SetCurrentBuffer(source, nullptr);
  for (ALBufferRecord* buffer = source->queueHead; buffer;) {
    // Read before the links are cleared, or the walk would end after one buffer.
    ALBufferRecord* next = buffer->nextInQueue;
    buffer->nextInQueue = nullptr;
    buffer->previousInQueue = nullptr;
    buffer->queuedOn = nullptr;
    --buffer->useCount;
    buffer = next;
  }
  source->queueHead = nullptr;
  source->queueTail = nullptr;
  source->buffersQueued = 0;
  source->buffersProcessed = 0;
}

// The buffers must already be detached: clearing the record drops its pointers without lowering
// any use count. alDeleteSources detaches before it puts a record on the free list, and a newly
// allocated record holds none.
void AL_ResetSourceRecord(ALSourceRecord* source) {
  ALSourceRecord* next = source->next;
  ALSourceRecord* previous = source->previous;
  const uint32_t id = source->id;
  // Fields not set below start at 0, among them minGain, coneOuterGain, the offset and the bus.
  std::memset(static_cast<void*>(source), 0, sizeof *source);
  source->next = next;
  source->previous = previous;
  source->id = id;
  // Until a play or alSourceListenerMask replaces it, the source matches only devices whose mask
  // has bit 0.
  source->listenerMask = 1;
  source->state = AL_INITIAL;
  source->pitch = 1.0f;
  source->appliedGain = 1.0f;
  source->gain = 1.0f;
  source->maxGain = 1.0f;
  source->coneInnerAngle = 360.0f;
  source->coneOuterAngle = 360.0f;
  source->referenceDistance = 1.0f;
  source->maxDistance = FLT_MAX;
  source->rolloffFactor = 1.0f;
  source->distanceModel = AL_INVERSE_DISTANCE_CLAMPED;
  source->dopplerFactor = 1.0f;
  source->sourceType = AL_UNDETERMINED;
}

// A failed allocation ends the call: the ids already written are valid, and the rest of the array
// is left untouched.
void alGenSources(int32_t n, uint32_t* ids) {
  ALContextLock held;
  ALCcontext* context = held.context();
  if (!context || !ids) return;
  for (int32_t i = 0; i < n; ++i) {
    ALSourceRecord* source = context->freeSources;
    if (source) {
      // A reused record starts as a new source would, under its old id.
      context->freeSources = source->next;
    } else {
      source = static_cast<ALSourceRecord*>(KV_ALLOC_CLEAR(sizeof(ALSourceRecord)));
      if (!source) return;
      // Only new records take a new id, so the ids grow with the highest number of sources alive
      // at once and not with the number of calls.
      source->id = context->nextSourceId++;
    }
    AL_ResetSourceRecord(source);
    AL_ListAppend(&context->sourceHead, &context->sourceTail, source);
    ids[i] = source->id;
  }
}

// Unknown ids are skipped, and so is the second mention of a repeated id, since the first has
// taken the record off the live list. A playing source may be deleted, because the lock keeps the
// mixer out meanwhile.
void alDeleteSources(int32_t n, const uint32_t* ids) {
  ALContextLock held;
  ALCcontext* context = held.context();
  if (!context || !ids) return;
  for (int32_t i = 0; i < n; ++i) {
    ALSourceRecord* source = AL_FindSource(context, ids[i]);
    if (!source) continue;
    // Must come before next is reused as the free list's link, or the live list would run on into
    // the free one.
    AL_ListUnlink(&context->sourceHead, &context->sourceTail, source);
    // The buffers it held become free to delete.
    AL_DetachSourceBuffers(source);
    source->bus = nullptr;
    source->state = AL_STOPPED;
    source->next = context->freeSources;
    source->previous = nullptr;
    context->freeSources = source;
  }
}

// The first switch picks the range and rejects unknown parameters, and the second stores the
// value, so a refused call changes nothing. AL_GAIN takes 1.5, for example, but AL_MAX_GAIN
// answers it with AL_INVALID_VALUE.
void alSourcef(uint32_t id, int32_t param, float value) {
  ALContextLock held;
  if (!held.context()) return;
  ALSourceRecord* source = AL_FindSource(held.context(), id);
  if (!source) return;
  constexpr float kAny = FLT_MAX;
  float low = 0.0f;
  float high = kAny;
  switch (param) {
    case AL_PITCH: case AL_GAIN: case AL_REFERENCE_DISTANCE: case AL_ROLLOFF_FACTOR:
    case AL_MAX_DISTANCE: case AL_SEC_OFFSET: case AL_SAMPLE_OFFSET: case AL_BYTE_OFFSET:
      break;
    case AL_MIN_GAIN: case AL_MAX_GAIN: case AL_CONE_OUTER_GAIN: case AL_DOPPLER_FACTOR:
      high = 1.0f;
      break;
    case AL_CONE_INNER_ANGLE: case AL_CONE_OUTER_ANGLE:
      high = 360.0f;
      break;
    default:
      AL_SetError(AL_INVALID_ENUM);
      return;
  }
  // Infinity passes the open-ended rows as OpenAL's own checks let it; NaN never does.
  if (!(value >= low) || (high != kAny && !(value <= high))) {
    AL_SetError(AL_INVALID_VALUE);
    return;
  }
  switch (param) {
    // 0 passes the range check but is stored as 0.001, so the pitch is never 0.
    case AL_PITCH: source->pitch = std::max(value, 0.001f); break;
    case AL_GAIN: source->gain = value; break;
    case AL_MIN_GAIN: source->minGain = value; break;
    case AL_MAX_GAIN: source->maxGain = value; break;
    case AL_CONE_OUTER_GAIN: source->coneOuterGain = value; break;
    case AL_CONE_INNER_ANGLE: source->coneInnerAngle = value; break;
    case AL_CONE_OUTER_ANGLE: source->coneOuterAngle = value; break;
    case AL_REFERENCE_DISTANCE: source->referenceDistance = value; break;
    case AL_ROLLOFF_FACTOR: source->rolloffFactor = value; break;
    case AL_MAX_DISTANCE: source->maxDistance = value; break;
    case AL_DOPPLER_FACTOR: source->dopplerFactor = value; break;
    case AL_SEC_OFFSET:
      // Without a current buffer there is no rate to convert with, and the offset is dropped
      // without an error. Otherwise 0.5 seconds at 44100 Hz becomes frame 22050. The product is
      // formed in double because a float holds whole frames exactly only up to 16777216.
      if (source->currentBuffer) {
        SetOffsetFrames(source, std::trunc(double(value) * source->currentBuffer->sampleRate));
      }
      break;
    case AL_SAMPLE_OFFSET:
      if (source->currentBuffer) SetOffsetFrames(source, std::trunc(double(value)));
      break;
    default: break;  // AL_BYTE_OFFSET: accepted, nothing moves
  }
}

void alGetSourcef(uint32_t id, int32_t param, float* out) {
  ALContextLock held;
  if (!held.context()) return;
  ALSourceRecord* source = SourceForGetter(held.context(), id, out);
  if (!source) return;
  float value = 0.0f;
  switch (param) {
    case AL_PITCH: value = source->pitch; break;
    // Answers the gain the mixer last applied, not the one last set. On a new source set to 0.25,
    // this still reads 1.0 until a block has mixed it.
    case AL_GAIN: value = source->appliedGain; break;
    case AL_MIN_GAIN: value = source->minGain; break;
    case AL_MAX_GAIN: value = source->maxGain; break;
    case AL_CONE_OUTER_GAIN: value = source->coneOuterGain; break;
    default:
      if (!ReadFloatParameter(source, param, &value)) {
        AL_SetError(AL_INVALID_ENUM);
        return;
      }
  }
  *out = value;
}

void alSourcei(uint32_t id, int32_t param, int32_t value) {
  ALContextLock held;
  ALCcontext* context = held.context();
  if (!context) return;
  ALSourceRecord* source = AL_FindSource(context, id);
  if (!source) return;
  // A negative value turns into a huge one and so fails the flag check below: -1 becomes
  // 4294967295.
  const uint32_t unsignedValue = static_cast<uint32_t>(value);
  switch (param) {
    case AL_SOURCE_RELATIVE:
    case AL_LOOPING:
      if (unsignedValue > 1) {
        AL_SetError(AL_INVALID_VALUE);
        return;
      }
      (param == AL_LOOPING ? source->looping : source->sourceRelative) = uint8_t(unsignedValue);
      return;
    case AL_BUFFER: {
      // A playing or paused source keeps its buffer, so the mixer's place in it stays valid.
      if (source->state != AL_INITIAL && source->state != AL_STOPPED) {
        AL_SetError(AL_INVALID_VALUE);
        return;
      }
      ALBufferRecord* buffer = unsignedValue ? AL_FindBuffer(context, unsignedValue) : nullptr;
      AL_SetCurrentBuffer(source, buffer);
      if (buffer) {
        // Also runs when the same buffer is set again, which rewinds a stopped source to its
        // start.
        source->sampleOffset = static_cast<uint32_t>(buffer->loopStart);
      } else {
        source->buffersProcessed = 0;
        source->sampleOffset = 0;
      }
      return;
    }
    case AL_DISTANCE_MODEL:
      source->distanceModel = value;
      return;
    case AL_FLAT_OUTPUT:
      source->flatOutput = value != 0;
      return;
    default:
      AL_SetError(AL_INVALID_ENUM);
      return;
  }
}

void alGetSourcei(uint32_t id, int32_t param, int32_t* out) {
  ALContextLock held;
  if (!held.context()) return;
  ALSourceRecord* source = SourceForGetter(held.context(), id, out);
  if (!source) return;
  switch (param) {
    case AL_SOURCE_RELATIVE: *out = source->sourceRelative; return;
    case AL_LOOPING: *out = source->looping; return;
    case AL_BUFFER: *out = source->currentBuffer ? 1 : 0; return;
    case AL_SOURCE_STATE: *out = source->state; return;
    case AL_BUFFERS_QUEUED: *out = source->buffersQueued; return;
    case AL_BUFFERS_PROCESSED: *out = source->buffersProcessed; return;
    case AL_SOURCE_TYPE: *out = source->sourceType; return;
    case AL_DISTANCE_MODEL: *out = source->distanceModel; return;
    // Answered as an integer here, before the float path below could round offsets above 16777216.
    case AL_SAMPLE_OFFSET: *out = IsPlayingOrPaused(source) ? int32_t(source->sampleOffset) : 0; return;
    default: break;
  }
  // The remaining parameters are read as floats and truncated, so an angle of 359.9 reads as 359.
  // Values too large for the result become INT32_MAX; the default maximum distance, FLT_MAX, is
  // one of them, and casting it directly would be undefined.
  float value = 0.0f;
  if (!ReadFloatParameter(source, param, &value)) {
    AL_SetError(AL_INVALID_ENUM);
    return;
  }
  *out = value >= 2147483647.0f ? INT32_MAX : static_cast<int32_t>(value);
}

void alSource3f(uint32_t id, int32_t param, float x, float y, float z) {
  ALContextLock held;
  if (!held.context()) return;
  ALSourceRecord* source = AL_FindSource(held.context(), id);
  if (!source) return;
  if (param == AL_POSITION || param == AL_VELOCITY || param == AL_DIRECTION) {
    float* target = param == AL_POSITION ? source->position
             : param == AL_VELOCITY ? source->velocity : source->direction;
    AL_Store3(target, x, y, z);
    return;
  }
  AL_SetError(AL_INVALID_ENUM);
}

// The sample offset stays as it is, so a paused source goes on where it was and an offset set
// beforehand counts.
void alSourcePlay(uint32_t id) {
  ALContextLock held;
  if (!held.context()) return;
  ALSourceRecord* source = AL_FindSource(held.context(), id);
  if (!source) return;
  source->state = AL_PLAYING;
  // Replaces any mask set earlier with alSourceListenerMask, so a mask for one source has to be
  // set after the play.
  source->listenerMask = held.context()->playListenerMask;
  // Mixer_Render compares this with the time of the last mix to place the start inside its block.
  source->startTime = g_AudioFrameTime;
  // Makes the mixer take the first block's gains at once instead of ramping from those of an
  // earlier play.
  source->firstBlock = 1;
  source->framesInStartBlock = 0;
}

// Only the state changes. The mixer then passes the source over and its offset stands still until
// the next play.
void alSourcePause(uint32_t id) {
  ALContextLock held;
  if (!held.context()) return;
  if (ALSourceRecord* source = AL_FindSource(held.context(), id)) source->state = AL_PAUSED;
}

void alSourceStop(uint32_t id) {
  ALContextLock held;
  if (!held.context()) return;
  ALSourceRecord* source = AL_FindSource(held.context(), id);
  if (!source) return;
  // Every queued buffer now counts as processed, so the caller can unqueue all of them.
  source->buffersProcessed = source->buffersQueued;
  source->state = AL_STOPPED;
}

// Two passes under one lock: the first checks the whole list, the second links it, so a refused
// call has queued nothing. Ids that are 0 or unknown are skipped in both.
void alSourceQueueBuffers(uint32_t id, int32_t n, const uint32_t* ids) {
  ALContextLock held;
  ALCcontext* context = held.context();
  if (!context || !ids) return;
  ALSourceRecord* source = AL_FindSource(context, id);
  if (!source) return;
  // A buffer already in a queue (this one or another), or listed twice, refuses the whole call:
  // relinking it would cut the other queue.
  for (int32_t i = 0; i < n; ++i) {
    ALBufferRecord* buffer = ids[i] ? AL_FindBuffer(context, ids[i]) : nullptr;
    if (!buffer) continue;
    bool twice = false;
    // queuedOn can't reveal a repeat within this call, because nothing is linked until the second
    // pass.
    for (int32_t j = 0; j < i && !twice; ++j) twice = ids[j] == ids[i];
    if (buffer->queuedOn || twice) {
      AL_SetError(AL_INVALID_OPERATION);
      return;
    }
  }
  for (int32_t i = 0; i < n; ++i) {
    ALBufferRecord* buffer = ids[i] ? AL_FindBuffer(context, ids[i]) : nullptr;
    if (!buffer) continue;
    buffer->nextInQueue = nullptr;
    buffer->previousInQueue = source->queueTail;
    if (source->queueTail) {
      source->queueTail->nextInQueue = buffer;
    } else {
      source->queueHead = buffer;
    }
    source->queueTail = buffer;
    buffer->queuedOn = source;
    ++buffer->useCount;
    ++source->buffersQueued;
  }
  // An idle source takes the head of its queue as current buffer, which gives that buffer a second
  // use beside the one for the queue.
  if (!source->currentBuffer && source->queueHead) AL_SetCurrentBuffer(source, source->queueHead);
}

// Takes buffers from the head, oldest first, and writes their ids in that order. Asking for more
// than have been processed is refused as a whole; a count of 0 is accepted even with null ids.
void alSourceUnqueueBuffers(uint32_t id, int32_t n, uint32_t* ids) {
  ALContextLock held;
  ALCcontext* context = held.context();
  if (!context) return;
  ALSourceRecord* source = AL_FindSource(context, id);
  if (!source) return;
  if (n > source->buffersProcessed || (n > 0 && !ids)) {
    AL_SetError(AL_INVALID_VALUE);
    return;
  }
  for (int32_t i = 0; i < n && source->queueHead; ++i) {
    ALBufferRecord* buffer = source->queueHead;
    source->queueHead = buffer->nextInQueue;
    if (source->queueHead) {
      source->queueHead->previousInQueue = nullptr;
    } else {
      source->queueTail = nullptr;
    }
    ids[i] = buffer->id;
    // After a stop the current buffer counts as processed too and can be handed back here. Both of
    // its uses must go, or it could be neither deleted nor refilled.
    if (source->currentBuffer == buffer) AL_SetCurrentBuffer(source, nullptr);
    buffer->nextInQueue = nullptr;
    buffer->previousInQueue = nullptr;
    buffer->queuedOn = nullptr;
    --buffer->useCount;
    --source->buffersQueued;
    --source->buffersProcessed;
  }
}

// Takes effect at each later alSourcePlay; sources already playing keep the mask they have.
void alSetPlayListenerMask(uint32_t mask) {
  ALContextLock held;
  if (held.context()) held.context()->playListenerMask = mask;
}

// Lasts until the next alSourcePlay, which writes the context's play mask over it.
void alSourceListenerMask(uint32_t id, uint32_t mask) {
  ALContextLock held;
  if (!held.context()) return;
  if (ALSourceRecord* source = AL_FindSource(held.context(), id)) source->listenerMask = mask;
}

// The mixer uses this pointer in every block the source is mixed in, so the bus must outlive its
// use here. After null, the next such block sets the main bus.
void alSourceBus(uint32_t id, AudioBus* bus) {
  ALContextLock held;
  if (!held.context()) return;
  if (ALSourceRecord* source = AL_FindSource(held.context(), id)) source->bus = bus;
}
