// The audio built-ins over buffer sounds, play queues, recorders and streams.
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Function/FunctionSoundSupport.h"
#include "runtime/Files/Sound/Audio_BufferSounds.h"
#include "runtime/Files/Sound/Audio_Recording.h"

namespace sound_builtins {

// Each handler reads its arguments by position, hands them to one Audio_ operation and stores that
// operation's return value in result as a real. The gated handlers are split in two by their
// macro: an outer function tests the launch setting and the body written here runs only when audio
// is enabled. With audio off, no argument is read and no audio call is made, and result is left
// untouched by the handler.
KV_AUDIO_BUILTIN(F_AudioCreateBufferSound) {
  RValue_AssignReal(result, Audio_CreateBufferSound(KVGI32(args, 0), KVGI32(args, 1), KVGI32(args, 2),
                                                    KVGI32(args, 3), KVGI32(args, 4), KVGI32(args, 5)));
}
KV_AUDIO_BUILTIN(F_AudioFreeBufferSound) { RValue_AssignReal(result, Audio_FreeBufferSound(KVGI32(args, 0))); }
KV_AUDIO_BUILTIN(F_AudioCreatePlayQueue) {
  RValue_AssignReal(result, Audio_CreatePlayQueue(KVGI32(args, 0), KVGI32(args, 1), KVGI32(args, 2)));
}
KV_AUDIO_BUILTIN(F_AudioFreePlayQueue) { RValue_AssignReal(result, Audio_FreePlayQueue(KVGI32(args, 0))); }
KV_AUDIO_BUILTIN(F_AudioQueueSound) {
  RValue_AssignReal(result, Audio_QueueSound(KVGI32(args, 0), KVGI32(args, 1), KVGI32(args, 2), KVGI32(args, 3)));
}
KV_AUDIO_BUILTIN(F_AudioStartRecording) { RValue_AssignReal(result, Audio_StartRecording(KVGI32(args, 0))); }
// Not gated: a recorder can always be asked to stop.
KV_BUILTIN(F_AudioStopRecording) { RValue_AssignReal(result, Audio_StopRecording(KVGI32(args, 0))); }
KV_AUDIO_BUILTIN(F_AudioGetRecorderCount) { RValue_AssignReal(result, Audio_GetRecorderCount()); }
KV_AUDIO_BUILTIN(F_AudioGetRecorderInfo) { RValue_AssignReal(result, Audio_GetRecorderInfo(KVGI32(args, 0))); }
// The argument is read as text, where the other handlers read numbers; the answer is still a real.
KV_AUDIO_BUILTIN(F_AudioCreateStream) { RValue_AssignReal(result, Audio_CreateStream(KVGS(args, 0))); }
KV_AUDIO_BUILTIN(F_AudioDestroyStream) { RValue_AssignReal(result, Audio_DestroyStream(KVGI32(args, 0))); }

}  // namespace sound_builtins
