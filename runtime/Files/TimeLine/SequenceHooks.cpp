// Where the sequence player plugs in: the layer code makes and frees an element's instance
// through it, and the frame update plays the room's sequences and raises their step events.
#include "runtime/Files/Room/Layer.h"
#include "runtime/Files/Room/LayerSequenceHooks.h"
#include "runtime/Files/Run/RunFrameHooks.h"
#include "runtime/Files/Sprite/Sprite.h"
#include "runtime/Files/TimeLine/Sequence.h"
#include "runtime/Files/TimeLine/SequenceEvents.h"
#include "runtime/Files/TimeLine/SequenceManager.h"
#include "runtime/Files/TimeLine/SpriteSequence.h"

namespace {

// Returns the new instance's index for the layer code to keep, or -1 if none could be made.
int32_t CreateForElement(const CLayerSequenceElement* element) {
  CSequenceInstance* instance = CSequenceManager::CreateInstance();
  if (instance == nullptr) return -1;
  instance->sequenceIndex = element->sequence;
  instance->headPosition = element->headPosition;
  // The element's speed scale is taken over only if its sequence exists; otherwise the instance
  // keeps the value it was created with.
  if (CSequenceManager::GetSequence(element->sequence) != nullptr) instance->speedScale = element->speedScale;
  instance->elementID = element->id;
  return instance->index;
}

// Works from the index each time, so an index that no longer names an instance is ignored.
void CallEvent(int32_t index, const char* event) {
  CSequenceInstance* instance = CSequenceManager::GetInstance(index);
  if (instance != nullptr) Sequence_CallEventMethod(CSequenceManager::GetSequence(instance->sequenceIndex), instance, event);
}

}  // namespace

void Sequence_InstallHooks() {
  g_SpriteSequenceReader = Sprite_ReadSequence;
  g_LayerSequenceHooks.createInstance = CreateForElement;
  g_LayerSequenceHooks.callEvent = CallEvent;
  g_LayerSequenceHooks.destroyInstance = [](int32_t index) {
    CSequenceManager::DestroyInstance(CSequenceManager::GetInstance(index));
  };
  g_RunFrameHooks.sequenceStepEvent = [](CRoom* room, int32_t number) {
    // Type 3 selects the step events: number 0 is the step, 1 the begin step and 2 the end step.
    CSequenceManager::BroadcastEvent(room, 3, number);
  };
  g_RunFrameHooks.sequenceUpdate = CSequenceManager::Update;
  g_RunFrameHooks.sequenceBroadcastMessages = [] {
    // Dispatch leaves its list filled, so the clear must follow it; without it the same sprite
    // messages would be sent again on the next call.
    Sequence_DispatchSpriteMessages();
    Sequence_ClearSpriteMessages();
  };
}
