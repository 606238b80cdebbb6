// Finding, creating, moving and destroying a room's layers.
#include "runtime/Files/Room/LayerManagement.h"

#include <strings.h>
#include <initializer_list>

#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Room/Layer.h"
#include "runtime/Files/Room/LayerList.h"
#include "runtime/Files/Room/LayerRoomMaps.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Files/Room/Room_Main.h"
#include "runtime/Files/Runner/DataFileImage.h"

namespace {

// Keeps a room's layers in ascending depth order and findable by id. Creation takes a fresh id,
// then links the layer by depth and enters it in the room's map; a depth change relinks it, or
// merges it into another automatic layer. Destruction empties the layer before it leaves the list
// and the map. Within a layer, merging relies on a fixed order of elements: active instances, then
// other kinds, then instances held as deactivated. The two predicates at the top decide where
// those runs begin and end.
bool IsHeldDeactivated(const CLayerElement* element) {
  if (element->kind != LAYER_ELEMENT_INSTANCE) return false;
  const CInstance* instance = static_cast<const CLayerInstanceElement*>(element)->instance;
  return instance != nullptr && (instance->instanceFlags & INSTANCE_IN_DEACTIVATED_LIST) != 0;
}

bool IsActiveInstanceElement(const CLayerElement* element) {
  if (element->kind != LAYER_ELEMENT_INSTANCE) return false;
  const CInstance* instance = static_cast<const CLayerInstanceElement*>(element)->instance;
  // An element whose instance isn't bound yet counts as active. Both predicates are false for the
  // other element kinds.
  return instance == nullptr || (instance->instanceFlags & INSTANCE_IN_DEACTIVATED_LIST) == 0;
}

void Unlink(CRoom* room, CLayer* layer) { LayerList_Unlink(room->layers, layer); }
void LinkBefore(CRoom* room, CLayer* layer, CLayer* before) { LayerList_LinkBefore(room->layers, layer, before); }

// Moves run [first, last] (count elements, already cut out of their list) in front of `before`
// in `list` (at the end for null).
void SpliceBefore(LayerElementList& list, CLayerElement* first, CLayerElement* last, int32_t count,
                  CLayerElement* before) {
  // An empty run leaves the list and its version untouched.
  if (first == nullptr) return;
  first->previous = before != nullptr ? before->previous : list.last;
  last->next = before;
  if (first->previous != nullptr) first->previous->next = first;
  else list.first = first;
  if (before != nullptr) before->previous = last;
  else list.last = last;
  list.count += count;
  ++list.version;
}

// Merges P into R: P's active instance run to R's front, its other elements after R's active
// instances, its deactivated run before R's deactivated ones. P goes back to the pool.
void Merge(CRoom* room, CLayer* from, CLayer* into) {
  // Owners are rewritten while the list is still whole. The elements themselves don't move in
  // memory, so their entries in the element maps stay valid.
  for (CLayerElement* at = from->elements.first; at != nullptr; at = at->next) {
    at->layer = into;
    if (at->kind != LAYER_ELEMENT_INSTANCE) continue;
    if (CInstance* instance = static_cast<CLayerInstanceElement*>(at)->instance) instance->layerId = into->id;
  }
  // Cut P's list into the three runs.
  CLayerElement* aFirst = nullptr;
  CLayerElement* aLast = nullptr;
  int32_t aCount = 0;
  CLayerElement* at = from->elements.first;
  while (at != nullptr && IsActiveInstanceElement(at)) {
    if (aFirst == nullptr) aFirst = at;
    aLast = at;
    ++aCount;
    at = at->next;
  }
  CLayerElement* oFirst = nullptr;
  CLayerElement* oLast = nullptr;
  int32_t oCount = 0;
  while (at != nullptr && !IsHeldDeactivated(at)) {
    if (oFirst == nullptr) oFirst = at;
    oLast = at;
    ++oCount;
    at = at->next;
  }
  CLayerElement* dFirst = at;
  CLayerElement* dLast = at != nullptr ? from->elements.last : nullptr;
  // What the two walks did not count is the last run. Of 6 elements with 2 active and 3 others, 1
  // remains.
  const int32_t dCount = from->elements.count - aCount - oCount;
  for (CLayerElement* cut : {aLast, oLast}) {
    if (cut != nullptr) cut->next = nullptr;
  }
  if (oFirst != nullptr) oFirst->previous = nullptr;
  if (dFirst != nullptr) dFirst->previous = nullptr;

  // Where they go in R: O after R's last active bound instance element, D before R's first
  // held-deactivated element.
  LayerElementList& list = into->elements;
  CLayerElement* firstDeactivated = nullptr;
  CLayerElement* lastActive = nullptr;
  for (CLayerElement* e = list.first; e != nullptr; e = e->next) {
    if (IsHeldDeactivated(e)) {
      firstDeactivated = e;
      break;
    }
    // Only bound instances count here, so the other elements may land ahead of an element still
    // waiting for its instance.
    if (e->kind == LAYER_ELEMENT_INSTANCE && static_cast<CLayerInstanceElement*>(e)->instance != nullptr) lastActive = e;
  }
  SpliceBefore(list, dFirst, dLast, dCount, firstDeactivated);
  // Read after the splice above, so if the deactivated run now directly follows the last active
  // instance, the other elements still go in front of it.
  CLayerElement* oBefore = lastActive != nullptr ? lastActive->next : list.first;
  SpliceBefore(list, oFirst, oLast, oCount, oBefore);
  SpliceBefore(list, aFirst, aLast, aCount, list.first);
  // The splices don't report to the list's Counted member, so this total is carried over by hand.
  list.animated += from->elements.animated;
  // The elements belong to `into` now; emptying the old list keeps the freed layer from still
  // pointing at them.
  from->elements = LayerElementList{};
  Unlink(room, from);
  room->layerMap.Remove(from->id);
  Layer_FreeLayer(from);
}

CLayer* NewRunTimeLayer(CRoom* room, int32_t depth) {
  CLayer* layer = Layer_AllocLayer();
  // One above the larger of the last id issued and the base. With 12 issued and a base of 40 the
  // new id is 41, and the next one 42.
  const int32_t base = g_LayerState.lastLayerId > g_LayerState.layerIdBase ? g_LayerState.lastLayerId : g_LayerState.layerIdBase;
  layer->id = base + 1;
  g_LayerState.lastLayerId = layer->id;
  layer->depth = depth;
  // Without a room the layer still uses up an id but is in no list or map.
  if (room != nullptr) Layer_LinkByDepth(room, layer);
  return layer;
}

}  // namespace

// May be called repeatedly, as maps that already exist are left alone. Linking a layer calls it,
// so a room with linked layers has all three.
void LayerRoomMaps_Ensure(CRoom* room) {
  if (!room->layerMap.IsCreated()) room->layerMap.Init(LAYER_ROOM_MAP_CAPACITY);
  if (!room->elementMap.IsCreated()) room->elementMap.Init(LAYER_ROOM_MAP_CAPACITY);
  if (!room->instanceElementMap.IsCreated()) room->instanceElementMap.Init(LAYER_ROOM_MAP_CAPACITY);
}

// --- Lookups -------------------------------------------------------------------------------------

CLayer* Layer_Find(CRoom* room, int32_t layerId) {
  if (room == nullptr) return nullptr;
  auto* cell = room->layerMap.Find(layerId);
  return cell != nullptr ? cell->value : nullptr;
}

CLayer* Layer_FindByName(CRoom* room, const char* name) {
  if (room == nullptr || name == nullptr) return nullptr;
  // The match ignores case. When names repeat, the layer with the lowest depth is returned, since
  // the list runs in that order.
  for (CLayer* at = room->layers.first; at != nullptr; at = at->next) {
    if (at->name != nullptr && strcasecmp(at->name, name) == 0) return at;
  }
  return nullptr;
}

CLayerElement* Layer_FindElement(CRoom* room, int32_t elementId, CLayer** layerOut) {
  if (room == nullptr) return nullptr;
  // The last element found is tried before the map. Code that frees an element must clear this
  // cache if it points there, as Layer_RemoveInstanceFromLayer does.
  CLayerElement* element = room->lastElement;
  if (element == nullptr || element->id != elementId) {
    auto* cell = room->elementMap.Find(elementId);
    if (cell == nullptr) return nullptr;
    element = cell->value;
    room->lastElement = element;
  }
  if (layerOut != nullptr) *layerOut = element->layer;
  return element;
}

int32_t Layer_GetInstanceLayerId(CRoom* room, int32_t instanceId) {
  if (room == nullptr) return -1;
  auto* cell = room->instanceElementMap.Find(instanceId);
  if (cell == nullptr || cell->value->layer == nullptr) return -1;
  return cell->value->layer->id;
}

CRoom* Layer_GetTargetRoom() {
  // -1 selects the current room, and so does a target id that no longer resolves.
  if (g_LayerState.targetRoomId == -1) return Run_CurrentRoom;
  CRoom* room = Room_Get(g_LayerState.targetRoomId);
  return room != nullptr ? room : Run_CurrentRoom;
}

// --- Layers --------------------------------------------------------------------------------------

CLayer* Layer_Create(CRoom* room, int32_t depth, const char* name) {
  CLayer* layer = NewRunTimeLayer(room, depth);
  layer->name = Wad_CopyText(name);
  return layer;
}

CLayer* Layer_CreateAtDepth(CRoom* room, int32_t depth) {
  CLayer* layer = NewRunTimeLayer(room, depth);
  // This mark lets the layer be merged on a depth change and destroyed when its last instance
  // leaves. It is given no name.
  layer->automatic = true;
  return layer;
}

void Layer_SetIdBase(int32_t id) { g_LayerState.layerIdBase = id; }

// A new layer goes after those of equal depth: 100 added to 0, 100, 200 lands just before 200.
void Layer_LinkByDepth(CRoom* room, CLayer* layer) {
  CLayer* before = room->layers.first;
  while (before != nullptr && before->depth <= layer->depth) before = before->next;
  LinkBefore(room, layer, before);
  LayerRoomMaps_Ensure(room);
  room->layerMap.Insert(layer->id, layer);
}

// After a call with `merge` set, the layer may have been absorbed and freed, so the caller must
// not use it again.
void Layer_SetDepth(CRoom* room, CLayer* layer, int32_t depth, bool merge) {
  if (room == nullptr || layer == nullptr || layer->depth == depth) return;
  const bool moveUp = depth < layer->depth;
  layer->depth = depth;
  const bool merging = merge && layer->automatic;
  if (moveUp) {
    CLayer* at = layer->previous;
    // Walks past layers of equal depth too. Moving 300 to 100 in 0, 100, 200, 300 stops at 0 and
    // puts the layer ahead of the existing 100.
    for (; at != nullptr && at->depth >= depth; at = at->previous) {
      if (merging && at->depth == depth && at->automatic) return Merge(room, layer, at);
    }
    // Right after `at` (the first smaller one), or first of all.
    CLayer* before = at != nullptr ? at->next : room->layers.first;
    if (before == layer) return;
    Unlink(room, layer);
    LinkBefore(room, layer, before);
    return;
  }
  CLayer* at = layer->next;
  // Going deeper, equal depths are passed as well, so the layer lands after them. If the walk
  // doesn't advance, the order is already right and nothing is relinked.
  for (; at != nullptr && at->depth <= depth; at = at->next) {
    if (merging && at->depth == depth && at->automatic) return Merge(room, layer, at);
  }
  if (at == layer->next) return;
  Unlink(room, layer);
  LinkBefore(room, layer, at);
}

void Layer_Destroy(CRoom* room, int32_t layerId) {
  CLayer* layer = Layer_Find(room, layerId);
  if (layer == nullptr || layer->beingDestroyed) return;
  // Removing the last instance of an automatic layer calls back into this function; the flag makes
  // that nested call return at once.
  layer->beingDestroyed = true;
  while (layer->elements.first != nullptr) Layer_RemoveElement(room, layer, layer->elements.first, true);
  // An instance's Destroy event may have taken the layer apart already.
  if (Layer_Find(room, layerId) != layer) return;
  Unlink(room, layer);
  room->layerMap.Remove(layerId);
  layer->beingDestroyed = false;
  Layer_FreeLayer(layer);
}
