// The layer built-ins on the instances of layers: putting an instance on a layer, asking whether
// a layer holds one, destroying, activating and deactivating a layer's instances, moving an
// element to another layer and reading an instance element's instance.
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/InstanceRef.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Function/FunctionTable.h"
#include "runtime/Files/Function/Function_LayerHandlers.h"
#include "runtime/Files/Function/Function_LayerSupport.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/InstanceIdMap.h"
#include "runtime/Files/Object/InstancePendingLists.h"
#include "runtime/Files/Object/Object_Class.h"
#include "runtime/Files/Room/Layer.h"
#include "runtime/Files/Room/LayerList.h"
#include "runtime/Files/Room/LayerManagement.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Files/Room/Room_Main.h"

using namespace layer_builtin;

namespace {

CLayerInstanceElement* AsInstance(CLayerElement* element) {
  return element->kind == LAYER_ELEMENT_INSTANCE ? static_cast<CLayerInstanceElement*>(element) : nullptr;
}

// An instance id put on a layer of a room that is not the current one: its old element there
// goes (an automatic layer it empties with it) and a new unbound element takes its place.
void AddToOtherRoom(CRoom* room, CLayer* layer, int32_t instanceId) {
  auto* cell = room->instanceElementMap.Find(instanceId);
  if (cell != nullptr) {
    CLayerInstanceElement* old = cell->value;
    CLayer* named = old->layer != nullptr ? Layer_Find(room, old->layer->id) : nullptr;
    if (named != nullptr && named == old->layer) {
      room->elementMap.Remove(old->id);
      room->instanceElementMap.RemoveCell(cell);
      if (room->lastElement == old) room->lastElement = nullptr;
      LayerList_Unlink(named->elements, static_cast<CLayerElement*>(old));
      Layer_FreeElement(old);
      if (named->automatic && named->elements.count == 0) Layer_Destroy(room, named->id);
    } else if (old->layer != nullptr) {
      Console("Layer system integrity compromised, instance %d not on layer %d\n", instanceId, old->layer->id);
    }
  }
  auto* element = static_cast<CLayerInstanceElement*>(Layer_AllocElement(LAYER_ELEMENT_INSTANCE));
  element->instanceId = instanceId;
  element->id = g_LayerState.nextElementId++;
  Layer_InsertElement(room, layer, element, false);
}

bool IsOrDerives(const CInstance* instance, int32_t objectIndex) {
  return instance->object_index == objectIndex ||
         (instance->object != nullptr && Object_IsAncestor(instance->object, objectIndex));
}

void QueueActivation(CInstance* instance, bool deactivate) {
  instance->SetDeactivated(deactivate);
  Instance_ActivationChangeList().AddUnique(instance);
}

}  // namespace

KV_BUILTIN(F_LayerAddInstance) {
  if (!Begin(result, argc, 2, "layer_add_instance")) return;
  CLayer* layer = LayerOrError(args, "layer_add_instance() - could not find specified layer in current room");
  if (layer == nullptr) return;
  CRoom* room = Layer_GetTargetRoom();
  const int32_t instanceId = KVGI32(args, 1);
  if (room != Run_CurrentRoom) return AddToOtherRoom(room, layer, instanceId);
  CInstance* instance = Instance_FindById(instanceId);
  if (instance == nullptr) return Error_ReportText("layer_add_instance() - could not find specified instance");
  // Taking it off would destroy the layer when the instance is all an automatic layer holds.
  if ((instance->instanceFlags & INSTANCE_ON_LAYER) != 0 && instance->layerId == layer->id) return;
  Layer_RemoveInstance(room, instance);
  Layer_AddInstance(room, layer, instance);
}

KV_BUILTIN(F_LayerHasInstance) {
  if (!Begin(result, argc, 2, "layer_has_instance", 0, true)) return;
  const CLayer* layer = FindLayer(args, 0);
  if (layer == nullptr) return Console("layer_has_instance() - could not find specified layer in current room\n");
  const int32_t which = KVGI32(args, 1);
  if (which > 99999) {
    const CInstance* instance = Instance_FindById(which);
    if (instance == nullptr) return Console("layer_has_instance() - could not find specified instance\n");
    const bool on = (instance->instanceFlags & INSTANCE_ON_LAYER) != 0 && instance->layerId == layer->id;
    RValue_FromBool(result, on ? 1 : 0);
    return;
  }
  for (CLayerElement* at = layer->elements.first; at != nullptr; at = at->next) {
    const CLayerInstanceElement* element = AsInstance(at);
    if (element == nullptr || element->instance == nullptr || !IsOrDerives(element->instance, which)) continue;
    RValue_FromBool(result, 1);
    return;
  }
}

KV_BUILTIN(F_LayerDestroyInstances) {
  CLayer* layer = LayerOrWarn(result, argc, args, 1, "layer_destroy_instances() - takes one argument",
                              "layer_destroy_instances() - can't find specified layer\n");
  if (layer == nullptr) return;
  CRoom* room = Layer_GetTargetRoom();
  const int32_t layerId = layer->id;
  CLayerElement* at = layer->elements.first;
  while (at != nullptr) {
    if (at->kind != LAYER_ELEMENT_INSTANCE) {
      at = at->next;
      continue;
    }
    const int32_t previousId = at->previous != nullptr ? at->previous->id : -1;
    Layer_DestroyElement(room, at->id, false, true);
    // The Destroy events may have changed the layer: go on from the element before, when it is
    // still there, else from the first.
    if (Layer_Find(room, layerId) != layer) return;
    CLayerElement* previous = previousId != -1 ? Layer_FindElement(room, previousId) : nullptr;
    at = previous != nullptr && previous->layer == layer ? previous->next : layer->elements.first;
  }
}

// Elements of deactivated instances sit last: the walk from the end stops at the first active one.
KV_BUILTIN(F_InstanceActivateLayer) {
  if (!Begin(result, argc, 1, "instance_activate_layer", 0)) return;
  CLayer* layer = FindLayer(args, 0);
  if (layer == nullptr) return;
  for (CLayerElement* at = layer->elements.last; at != nullptr; at = at->previous) {
    CLayerInstanceElement* element = AsInstance(at);
    if (element == nullptr || element->instance == nullptr) continue;
    if ((element->instance->instanceFlags & INSTANCE_DEACTIVATED) == 0) return;
    QueueActivation(element->instance, false);
  }
}

// Elements of active instances sit first: the walk from the start stops at the first deactivated.
KV_BUILTIN(F_InstanceDeactivateLayer) {
  if (!Begin(result, argc, 1, "instance_deactivate_layer", 0)) return;
  CLayer* layer = FindLayer(args, 0);
  if (layer == nullptr) return;
  for (CLayerElement* at = layer->elements.first; at != nullptr; at = at->next) {
    CLayerInstanceElement* element = AsInstance(at);
    if (element == nullptr || element->instance == nullptr) continue;
    if ((element->instance->instanceFlags & INSTANCE_DEACTIVATED) != 0) return;
    QueueActivation(element->instance, true);
  }
}

KV_BUILTIN(F_LayerElementMove) {
  RValue_FromReal(result, -1);
  if (!CountIs(argc, 2, "layer_element_move() - takes two parameters")) return;
  CRoom* room = Layer_GetTargetRoom();
  if (room == nullptr) return Console("layer_element_move() - room is invalid\n");
  CLayerElement* element = Layer_FindElement(room, KVGI32(args, 0));
  if (element == nullptr) return Console("layer_element_move() - can't find specified element\n");
  CLayer* target = Layer_Find(room, KVGI32(args, 1));
  if (target == nullptr) return Console("layer_element_move() - can't find target layer\n");
  if (element->layer == target) return;
  if (element->layer != nullptr) LayerList_Unlink(element->layer->elements, element);
  CLayerInstanceElement* instanceElement = AsInstance(element);
  if (instanceElement != nullptr && instanceElement->instance != nullptr) {
    instanceElement->instance->layerId = target->id;
    instanceElement->instance->instanceFlags |= INSTANCE_ON_LAYER;
  }
  Layer_InsertElement(room, target, element, false);
  if (instanceElement != nullptr && instanceElement->instance != nullptr) {
    Layer_RepositionInstance(room, instanceElement->instance);
  }
}

KV_BUILTIN(F_LayerInstanceGetInstance) {
  if (!Begin(result, argc, 1, "layer_instance_get_instance", -4)) return;
  const auto* element = Find<CLayerInstanceElement>(args, LAYER_ELEMENT_INSTANCE);
  if (element == nullptr) return;
  RValue_SetInstanceRef(result, element->instanceId);
}
