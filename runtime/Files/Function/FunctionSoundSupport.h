// What the audio built-in handlers share: the no-audio gate and the handlers of the buffer,
// queue, recording and stream rows, which live beside their own operations.
#pragma once
#include "runtime/Files/Function/FunctionTable.h"
#include "runtime/Platform/LaunchSettings.h"

// A built-in gated by "-noaudio": `name` returns at once (result undefined) while the switch is
// set, else runs `name##Body`.
#define KV_AUDIO_BUILTIN(name)                                                                   \
  void name##Body(RValue* result, KVObjectBase* self, KVObjectBase* other, int32_t argc,         \
                  RValue* args);                                                                 \
  KV_BUILTIN(name) {                                                                             \
    if (g_LaunchSettings.audioEnabled) name##Body(result, self, other, argc, args);                      \
  }                                                                                              \
  void name##Body([[maybe_unused]] RValue* result, [[maybe_unused]] KVObjectBase* self,          \
                  [[maybe_unused]] KVObjectBase* other, [[maybe_unused]] int32_t argc,           \
                  [[maybe_unused]] RValue* args)

namespace sound_builtins {
KV_BUILTIN(F_AudioCreateBufferSound);
KV_BUILTIN(F_AudioFreeBufferSound);
KV_BUILTIN(F_AudioCreatePlayQueue);
KV_BUILTIN(F_AudioFreePlayQueue);
KV_BUILTIN(F_AudioQueueSound);
KV_BUILTIN(F_AudioStartRecording);
KV_BUILTIN(F_AudioStopRecording);
KV_BUILTIN(F_AudioGetRecorderCount);
KV_BUILTIN(F_AudioGetRecorderInfo);
KV_BUILTIN(F_AudioCreateStream);
KV_BUILTIN(F_AudioDestroyStream);
}  // namespace sound_builtins
