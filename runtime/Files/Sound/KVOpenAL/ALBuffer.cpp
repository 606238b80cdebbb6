// Buffers: records over the caller's sample data, their labels and the PCM constructor.
#include <cmath>

#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Sound/KVOpenAL/AL.h"
#include "runtime/Files/Sound/KVOpenAL/ALInternal.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

// Only mono and stereo layouts pass. Wider ones that an output device can use, such as
// AL_FORMAT_QUAD16, fall to the default and are refused by alBufferData.
bool IsPlainFormat(int32_t format) {
  switch (format) {
    case AL_FORMAT_MONO8: case AL_FORMAT_MONO16: case AL_FORMAT_STEREO8: case AL_FORMAT_STEREO16:
    case AL_FORMAT_MONO_FLOAT32: case AL_FORMAT_STEREO_FLOAT32:
    case AL_FORMAT_MONO_DOUBLE_EXT: case AL_FORMAT_STEREO_DOUBLE_EXT:
      return true;
    default:
      return false;
  }
}

}  // namespace

// Walks the context's list, so the caller must hold the context lock for the search and for as
// long as it uses the record.
ALBufferRecord* AL_FindBuffer(ALCcontext* context, uint32_t id) {
  for (ALBufferRecord* buffer = context->bufferHead; buffer; buffer = buffer->next) {
    if (buffer->id == id) return buffer;
  }
  return nullptr;
}

// Does not unlink the record: alDeleteBuffers unlinks it first, and alcDestroyContext throws the
// whole list away. Sample data is freed only when alBufferOwnData marked it, so marked data must
// come from the allocator that KV_FREE belongs to.
void AL_FreeBufferRecord(ALBufferRecord* buffer) {
  if ((buffer->flags & ALBUFFER_OWNS_DATA) != 0) KV_FREE(const_cast<void*>(buffer->data));
  KVC_Free(buffer->label);
  KV_FREE(buffer);
}

void alGenBuffers(int32_t n, uint32_t* ids) {
  ALContextLock held;
  ALCcontext* context = held.context();
  if (!context || !ids) return;
  for (int32_t i = 0; i < n; ++i) {
    auto* buffer = static_cast<ALBufferRecord*>(KV_ALLOC_CLEAR(sizeof(ALBufferRecord)));
    if (!buffer) return;
    // Numbering starts at 1 in alcCreateContext, which leaves 0 free to mean "no buffer" in the
    // other calls.
    buffer->id = context->nextBufferId++;
    AL_ListAppend(&context->bufferHead, &context->bufferTail, buffer);
    ids[i] = buffer->id;
  }
}

void alDeleteBuffers(int32_t n, const uint32_t* ids) {
  ALContextLock held;
  ALCcontext* context = held.context();
  if (!context || !ids) return;
  // A buffer that a source still holds refuses the whole call: freeing it would leave the
  // source reading freed memory.
  for (int32_t i = 0; i < n; ++i) {
    ALBufferRecord* buffer = ids[i] ? AL_FindBuffer(context, ids[i]) : nullptr;
    if (buffer && buffer->useCount != 0) {
      AL_SetError(AL_INVALID_OPERATION);
      return;
    }
  }
  for (int32_t i = 0; i < n; ++i) {
    // Looked up afresh because the list shrinks during this loop. With ids {5, 5} the first turn
    // frees buffer 5 and the second finds nothing and skips it, as it does for 0 and unknown ids.
    ALBufferRecord* buffer = ids[i] ? AL_FindBuffer(context, ids[i]) : nullptr;
    if (!buffer) continue;
    AL_ListUnlink(&context->bufferHead, &context->bufferTail, buffer);
    AL_FreeBufferRecord(buffer);
  }
}

bool alIsBuffer(uint32_t id) {
  ALContextLock held;
  return held.context() && id != 0 && AL_FindBuffer(held.context(), id) != nullptr;
}

void alBufferData(uint32_t id, int32_t format, const void* data, int32_t size, int32_t rate) {
  ALContextLock held;
  if (!held.context()) return;
  ALBufferRecord* buffer = id ? AL_FindBuffer(held.context(), id) : nullptr;
  if (!buffer || size <= 0) {
    AL_SetError(AL_INVALID_VALUE);
    return;
  }
  if (buffer->useCount != 0) {
    AL_SetError(AL_INVALID_OPERATION);  // a source reads it: refilling would pull its data away
    return;
  }
  if (!IsPlainFormat(format)) {
    AL_SetError(AL_INVALID_ENUM);
    return;
  }
  // A frame is one sample for each channel: stereo 16-bit gives 2 * 2 = 4 bytes. A size of 4000
  // then makes 1000 frames, while 4002 is refused because it would end inside a frame.
  const int32_t frameBytes = Format_BytesPerSample(format) * Format_Channels(format);
  if (size % frameBytes != 0) {
    AL_SetError(AL_INVALID_VALUE);
    return;
  }
  // Only the pointer is stored, so the caller's memory must stay valid for as long as the buffer
  // refers to it.
  buffer->data = data;
  buffer->size = size;
  buffer->format = format;
  buffer->sampleRate = rate;
  buffer->loopStart = 0;
  buffer->frameCount = size / frameBytes;
}

void alGetBufferi(uint32_t id, int32_t param, int32_t* out) {
  ALContextLock held;
  if (!held.context()) return;
  if (!out) {
    AL_SetError(AL_INVALID_VALUE);
    return;
  }
  ALBufferRecord* buffer = id ? AL_FindBuffer(held.context(), id) : nullptr;
  if (!buffer) {
    AL_SetError(AL_INVALID_NAME);
    return;
  }
  switch (param) {
    case AL_FREQUENCY: *out = buffer->sampleRate; break;
    case AL_BITS: *out = 8 * Format_BytesPerSample(buffer->format); break;
    case AL_CHANNELS: *out = Format_Channels(buffer->format); break;
    case AL_SIZE: *out = buffer->size; break;
    default: AL_SetError(AL_INVALID_ENUM); break;
  }
}

void alBufferLabel(uint32_t id, const char* text) {
  ALContextLock held;
  if (!held.context() || id == 0) return;
  ALBufferRecord* buffer = AL_FindBuffer(held.context(), id);
  if (!buffer) return;
  KVC_Free(buffer->label);
  buffer->label = KVC_StrDup(text);
}

// Hands the sample data over to the buffer: from here on AL_FreeBufferRecord frees it together
// with the record, and the caller must not.
void alBufferOwnData(uint32_t id) {
  ALContextLock held;
  if (!held.context() || id == 0) return;
  if (ALBufferRecord* buffer = AL_FindBuffer(held.context(), id)) buffer->flags |= ALBUFFER_OWNS_DATA;
}

// Builds on the public calls, each of which takes the context lock again inside this hold, so the
// lock has to allow repeated locking by one thread.
uint32_t alCreateBufferFromPCM(const void* data, int32_t size, int32_t channels, int32_t bits,
                               float rate) {
  ALContextLock held;  // the buffer is made and filled in one hold
  if (!held.context()) return 0;
  uint32_t id = 0;
  // Drops an error left by earlier calls, which would otherwise look like a failure of
  // alGenBuffers below.
  alGetError();
  alGenBuffers(1, &id);
  // The id is tested as well because alGenBuffers sets no error when its allocation fails; id then
  // keeps its 0.
  if (alGetError() != AL_NO_ERROR || id == 0) return 0;
  if ((channels != 1 && channels != 2) || (bits != 8 && bits != 16)) {
    alDeleteBuffers(1, &id);
    return 0;
  }
  const int32_t format = channels == 1 ? (bits == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16)
                                       : (bits == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16);
  // Converting a float outside the int32_t range is undefined, so the limit sits just under
  // 2147483647. 44100.7 becomes 44100; NaN, infinity and 3e9 become 0.
  const int32_t wholeRate = std::isfinite(rate) && std::fabs(rate) < 2.1e9f ? int32_t(rate) : 0;
  alBufferData(id, format, data, size, wholeRate);
  const int32_t error = alGetError();
  if (error != AL_NO_ERROR) {
    // A refused buffer is not kept: nobody could name it to delete it. The caller still reads
    // the reason.
    alDeleteBuffers(1, &id);
    // alGetError above cleared the code while reading it, so it is put back, after the delete, for
    // the caller.
    AL_SetError(error);
    return 0;
  }
  return id;
}
