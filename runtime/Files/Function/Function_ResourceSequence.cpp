// The sequence built-ins: creating and destroying sequences, their name, speed, length, mode,
// the objects and tracks they hold, and overriding the object of a playing instance's keys.
// A sequence argument is a struct, a name or a table index (Sequence_FromValue).
#include <vector>

#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Function/FunctionResource.h"
#include "runtime/Files/Function/FunctionTable.h"
#include "runtime/Files/Function/SequenceArguments.h"
#include "runtime/Files/TimeLine/Sequence.h"
#include "runtime/Files/TimeLine/SequenceManager.h"
#include "runtime/Files/TimeLine/SequencePropertySupport.h"

namespace {

// The count test of the getters and setters: "<name>() - wrong number of arguments".
bool Counted(int32_t argc, int32_t want, const char* name) {
  // The count must match exactly; extra arguments are refused as well as missing ones.
  if (argc == want) return true;
  Error_Report("%s() - wrong number of arguments", name);
  return false;
}

// The sequence of argument 0 after the count test; null (the result still -1) when none.
CSequence* SequenceArg(RValue* result, RValue* args, int32_t argc, int32_t want, const char* name) {
  // The preset comes before every test, so a wrong count or an unknown sequence leaves -1 without
  // more work in the callers. Setters do not write the result again, so they answer -1 even when
  // they succeed.
  RValue_FromReal(result, -1);
  // The count is tested first, so args[0] is only read when the argument is there. A value that
  // names no sequence gives null without a report from here.
  return Counted(argc, want, name) ? Sequence_FromValue(&args[0]) : nullptr;
}

KV_BUILTIN(F_SequenceCreate) {
  RValue_FromReal(result, -1);
  if (CSequence* sequence = CSequenceManager::CreateSequence()) RValue_FromObject(result, sequence);
  else Error_Report("sequence_create() - could not create new sequence");
}

KV_BUILTIN(F_SequenceDestroy) {
  // The result stays -1 on every way out, also after a successful destroy. Only the reports tell
  // the cases apart.
  RValue_FromReal(result, -1);
  if (argc != 1) {
    Error_Report("sequence_destroy() - requires a sequence ID or object");
    return;
  }
  CSequence* sequence = Sequence_FromValue(&args[0]);
  if (sequence == nullptr) {
    // This test must come before the fromDataFile test, which reads through the pointer.
    Error_Report("sequence_destroy() - specified sequence not valid");
  } else if (sequence->fromDataFile) {
    Error_Report("sequence_destroy() - can't delete a sequence created in the IDE");
  } else {
    // Only sequences not loaded from the data file get this far.
    CSequenceManager::DestroySequence(sequence);
  }
}

KV_BUILTIN(F_SequenceExists) {
  RValue_FromReal(result, 0);
  if (argc != 1) {
    Error_Report("sequence_exists() - requires a sequence ID or struct");
    return;
  }
  bool exists = false;
  if (RValue_Kind(&args[0]) == KIND_STRUCT) {
    // The kind is checked before the manager is asked, so a struct of another kind answers 0. A
    // sequence struct counts only while the manager recognises it.
    exists = Sequence_ValueIsKind(&args[0], OBJECT_KIND_SEQUENCE) && CSequenceManager::IsSequence(args[0].obj);
  } else if (RValue_Kind(&args[0]) != KIND_STRING) {
    // Other values are read as a table index. A string is not looked up by name here and answers
    // 0, although sequence_get accepts whatever Sequence_FromValue can resolve.
    exists = CSequenceManager::GetSequence(KVGI32(args, 0)) != nullptr;
  }
  RValue_FromReal(result, exists ? 1 : 0);
}

KV_BUILTIN(F_SequenceGet) {
  RValue_FromReal(result, -1);
  if (argc != 1) {
    Error_Report("sequence_get() - requires a sequence ID");
    return;
  }
  // The answer is the sequence's own struct, so a script can pass an index or a name in and work
  // on the object from then on.
  if (CSequence* sequence = Sequence_FromValue(&args[0])) RValue_FromObject(result, sequence);
  else Error_Report("sequence_get() - specified sequence not valid");
}

KV_BUILTIN(F_SequenceGetName) {
  if (CSequence* s = SequenceArg(result, args, argc, 1, "sequence_get_name")) {
    // A sequence without a name answers an empty string, which keeps it apart from the -1 of a
    // sequence that was not found.
    RValue_InitString(result, s->name != nullptr ? s->name : "");
  }
}

KV_BUILTIN(F_SequenceName) {
  if (CSequence* s = SequenceArg(result, args, argc, 2, "sequence_name")) {
    // The address of the name field is passed, so the helper can replace the pointer held by the
    // sequence itself.
    SequenceProperty_ReplaceText(&s->name, &args[1]);
  }
}

KV_BUILTIN(F_SequenceGetFps) {
  if (CSequence* s = SequenceArg(result, args, argc, 1, "sequence_get_fps")) RValue_FromReal(result, s->playbackSpeed);
}

KV_BUILTIN(F_SequenceFps) {
  if (CSequence* s = SequenceArg(result, args, argc, 2, "sequence_fps")) {
    const float speed = KVGF(args, 1);
    // Negative speeds become 0: -5 is stored as 0 and 12.5 stays 12.5. A NaN fails the comparison
    // and also ends as 0.
    s->playbackSpeed = speed > 0 ? speed : 0;
  }
}

KV_BUILTIN(F_SequenceGetLength) {
  if (CSequence* s = SequenceArg(result, args, argc, 1, "sequence_get_length")) RValue_FromReal(result, s->length);
}

KV_BUILTIN(F_SequenceLength) {
  if (CSequence* s = SequenceArg(result, args, argc, 2, "sequence_length")) {
    const int32_t length = KVGI32(args, 1);
    // The length is read as a whole number, held at 0 or above and then stored as a float, so -3
    // gives 0 and 90 gives 90.
    s->length = float(length > 0 ? length : 0);
  }
}

KV_BUILTIN(F_SequenceGetLoopmode) {
  if (CSequence* s = SequenceArg(result, args, argc, 1, "sequence_get_loopmode")) RValue_FromReal(result, s->loopmode);
}

KV_BUILTIN(F_SequenceLoopmode) {
  // The mode is stored as read, without a range test in this built-in.
  if (CSequence* s = SequenceArg(result, args, argc, 2, "sequence_loopmode")) s->loopmode = KVGI32(args, 1);
}

void NumberArray(RValue* result, const std::vector<int32_t>& numbers) {
  // The array helper takes doubles, so the whole numbers are widened first. Every int32_t fits a
  // double exactly.
  const std::vector<double> values(numbers.begin(), numbers.end());
  SequenceProperty_NumberArray(result, values.data(), int32_t(values.size()));
}

KV_BUILTIN(F_SequenceGetObjects) {
  if (CSequence* s = SequenceArg(result, args, argc, 1, "sequence_get_objects")) {
    std::vector<int32_t> objects;
    s->GetObjectIndices(&objects);
    NumberArray(result, objects);
  }
}

KV_BUILTIN(F_SequenceGetTracks) {
  if (CSequence* s = SequenceArg(result, args, argc, 1, "sequence_get_tracks")) {
    std::vector<int32_t> ids;
    // The walk follows next from the first track only, so the list holds the top-level tracks in
    // chain order. Sub-tracks hang off firstChild and are listed by sequence_track_get_tracks.
    for (const CSequenceBaseTrack* t = s->firstTrack; t != nullptr; t = t->next) ids.push_back(t->trackId);
    NumberArray(result, ids);
  }
}

KV_BUILTIN(F_SequenceInstanceOverrideObject) {
  RValue_FromReal(result, -1);
  if (argc != 3) {
    Error_Report("sequence_instance_override_object() - wrong number of arguments");
    return;
  }
  // The kind test guards the cast: any other value becomes null instead of being treated as an
  // instance.
  auto* instance = Sequence_ValueIsKind(&args[0], OBJECT_KIND_SEQUENCE_INSTANCE)
                       ? static_cast<CSequenceInstance*>(args[0].obj)
                       : nullptr;
  // The instance refers to its sequence by index, so it also has to name a sequence the manager
  // still finds. The null test comes first because the index is read from the instance.
  if (instance == nullptr || CSequenceManager::GetSequence(instance->sequenceIndex) == nullptr) {
    Error_Report("sequence_instance_override_object() - specified sequence instance is not valid");
    return;
  }
  // Nothing is written to the result after this call, so a successful override also answers -1.
  instance->OverrideObject(KVGI32(args, 1), KVGI32(args, 2));
}

// The counts here repeat the ones the handlers test themselves. Both must change together when a
// built-in gains an argument.
constexpr BuiltinTableEntry kSequenceBuiltins[] = {
    {"sequence_create", F_SequenceCreate, 0},
    {"sequence_destroy", F_SequenceDestroy, 1},
    {"sequence_exists", F_SequenceExists, 1},
    {"sequence_get", F_SequenceGet, 1},
    {"sequence_get_name", F_SequenceGetName, 1},
    {"sequence_name", F_SequenceName, 2},
    {"sequence_get_fps", F_SequenceGetFps, 1},
    {"sequence_fps", F_SequenceFps, 2},
    {"sequence_get_length", F_SequenceGetLength, 1},
    {"sequence_length", F_SequenceLength, 2},
    {"sequence_get_loopmode", F_SequenceGetLoopmode, 1},
    {"sequence_loopmode", F_SequenceLoopmode, 2},
    {"sequence_get_objects", F_SequenceGetObjects, 1},
    {"sequence_get_tracks", F_SequenceGetTracks, 1},
    {"sequence_instance_override_object", F_SequenceInstanceOverrideObject, 3},
};

}  // namespace

// The rows refer to a table with static storage, so they can be kept after this call returns.
BuiltinRows Resource_SequenceRows() { return RowsOf(kSequenceBuiltins); }
