// The collector built-ins: thin calls into the collector's settings (GC.h).
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/Array.h"
#include "runtime/Files/Code/GC.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/Struct.h"
#include "runtime/Files/Function/Function_Misc.h"

namespace misc_builtins {

// Lets scripts steer and inspect the garbage collector. The handlers keep no state of their own:
// they convert one argument or one answer and leave the rest to the GC functions, and only the
// statistics query builds a struct.
KV_BUILTIN(F_GCCollect) { GC_RequestCollect(); }

KV_BUILTIN(F_GCEnable) { GC_SetEnabled(KVGB(args, 0)); }

KV_BUILTIN(F_GCIsEnabled) { RValue_FromReal(result, GC_IsEnabled() ? 1.0 : 0.0); }

KV_BUILTIN(F_GCTargetFrameTime) {
  const int64_t microseconds = Arg_GetInt64(args, 0);
  // Negative times are raised to 0, so -50 is stored as 0.
  GC_SetTargetFrameTime(microseconds < 0 ? 0 : microseconds);
}

KV_BUILTIN(F_GCGetTargetFrameTime) { RValue_FromInt64(result, GC_GetTargetFrameTime()); }

KV_BUILTIN(F_GCGetStats) {
  GCStats stats{};
  // The figures are copied into a local first, so the struct and array created below are built
  // from numbers already taken.
  GC_GetStats(&stats);
  RValue_FreeIfRef(result);
  KVObjectBase* object = RValue_NewStruct(result);
  Struct_InitPlainObject(result);
  object->SetMemberReal("objects_touched", stats.objectsTouched, 0);
  object->SetMemberReal("objects_collected", stats.objectsCollected, 0);
  object->SetMemberReal("traversal_time", static_cast<double>(stats.traversalTime), 0);
  object->SetMemberReal("collection_time", stats.collectionTime, 0);
  object->SetMemberReal("gc_frame", stats.gcFrame, 0);
  object->SetMemberReal("generation_collected", stats.generationCollected, 0);
  object->SetMemberReal("num_generations", GC_GENERATION_COUNT, 0);

  RValue generations;
  RefDynamicArrayOfRValue* array = Array_CreateEmpty();
  array->owner = g_CurrentArrayOwner;
  // The slots must exist before the loop fills them; index g holds the object count of generation
  // g.
  array->Grow(GC_GENERATION_COUNT);
  for (int32_t g = 0; g < GC_GENERATION_COUNT; ++g) {
    RValue_FromReal(array->ElementAt(g), stats.objectsInGeneration[g]);
  }
  generations.arr = array;
  generations.kind = KIND_ARRAY;
  generations.flags = 0;
  object->SetMemberValue("num_objects_in_generation", &generations, 0);
  // The local reference is released only after the struct has been given the array.
  RValue_FreeIfRef(&generations);
}

}  // namespace misc_builtins
