// The layer built-ins on sequence elements: placing sequences on layers and taking them off,
// their placement, and the play head of the sequence instance that a live element drives.
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Function/FunctionTable.h"
#include "runtime/Files/Function/Function_LayerHandlers.h"
#include "runtime/Files/Function/Function_LayerSupport.h"
#include "runtime/Files/Function/SequenceArguments.h"
#include "runtime/Files/Room/Layer.h"
#include "runtime/Files/Room/LayerManagement.h"
#include "runtime/Files/Room/LayerSequenceHooks.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Files/TimeLine/Sequence.h"
#include "runtime/Files/TimeLine/SequenceManager.h"

using namespace layer_builtin;

namespace {

// The sequence element of argument 0; a console line names the built-in when it is missing.
CLayerSequenceElement* Placed(RValue* result, int32_t argc, RValue* args, int32_t wanted, const char* name,
                              bool warn) {
  // `wanted` counts all arguments, the element included: 2 for the setters and 1 for the getters.
  // The setters ask for the console line through `warn`, while the getters stay silent and leave
  // the preset result.
  if (!Begin(result, argc, wanted, name)) return nullptr;
  auto* element = Find<CLayerSequenceElement>(args, LAYER_ELEMENT_SEQUENCE);
  if (element == nullptr && warn) Console("%s() - invalid sequence element specified", name);
  return element;
}

// The playing instance of the sequence element of argument 0; null, silently, when either is
// missing.
CSequenceInstance* Playing(RValue* result, int32_t argc, RValue* args, int32_t wanted, const char* name,
                           double preset = -1) {
  // Two lookups in a row: the element by its id, then the instance by the number the element
  // holds. An element can exist without a playing instance, so null does not prove that the
  // element is missing. The result keeps `preset` in both cases.
  if (!Begin(result, argc, wanted, name, preset)) return nullptr;
  const auto* element = Find<CLayerSequenceElement>(args, LAYER_ELEMENT_SEQUENCE);
  return element != nullptr ? CSequenceManager::GetInstance(element->sequenceInstance) : nullptr;
}

}  // namespace

// Layer and sequence are both checked before the element is allocated, so a failed call leaves
// nothing behind to free.
KV_BUILTIN(F_LayerSequenceCreate) {
  if (!Begin(result, argc, 4, "layer_sequence_create")) return;
  CLayer* layer = LayerOrError(args, "layer_sequence_create() - could not find specified layer in current room");
  if (layer == nullptr) return;
  const CSequence* sequence = Sequence_FromValue(&args[3]);
  if (sequence == nullptr) return Error_ReportText("layer_sequence_create() - couldn't find specified sequence\n");
  const double x = KVGR(args, 1), y = KVGR(args, 2);
  CLayerSequenceElement* element = Layer_AllocSequenceElement();
  element->x = float(x);
  element->y = float(y);
  // Only the sequence's index is kept in the element, not the pointer. No playing instance is set
  // here, so the play head built-ins have nothing to act on until the element gets one.
  element->sequence = sequence->index;
  RValue_FromReal(result, Place(Layer_GetTargetRoom(), layer, element));
}

// The destroy event first, then the element goes (with its clean-up event and instance).
KV_BUILTIN(F_LayerSequenceDestroy) {
  if (!Begin(result, argc, 1, "layer_sequence_destroy")) return;
  const auto* element = Find<CLayerSequenceElement>(args, LAYER_ELEMENT_SEQUENCE);
  if (element == nullptr) return;
  // The event is sent only while an instance is playing and a hook is installed; without either,
  // the element is simply destroyed.
  if (CSequenceManager::GetInstance(element->sequenceInstance) != nullptr && g_LayerSequenceHooks.callEvent != nullptr) {
    g_LayerSequenceHooks.callEvent(element->sequenceInstance, "event_destroy");
  }
  // The id is read from the argument again and looked up afresh. The event above may run script
  // that destroys the element itself, so `element` must not be used after it.
  DestroyOfKind(KVGI32(args, 0), LAYER_ELEMENT_SEQUENCE);
}

// Both lookups must succeed and the element must be on that very layer: a sequence element on
// another layer gives 0.
KV_BUILTIN(F_LayerSequenceExists) {
  if (!Begin(result, argc, 2, "layer_sequence_exists", 0)) return;
  const CLayer* layer = FindLayer(args, 0);
  const CLayerElement* element = FindElement(args, 1, LAYER_ELEMENT_SEQUENCE);
  if (layer != nullptr && element != nullptr && element->layer == layer) RValue_FromReal(result, 1);
}

// Makes a setter and getter pair for one placement field. The setter also marks the field as
// overridden in `overrides`; the bits are only ever added here, so one setter does not undo the
// mark of another. The getter reads the element's own field and needs no playing instance.
#define KV_SEQUENCE_PLACE(setter, getter, field, bit, setName, getName)               \
  KV_BUILTIN(setter) {                                                                 \
    if (auto* e = Placed(result, argc, args, 2, setName, true)) {                      \
      e->field = KVGF(args, 1);                                                        \
      e->overrides |= bit;                                                             \
    }                                                                                  \
  }                                                                                    \
  KV_BUILTIN(getter) {                                                                 \
    if (const auto* e = Placed(result, argc, args, 1, getName, false)) RValue_FromReal(result, e->field); \
  }
// x and y share one bit, as do the two scales: setting x alone marks the whole position as
// overridden, with y at the value the element holds.
KV_SEQUENCE_PLACE(F_LayerSequenceX, F_LayerSequenceGetX, x, SEQUENCE_OVERRIDE_POSITION, "layer_sequence_x",
                  "layer_sequence_get_x")
KV_SEQUENCE_PLACE(F_LayerSequenceY, F_LayerSequenceGetY, y, SEQUENCE_OVERRIDE_POSITION, "layer_sequence_y",
                  "layer_sequence_get_y")
KV_SEQUENCE_PLACE(F_LayerSequenceAngle, F_LayerSequenceGetAngle, angle, SEQUENCE_OVERRIDE_ANGLE,
                  "layer_sequence_angle", "layer_sequence_get_angle")
KV_SEQUENCE_PLACE(F_LayerSequenceXscale, F_LayerSequenceGetXscale, xScale, SEQUENCE_OVERRIDE_SCALE,
                  "layer_sequence_xscale", "layer_sequence_get_xscale")
KV_SEQUENCE_PLACE(F_LayerSequenceYscale, F_LayerSequenceGetYscale, yScale, SEQUENCE_OVERRIDE_SCALE,
                  "layer_sequence_yscale", "layer_sequence_get_yscale")
#undef KV_SEQUENCE_PLACE

// The head is held within [0, length]; setting it where it is changes nothing.
KV_BUILTIN(F_LayerSequenceHeadpos) {
  CSequenceInstance* instance = Playing(result, argc, args, 2, "layer_sequence_headpos");
  if (instance == nullptr) return;
  float p = KVGF(args, 1);
  // Written as a negated test so that NaN, which fails every comparison, becomes 0 too.
  if (!(p > 0)) p = 0;
  if (const CSequence* sequence = CSequenceManager::GetSequence(instance->sequenceIndex)) {
    // With a length of 60, 75 becomes 60 and 60 itself stays, while -5 was already raised to 0.
    // When the sequence can't be found only the lower bound applies.
    if (!(p < sequence->length)) p = sequence->length;
  }
  // Both heads have to match. If the instance has just moved and only the current head equals `p`,
  // the previous one still needs setting.
  if (instance->headPosition == p && instance->previousHead == p) return;
  // Both heads move together, so the jump does not look like a stretch that was played.
  instance->headPosition = instance->previousHead = p;
  // No null test is needed: Playing has already found this element by the same argument, and
  // nothing since has removed it.
  auto* element = Find<CLayerSequenceElement>(args, LAYER_ELEMENT_SEQUENCE);
  element->overrides |= SEQUENCE_OVERRIDE_HEAD;
}

// Only the sign counts: 2.5 becomes 1 and -0.2 becomes -1, while 0 leaves the direction as it was.
// How fast the head moves is set apart from this, by layer_sequence_speedscale.
KV_BUILTIN(F_LayerSequenceHeaddir) {
  CSequenceInstance* instance = Playing(result, argc, args, 2, "layer_sequence_headdir");
  if (instance == nullptr) return;
  const float direction = KVGF(args, 1);
  if (direction > 0) instance->headDirection = 1;
  else if (direction < 0) instance->headDirection = -1;
}

KV_BUILTIN(F_LayerSequencePause) {
  if (CSequenceInstance* instance = Playing(result, argc, args, 1, "layer_sequence_pause")) instance->Pause();
}

// Resumes; a finished instance starts again from the end it plays away from.
KV_BUILTIN(F_LayerSequencePlay) {
  CSequenceInstance* instance = Playing(result, argc, args, 1, "layer_sequence_play");
  if (instance == nullptr) return;
  instance->Play();
  // An instance that was only paused goes on from where its head stands; the rewind below is for
  // finished ones.
  if (!instance->finished) return;
  const CSequence* sequence = CSequenceManager::GetSequence(instance->sequenceIndex);
  // Forward play starts again at 0 and backward play at the last frame, so a length of 60 gives
  // 59. If the sequence is missing, a backward instance keeps its head but still loses the
  // finished mark below.
  if (instance->headDirection >= 0) instance->headPosition = instance->previousHead = 0;
  else if (sequence != nullptr) instance->headPosition = instance->previousHead = sequence->length - 1;
  instance->finished = false;
}

KV_BUILTIN(F_LayerSequenceSpeedscale) {
  if (CSequenceInstance* instance = Playing(result, argc, args, 2, "layer_sequence_speedscale")) {
    instance->speedScale = KVGF(args, 1);
  }
}

KV_BUILTIN(F_LayerSequenceGetHeadpos) {
  if (const auto* i = Playing(result, argc, args, 1, "layer_sequence_get_headpos")) RValue_FromReal(result, i->headPosition);
}
// Without a playing instance the answer is 1, the forward direction, where the other play head
// getters give -1.
KV_BUILTIN(F_LayerSequenceGetHeaddir) {
  if (const auto* i = Playing(result, argc, args, 1, "layer_sequence_get_headdir", 1)) {
    RValue_FromReal(result, i->headDirection);
  }
}
KV_BUILTIN(F_LayerSequenceGetSpeedscale) {
  if (const auto* i = Playing(result, argc, args, 1, "layer_sequence_get_speedscale")) RValue_FromReal(result, i->speedScale);
}
// Three answers are possible: 1 for paused, 0 for running and -1 when there is no playing
// instance.
KV_BUILTIN(F_LayerSequenceIsPaused) {
  if (const auto* i = Playing(result, argc, args, 1, "layer_sequence_is_paused")) RValue_FromReal(result, i->paused ? 1 : 0);
}
// As with the paused state, -1 means that there is no instance to ask.
KV_BUILTIN(F_LayerSequenceIsFinished) {
  if (const auto* i = Playing(result, argc, args, 1, "layer_sequence_is_finished")) {
    RValue_FromReal(result, i->finished ? 1 : 0);
  }
}

// The length belongs to the sequence and not to the instance, so a second lookup by index is
// needed. If that fails, the result stays -1.
KV_BUILTIN(F_LayerSequenceGetLength) {
  const auto* i = Playing(result, argc, args, 1, "layer_sequence_get_length");
  const CSequence* sequence = i != nullptr ? CSequenceManager::GetSequence(i->sequenceIndex) : nullptr;
  if (sequence != nullptr) RValue_FromReal(result, sequence->length);
}

// Gives the script the sequence object itself, not its index; -1 is left when either lookup fails.
KV_BUILTIN(F_LayerSequenceGetSequence) {
  const auto* i = Playing(result, argc, args, 1, "layer_sequence_get_sequence");
  if (CSequence* sequence = i != nullptr ? CSequenceManager::GetSequence(i->sequenceIndex) : nullptr) {
    RValue_FromObject(result, sequence);
  }
}

KV_BUILTIN(F_LayerSequenceGetInstance) {
  if (CSequenceInstance* i = Playing(result, argc, args, 1, "layer_sequence_get_instance")) RValue_FromObject(result, i);
}

KV_BUILTIN(F_SequenceInstanceExists) {
  if (!Begin(result, argc, 1, "sequence_instance_exists", 0, true)) return;
  CRoom* room = Layer_GetTargetRoom();
  if (room == nullptr) return;
  const int32_t wanted = KVGI32(args, 0);
  for (int32_t i = 0; i < room->sequenceElementCount; ++i) {
    // The room keeps ids, not pointers, so each one is looked up again. An id that no longer leads
    // to a sequence element is skipped and the search goes on.
    const CLayerElement* element = Layer_FindElement(room, int32_t(room->sequenceElementIds[i]));
    if (element == nullptr || element->kind != LAYER_ELEMENT_SEQUENCE) continue;
    // Compared with the sequence index that layer_sequence_create stored in the element. The first
    // match ends the search.
    if (static_cast<const CLayerSequenceElement*>(element)->sequence != wanted) continue;
    RValue_FromBool(result, 1);
    return;
  }
}
