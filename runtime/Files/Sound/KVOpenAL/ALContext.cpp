// The one context, the process-wide last error, the distance model and the listener.
#include <atomic>
#include <cmath>
#include <new>

#include "runtime/Files/Sound/KVOpenAL/AL.h"
#include "runtime/Files/Sound/KVOpenAL/ALInternal.h"
#include "runtime/Platform/MemoryManager.h"

int64_t g_AudioFrameTime = 0;

namespace {

// The release store and the acquire loads pair up: a thread that sees a new context also sees the
// fields alcCreateContext filled in.
std::atomic<ALCcontext*> g_CurrentContext{nullptr};
std::atomic<int32_t> g_LastError{AL_NO_ERROR};

// Gains below 0 (and NaN) are refused.
bool StoreListenerGain(ALCcontext* context, float value) {
  // Written as a negated test because every comparison with NaN is false; value < 0.0f would let
  // NaN through. A refused value leaves the old gain in place.
  if (!(value >= 0.0f)) {
    AL_SetError(AL_INVALID_VALUE);
    return false;
  }
  context->listenerGain = value;
  return true;
}

}  // namespace

// Remembers the context it locked, so the destructor unlocks that same one even if another becomes
// current meanwhile. With no current context nothing is locked and context() is null, which
// callers have to check.
ALContextLock::ALContextLock() : context_(g_CurrentContext.load(std::memory_order_acquire)) {
  if (context_) Mutex_Lock(&context_->lock);
}

ALContextLock::~ALContextLock() {
  if (context_) Mutex_Unlock(&context_->lock);
}

void AL_SetError(int32_t code) { g_LastError.store(code, std::memory_order_relaxed); }

// Reading also resets, so a code is reported once. Only the latest error is kept, and it is shared
// by all threads.
int32_t alGetError() { return g_LastError.exchange(AL_NO_ERROR, std::memory_order_relaxed); }

// The new context is not made current; alcMakeContextCurrent does that. It refers to the device
// without owning it, so alcDestroyContext leaves the device open.
ALCcontext* alcCreateContext(ALCdevice_struct* device, const int32_t*) {
  auto* context = static_cast<ALCcontext*>(KV_ALLOC_CLEAR(sizeof(ALCcontext)));
  if (!context) return nullptr;
  new (context) ALCcontext{};
  AL_Store3(context->listenerUp, 0.0f, 1.0f, 0.0f);
  AL_Store3(context->listenerAt, 0.0f, 0.0f, -1.0f);
  context->listenerGain = 1.0f;
  context->dopplerFactor = 1.0f;
  context->dopplerVelocity = 1.0f;
  context->speedOfSound = 343.3f;
  context->playListenerMask = 1;
  // Has to follow the placement new above, which would overwrite an initialised mutex.
  Mutex_Init(&context->lock, "ALC");
  context->nextSourceId = 1;
  context->nextBufferId = 1;
  context->device = device;
  return context;
}

bool alcMakeContextCurrent(ALCcontext* context) {
  g_CurrentContext.store(context, std::memory_order_release);
  return true;
}

ALCcontext* alcGetCurrentContext() { return g_CurrentContext.load(std::memory_order_acquire); }

void alcDestroyContext(ALCcontext* context) {
  if (!context) return;
  // A failed exchange writes the actual current context into its first argument, so a copy is
  // passed and context stays intact. Destroying a context that is not current leaves the current
  // one alone.
  ALCcontext* expected = context;
  g_CurrentContext.compare_exchange_strong(expected, nullptr, std::memory_order_acq_rel);
  Mutex_Lock(&context->lock);  // a block being mixed ends first
  // Source records live on two lists, those in use and those kept for reuse, and both must be
  // emptied.
  for (ALSourceRecord* list : {context->sourceHead, context->freeSources}) {
    while (list) {
      // The link is read before the record that holds it is freed.
      ALSourceRecord* next = list->next;
      KV_FREE(list);
      list = next;
    }
  }
  for (ALBufferRecord* buffer = context->bufferHead; buffer;) {
    ALBufferRecord* next = buffer->next;
    AL_FreeBufferRecord(buffer);
    buffer = next;
  }
  Mutex_Unlock(&context->lock);
  Mutex_Destroy(&context->lock);
  KV_FREE(context);
}

void alDistanceModel(int32_t model) {
  ALContextLock held;
  if (!held.context()) return;
  // The range test relies on the model constants running without gaps from the first to the last;
  // AL_NONE is accepted separately.
  if (model != AL_NONE && (model < AL_INVERSE_DISTANCE || model > AL_EXPONENT_DISTANCE_FADE)) {
    AL_SetError(AL_INVALID_VALUE);
    return;
  }
  held.context()->distanceModel = model;
}

void alListenerf(int32_t param, float value) {
  ALContextLock held;
  if (!held.context()) return;
  if (param != AL_GAIN) {
    AL_SetError(AL_INVALID_ENUM);
    return;
  }
  StoreListenerGain(held.context(), value);
}

void alListener3f(int32_t param, float x, float y, float z) {
  ALContextLock held;
  ALCcontext* context = held.context();
  if (!context) return;
  if (param == AL_POSITION) {
    AL_Store3(context->listenerPosition, x, y, z);
  } else if (param == AL_VELOCITY) {
    AL_Store3(context->listenerVelocity, x, y, z);
  } else {
    AL_SetError(AL_INVALID_ENUM);
  }
}

// The array's needed length depends on param: one value for the gain, three for position or
// velocity, six for orientation, facing vector first and up vector second.
void alListenerfv(int32_t param, const float* values) {
  ALContextLock held;
  ALCcontext* context = held.context();
  if (!context) return;
  if (!values) {
    AL_SetError(AL_INVALID_VALUE);
    return;
  }
  switch (param) {
    case AL_POSITION: AL_Store3(context->listenerPosition, values[0], values[1], values[2]); break;
    case AL_VELOCITY: AL_Store3(context->listenerVelocity, values[0], values[1], values[2]); break;
    case AL_GAIN: StoreListenerGain(context, values[0]); break;
    case AL_ORIENTATION:
      AL_Store3(context->listenerAt, values[0], values[1], values[2]);
      AL_Store3(context->listenerUp, values[3], values[4], values[5]);
      break;
    default: AL_SetError(AL_INVALID_ENUM); break;
  }
}
