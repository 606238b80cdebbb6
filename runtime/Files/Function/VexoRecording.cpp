// The input recorder's built-ins of the web-games service group.
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Function/VexoBuiltins.h"
#include "runtime/Files/IO/InputRecorder.h"

// A recording that does not load is not played: the recorder stays idle.
KV_BUILTIN(F_PwtInputPlayback) {
  if (InputRecorder_Load(KVGS(args, 0))) InputRecorder_StartPlayback();
}

KV_BUILTIN(F_PwtRecordInputPlayback) { InputRecorder_StartRecording(KVGI32(args, 0)); }
KV_BUILTIN(F_PwtSaveInputPlayback) { InputRecorder_Save(KVGS(args, 0)); }
