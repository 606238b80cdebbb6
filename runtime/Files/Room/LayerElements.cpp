// Putting elements on layers, giving them their running state, and taking them off again.
#include "runtime/Files/Function/FunctionInstance.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/InstanceIdMap.h"
#include "runtime/Files/Room/Layer.h"
#include "runtime/Files/Room/LayerList.h"
#include "runtime/Files/Room/LayerManagement.h"
#include "runtime/Files/Room/LayerRoomMaps.h"
#include "runtime/Files/Room/LayerSequenceHooks.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Platform/Console.h"

// Each hook is tested for null before its call. Without createInstance no sequence element can
// start; a missing callEvent or destroyInstance is simply passed over.
LayerSequenceHooks g_LayerSequenceHooks;

namespace {

// Instance elements that name this id destroy no instance.
constexpr int32_t kNoInstanceId = -14;

CLayerInstanceElement* AsInstance(CLayerElement* element) {
  return element->kind == LAYER_ELEMENT_INSTANCE ? static_cast<CLayerInstanceElement*>(element) : nullptr;
}

// True for the leading group of a layer's list. An instance element that is not bound yet does not
// count, so it ends the scan in Layer_InsertElement just as a sprite would.
bool LeadsTheList(CLayerElement* element) {
  const CLayerInstanceElement* instanceElement = AsInstance(element);
  return instanceElement != nullptr && instanceElement->instance != nullptr &&
         (instanceElement->instance->instanceFlags & INSTANCE_DEACTIVATED) == 0;
}

void LinkBefore(CLayer* layer, CLayerElement* element, CLayerElement* before) {
  LayerList_LinkBefore(layer->elements, element, before);
}
void Unlink(CLayer* layer, CLayerElement* element) { LayerList_Unlink(layer->elements, element); }

// Drops both ways of finding the element by id, the map and the one-entry cache. This has to go
// with freeing the element, or a lookup could return a record that is back in its pool.
void ForgetElement(CRoom* room, CLayerElement* element) {
  room->elementMap.Remove(element->id);
  if (room->lastElement == element) room->lastElement = nullptr;
}

void StartInstanceElement(CRoom* room, CLayer* layer, CLayerInstanceElement* element) {
  if (element->instanceId < 0) return;
  CInstance* instance = Instance_FindById(element->instanceId);
  // Without such an instance the element stays on its layer unbound and not live, so a later
  // Layer_StartElement can try again.
  if (instance == nullptr) return;
  if ((instance->instanceFlags & INSTANCE_ON_LAYER) != 0) {
    // Another element of the room bound to this instance gives way to this one.
    if (CLayer* other = Layer_Find(room, instance->layerId)) {
      for (CLayerElement* at = other->elements.first; at != nullptr; at = at->next) {
        CLayerInstanceElement* bound = AsInstance(at);
        if (bound == nullptr || bound == element || bound->instance != instance) continue;
        // The instance's flag and layer id are left alone here because they are set for the new
        // element below.
        Unlink(other, bound);
        ForgetElement(room, bound);
        Layer_FreeElement(bound);
        // The loop must end here: bound is back in its pool, so its next link can no longer be
        // followed.
        break;
      }
    }
  }
  room->instanceElementMap.Insert(element->instanceId, element);
  element->instance = instance;
  instance->instanceFlags |= INSTANCE_ON_LAYER;
  instance->layerId = layer->id;
  element->live = true;
}

void StartSequenceElement(CRoom* room, CLayerSequenceElement* element) {
  // A missing hook counts as a failed creation: the element keeps its place on the layer but is
  // not live.
  const int32_t made = g_LayerSequenceHooks.createInstance != nullptr ? g_LayerSequenceHooks.createInstance(element) : -1;
  if (made < 0) {
    if (g_DebugConsole) g_DebugConsole->Output("Couldn't create new sequence instance for layer element\n");
    return;
  }
  // The room's registration and the instance number are stored before event_create runs, so code
  // in the event can already find them. The element becomes live only after the event returns.
  room->AddSequenceElement(uint32_t(element->id));
  element->sequenceInstance = made;
  if (g_LayerSequenceHooks.callEvent != nullptr) g_LayerSequenceHooks.callEvent(made, "event_create");
  element->live = true;
}

}  // namespace

// The element's id must be set already, as it is the map key. Take a list of active instances A
// and B, sprite S and deactivated instance D: a new active instance goes before A, a new sprite
// before S, and an instance held in the deactivated list after D. An instance element that is
// still unbound goes to the front.
void Layer_InsertElement(CRoom* room, CLayer* layer, CLayerElement* element, bool toTheEnd) {
  if (room == nullptr || layer == nullptr || element == nullptr) return;
  CLayerElement* before = nullptr;  // null: the end
  if (!toTheEnd) {
    if (CLayerInstanceElement* instanceElement = AsInstance(element)) {
      const CInstance* instance = instanceElement->instance;
      const bool held = instance != nullptr && (instance->instanceFlags & INSTANCE_IN_DEACTIVATED_LIST) != 0;
      before = held ? nullptr : layer->elements.first;
    } else {
      before = layer->elements.first;
      while (before != nullptr && LeadsTheList(before)) before = before->next;
    }
  }
  LinkBefore(layer, element, before);
  element->layer = layer;
  LayerRoomMaps_Ensure(room);
  room->elementMap.Insert(element->id, element);
  if (CLayerInstanceElement* instanceElement = AsInstance(element)) {
    room->instanceElementMap.Insert(instanceElement->instanceId, instanceElement);
  }
}

int32_t Layer_AddElement(CRoom* room, CLayer* layer, CLayerElement* element, bool start) {
  if (room == nullptr || layer == nullptr || element == nullptr) return -1;
  // The id is taken before the insert, which files the element under it. It is returned even when
  // the start fails, because the element is on the layer either way.
  element->id = g_LayerState.nextElementId++;
  Layer_InsertElement(room, layer, element, false);
  if (start) Layer_StartElement(room, layer, element);
  return element->id;
}

// The layers are sorted by depth, so the search stops at the first deeper one. With depths 0, 100,
// 100 (automatic) and 200, asking for 100 gives the first 100, or the second with automaticOnly.
// If none fits, automaticOnly makes a layer; otherwise the answer is -1 and the element is
// untouched and still the caller's.
int32_t Layer_AddElementAtDepth(CRoom* room, int32_t depth, CLayerElement* element, bool start, bool automaticOnly) {
  if (room == nullptr || element == nullptr) return -1;
  CLayer* found = nullptr;
  for (CLayer* at = room->layers.first; at != nullptr && at->depth <= depth && found == nullptr; at = at->next) {
    if (at->depth == depth && (!automaticOnly || at->automatic)) found = at;
  }
  if (found == nullptr) {
    if (!automaticOnly) return -1;
    found = Layer_CreateAtDepth(room, depth);
  }
  return Layer_AddElement(room, found, element, start);
}

void Layer_StartElement(CRoom* room, CLayer* layer, CLayerElement* element) {
  // The live test makes a repeated start harmless, so an instance is not bound twice and a
  // sequence does not get a second instance.
  if (room == nullptr || layer == nullptr || element == nullptr || element->live) return;
  switch (element->kind) {
    case LAYER_ELEMENT_INSTANCE:
      StartInstanceElement(room, layer, static_cast<CLayerInstanceElement*>(element));
      return;
    case LAYER_ELEMENT_SEQUENCE:
      StartSequenceElement(room, static_cast<CLayerSequenceElement*>(element));
      return;
    case LAYER_ELEMENT_BACKGROUND:
    case LAYER_ELEMENT_SPRITE:
    case LAYER_ELEMENT_TILEMAP:
    case LAYER_ELEMENT_PARTICLES:
    case LAYER_ELEMENT_TILE:
    case LAYER_ELEMENT_RESERVED:
      element->live = true;
      return;
    default:
      return;
  }
}

// Undoes Layer_StartElement but leaves the element in its layer's list and in the room's element
// maps. An element that never started is passed over.
void Layer_StopElement(CRoom* room, CLayerElement* element) {
  if (element == nullptr || !element->live) return;
  if (CLayerInstanceElement* instanceElement = AsInstance(element)) {
    // Looked up by id instead of through the bound pointer, so an instance that can no longer be
    // found is skipped.
    if (CInstance* instance = Instance_FindById(instanceElement->instanceId)) {
      instance->instanceFlags &= ~INSTANCE_ON_LAYER;
      instance->layerId = -1;
    }
    instanceElement->instance = nullptr;
  } else if (element->kind == LAYER_ELEMENT_SEQUENCE) {
    auto* sequence = static_cast<CLayerSequenceElement*>(element);
    if (room != nullptr) room->RemoveSequenceElement(uint32_t(element->id));
    if (sequence->sequenceInstance >= 0) {
      // The clean-up event needs the sequence instance, so it runs before the destroy.
      if (g_LayerSequenceHooks.callEvent != nullptr) g_LayerSequenceHooks.callEvent(sequence->sequenceInstance, "event_clean_up");
      if (g_LayerSequenceHooks.destroyInstance != nullptr) g_LayerSequenceHooks.destroyInstance(sequence->sequenceInstance);
    }
    sequence->sequenceInstance = -1;
  }
  element->live = false;
}

// The element leaves the id lookups first, is then stopped and unlinked, and goes back to its pool
// last. The pointer is invalid after this call.
void Layer_RemoveElement(CRoom* room, CLayer* layer, CLayerElement* element, bool destroyInstance) {
  if (layer == nullptr || element == nullptr) return;
  if (room != nullptr) ForgetElement(room, element);
  Layer_StopElement(room, element);
  int32_t destroyId = kNoInstanceId;
  if (CLayerInstanceElement* instanceElement = AsInstance(element)) {
    if (room != nullptr) {
      auto* cell = room->instanceElementMap.Find(instanceElement->instanceId);
      // The cell is removed only if it still names this element, since another element with the
      // same instance id may have taken it over.
      if (cell != nullptr && cell->value == instanceElement) room->instanceElementMap.RemoveCell(cell);
    }
    // Layer_StopElement has already cleared the pointer of a live element; this handles one that
    // was bound but not live.
    if (CInstance* bound = instanceElement->instance) {
      bound->instanceFlags &= ~INSTANCE_ON_LAYER;
      bound->layerId = -1;
    }
    // The id is saved now because the element's record is reset when it is freed, before the
    // instance is destroyed.
    if (destroyInstance) destroyId = instanceElement->instanceId;
  }
  Unlink(layer, element);
  Layer_FreeElement(element);
  // The element is gone before the instance's events run, which may change the layer again.
  if (destroyId != kNoInstanceId && destroyId != -1) {
    if (CInstance* instance = Instance_FindById(destroyId)) Instance_DestroyTargets(instance, instance, destroyId, true, false);
  }
}

void Layer_DestroyElement(CRoom* room, int32_t elementId, bool destroyEmptiedAutomatic, bool destroyInstance) {
  CLayer* layer = nullptr;
  CLayerElement* element = Layer_FindElement(room, elementId, &layer);
  if (element == nullptr) return;
  Layer_RemoveElement(room, layer, element, destroyInstance);
  // Only layers made automatically go when they empty. With two elements on one, the first removal
  // leaves the layer and the second destroys it.
  if (destroyEmptiedAutomatic && layer != nullptr && layer->automatic && layer->elements.count == 0) {
    Layer_Destroy(room, layer->id);
  }
}
