// Keeping every instance on a layer that matches it: placing by layer id or depth, binding,
// taking off, re-ordering after an activation change and following a depth change.
#include <cmath>

#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Room/Layer.h"
#include "runtime/Files/Room/LayerList.h"
#include "runtime/Files/Room/LayerManagement.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Files/Runner/DataFileHeader.h"
#include "runtime/Platform/Console.h"

namespace {

// Ties instances to layers through instance elements and keeps both sides in step: the on-layer
// flag and layerId in the instance, the element and its map entries in the room.
// Layer_PlaceInstance picks or makes a layer and hands over to Layer_AddInstance, which binds or
// creates the element; Layer_RemoveInstance finds the layer and leaves the undoing to
// Layer_RemoveInstanceFromLayer. A depth change either moves the layer itself or takes the
// instance off and places it again.
bool OnLayer(const CInstance* instance) { return (instance->instanceFlags & INSTANCE_ON_LAYER) != 0; }

CLayerInstanceElement* ElementOf(CRoom* room, int32_t instanceId) {
  auto* cell = room->instanceElementMap.Find(instanceId);
  return cell != nullptr ? cell->value : nullptr;
}

void MoveElement(CLayer* layer, CLayerElement* element, bool toEnd) {
  LayerList_Unlink(layer->elements, element);
  // The list head is read after the unlink, so it can't be the element being moved. If that
  // element was alone the head is null, and linking before null appends it, which is the same
  // place.
  LayerList_LinkBefore(layer->elements, element, toEnd ? nullptr : layer->elements.first);
}

}  // namespace

void Layer_PlaceInstance(CRoom* room, CInstance* instance) {
  if (!LayoutGeneration2 || room == nullptr || instance == nullptr || OnLayer(instance)) return;
  // A layerId that still resolves wins over the depth. Only without one is a layer chosen by
  // depth.
  CLayer* layer = instance->layerId != -1 ? Layer_Find(room, instance->layerId) : nullptr;
  if (layer == nullptr) {
    const int32_t depth = Layer_TruncateDepth(instance->depth);
    // Layers are kept in ascending depth, so the scan can stop at the first deeper one. For depth
    // 100 among 0, 100, 200 it looks at the first two and ends at 200. A layer at the right depth
    // that isn't automatic is passed over.
    for (CLayer* at = room->layers.first; at != nullptr && at->depth <= depth; at = at->next) {
      if (at->depth == depth && at->automatic) {
        layer = at;
        break;
      }
    }
    if (layer == nullptr) layer = Layer_CreateAtDepth(room, depth);
  }
  Layer_AddInstance(room, layer, instance);
}

void Layer_AddInstance(CRoom* room, CLayer* layer, CInstance* instance) {
  if (room == nullptr || layer == nullptr || instance == nullptr || OnLayer(instance)) return;
  CLayerInstanceElement* element = ElementOf(room, instance->id);
  // An element may exist before its instance does, as the loader makes them with only an id. Such
  // an element is bound below; one that already has an instance means a second add, which is
  // refused.
  if (element != nullptr && element->instance != nullptr) {
    if (g_DebugConsole) g_DebugConsole->Output("Attempting to add instance %d multiple times to a layer\n", instance->id);
    return;
  }
  const bool reused = element != nullptr;
  if (!reused) {
    element = static_cast<CLayerInstanceElement*>(Layer_AllocElement(LAYER_ELEMENT_INSTANCE));
    element->id = g_LayerState.nextElementId++;
    element->instanceId = instance->id;
  }
  element->instance = instance;
  instance->instanceFlags |= INSTANCE_ON_LAYER;
  instance->layerId = layer->id;
  // The layer's depth overrides whatever depth the instance had.
  instance->depth = float(layer->depth);
  element->live = true;
  if (!reused) {
    Layer_InsertElement(room, layer, element, (instance->instanceFlags & INSTANCE_IN_DEACTIVATED_LIST) != 0);
  } else if ((instance->instanceFlags & INSTANCE_DEACTIVATED) != 0 && element->layer != nullptr) {
    // A reused element is already linked in a layer, so it is not inserted again, only moved to
    // the end when its instance is deactivated.
    MoveElement(element->layer, element, true);
  }
}

void Layer_RemoveInstance(CRoom* room, CInstance* instance) {
  if (room == nullptr || instance == nullptr || !OnLayer(instance)) return;
  if (CLayer* layer = Layer_Find(room, instance->layerId)) {
    Layer_RemoveInstanceFromLayer(room, layer, instance);
    return;
  }
  // The layer is gone, so there is no list to leave and only the instance's own marks are reset.
  instance->instanceFlags &= ~INSTANCE_ON_LAYER;
  instance->layerId = -1;
}

void Layer_RemoveInstanceFromLayer(CRoom* room, CLayer* layer, CInstance* instance) {
  if (room == nullptr || layer == nullptr || instance == nullptr || !OnLayer(instance)) return;
  CLayerInstanceElement* element = ElementOf(room, instance->id);
  if (element == nullptr || element->layer == nullptr) return;
  if (element->layer != layer) {
    if (g_DebugConsole) {
      g_DebugConsole->Output("Layer system integrity compromised, instance %d not on layer %d\n", instance->id, layer->id);
    }
    return;
  }
  // Both map entries and the lookup cache must go before the element is freed, or a later search
  // by id would return freed memory.
  room->elementMap.Remove(element->id);
  room->instanceElementMap.Remove(instance->id);
  if (room->lastElement == element) room->lastElement = nullptr;
  LayerList_Unlink(layer->elements, static_cast<CLayerElement*>(element));
  Layer_FreeElement(element);
  instance->instanceFlags &= ~INSTANCE_ON_LAYER;
  instance->layerId = -1;
  // An automatic layer lives only while it has elements. The caller's layer pointer may therefore
  // be dead after this call.
  if (layer->automatic && layer->elements.count == 0) Layer_Destroy(room, layer->id);
}

void Layer_RepositionInstance(CRoom* room, CInstance* instance) {
  if (!LayoutGeneration2 || room == nullptr || instance == nullptr || !OnLayer(instance)) return;
  CLayer* layer = Layer_Find(room, instance->layerId);
  if (layer == nullptr) return;
  CLayerInstanceElement* element = ElementOf(room, instance->id);
  // Unlinking from a list the element isn't in would spoil that list's ends and count.
  if (element == nullptr || element->layer != layer) return;
  MoveElement(layer, element, (instance->instanceFlags & INSTANCE_DEACTIVATED) != 0);
}

void Layer_UpdateInstanceDepth(CRoom* room, CInstance* instance) {
  if (room == nullptr || instance == nullptr || !OnLayer(instance)) return;
  CLayer* layer = Layer_Find(room, instance->layerId);
  if (layer == nullptr) return;
  const int32_t depth = Layer_TruncateDepth(instance->depth);
  if (depth == layer->depth) return;
  // A small move of the sole occupant shifts its automatic layer instead of replacing it. From 100
  // to 110 the difference is 10 and the layer moves; from 100 to 130 it is 30 and the instance is
  // placed anew.
  if (std::fabs(double(instance->depth) - double(layer->depth)) < 20.0 && layer->automatic && layer->elements.count == 1) {
    const CLayerElement* only = layer->elements.first;
    if (only->kind == LAYER_ELEMENT_INSTANCE && static_cast<const CLayerInstanceElement*>(only)->instanceId == instance->id) {
      // With merging on, the layer may be absorbed by another automatic one at the new depth and
      // freed, so it isn't touched afterwards.
      Layer_SetDepth(room, layer, depth, true);
    }
    return;
  }
  Layer_RemoveInstanceFromLayer(room, layer, instance);
  // With -1 Layer_PlaceInstance searches by depth; the old id could lead it straight back to the
  // old layer.
  instance->layerId = -1;
  Layer_PlaceInstance(room, instance);
}
