// Binding the functions the data file names: each sequence's event members get method values of
// their event functions, and the first key of every moment keyframe its "event" method, once
// all code is loaded (function ids were resolved when the chunk was read; moment names here).
#include <iterator>

#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Code/GCObjectSeam.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/TimeLine/Keyframes.h"
#include "runtime/Files/TimeLine/SequenceLoad.h"
#include "runtime/Files/TimeLine/SequenceManager.h"
#include "runtime/Files/TimeLine/TrackKeys.h"
#include "runtime/Files/TimeLine/Sequence.h"

namespace {

constexpr const char* kEventMembers[] = {"event_create",     "event_destroy",    "event_clean_up",     "event_step",
                                         "event_step_begin", "event_step_end",   "event_async_system"};

// The result of the "method" built-in over a null object reference and the function id; false
// when it gives no method object.
bool MakeMethod(int32_t functionId, RValue* result) {
  int32_t methodId = -1;
  RValue_InitUndefined(result);
  if (!Function_FindByName("method", &methodId) || !Function_IsBuiltin(methodId)) return false;
  RValue args[2];
  RValue_FromObject(&args[0], nullptr);
  RValue_FromReal(&args[1], functionId);
  Function_Entry(methodId).handler(result, nullptr, nullptr, 2, args);
  if (RValue_Kind(result) == KIND_STRUCT && result->obj != nullptr) return true;
  RValue_FreeIfRef(result);
  return false;
}

void BindEvents(CSequence* sequence) {
  sequence->eventFunctions.ForEach([&](auto* cell) {
    RValue method;
    if (cell->key < 0 || cell->key >= int32_t(std::size(kEventMembers)) || !MakeMethod(cell->value, &method)) return;
    sequence->SetMemberValue(kEventMembers[cell->key], &method, 0);
    RValue_FreeIfRef(&method);
  });
}

void BindMoments(CSequence* sequence) {
  auto* store = static_cast<CKeyFrameStore<CMomentEventKey>*>(sequence->momentKeyframes);
  if (store == nullptr) return;
  for (int32_t i = 0; i < store->GetCount(); ++i) {
    auto* first = store->KeyframeAt(i)->GetFirstChannel();
    CMomentEventKey* key = first != nullptr ? first->value : nullptr;
    if (key == nullptr || key->eventName == nullptr) continue;
    int32_t id = -1;
    RValue method;
    if (Function_FindByName(key->eventName, &id)) {
      key->SetMemberReal("event", -1, 0);
      if (MakeMethod(id, &method)) {
        key->SetMemberValue("event", &method, 0);
        GC_WriteBarrier(key, method.obj);
        RValue_FreeIfRef(&method);
      }
    }
    Sequence_FreeName(&key->eventName);
  }
}

}  // namespace

bool Sequence_BindEventFunctions() {
  for (int32_t i = 0; i < CSequenceManager::SequenceCapacity(); ++i) {
    CSequence* sequence = CSequenceManager::GetSequence(i);
    if (sequence == nullptr) continue;
    BindEvents(sequence);
    BindMoments(sequence);
  }
  return true;
}
