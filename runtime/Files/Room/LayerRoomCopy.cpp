// A running room's copies of its definition's layers, the start and stop of a room's elements,
// and the freeing of every layer of a room.
#include <cstring>
#include <initializer_list>

#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Room/Layer.h"
#include "runtime/Files/Room/LayerList.h"
#include "runtime/Files/Room/LayerEffectInfo.h"
#include "runtime/Files/Room/LayerManagement.h"
#include "runtime/Files/Room/LayerRoom.h"
#include "runtime/Files/Room/LayerRoomMaps.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Files/Runner/DataFileHeader.h"
#include "runtime/Files/Runner/DataFileImage.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

// The assignment copies the whole record, links and owned pointers included. The links are cleared
// here; CopyElement must replace whatever Layer_FreeElement frees, or source and copy would both
// free the same block.
template <typename T>
T* CopyOf(const CLayerElement* from) {
  auto* copy = static_cast<T*>(Layer_AllocElement(from->kind));
  *copy = *static_cast<const T*>(from);
  copy->live = false;
  copy->layer = nullptr;
  copy->next = copy->previous = nullptr;
  return copy;
}

// A copy with the same id and name, not started; null for kinds that are not copied.
CLayerElement* CopyElement(const CLayerElement* from) {
  switch (from->kind) {
    case LAYER_ELEMENT_BACKGROUND: {
      const auto* source = static_cast<const CLayerBackgroundElement*>(from);
      // Tested before anything is taken from the pool; a background without data is simply left
      // out of the copied layer.
      if (source->data == nullptr) return nullptr;
      auto* copy = CopyOf<CLayerBackgroundElement>(from);
      copy->data = static_cast<CLayerBackgroundData*>(KV_ALLOC(sizeof(CLayerBackgroundData)));
      *copy->data = *source->data;
      return copy;
    }
    case LAYER_ELEMENT_INSTANCE: {
      auto* copy = CopyOf<CLayerInstanceElement>(from);
      // The copy keeps the instance id but no pointer, as it is not started yet.
      copy->instance = nullptr;
      return copy;
    }
    case LAYER_ELEMENT_SPRITE: {
      auto* copy = CopyOf<CLayerSpriteElement>(from);
      // Playback begins at the definition's image index, running forward.
      copy->framePosition = copy->imageIndex;
      copy->playbackDirection = 1;
      return copy;
    }
    case LAYER_ELEMENT_TILEMAP: {
      const auto* source = static_cast<const CLayerTilemapElement*>(from);
      auto* copy = CopyOf<CLayerTilemapElement>(from);
      const size_t words = source->width > 0 && source->height > 0 ? size_t(source->width) * size_t(source->height) : 0;
      // The running room gets a grid of its own even when the definition's lies in the data file
      // image, so changing cells leaves the definition as it was. A 0x5 map has no words but still
      // gets a block of one.
      copy->cells = static_cast<uint32_t*>(KV_ALLOC(sizeof(uint32_t) * (words > 0 ? words : 1)));
      if (words > 0 && source->cells != nullptr) std::memcpy(copy->cells, source->cells, sizeof(uint32_t) * words);
      copy->mask = TILEMAP_DEFAULT_MASK;
      return copy;
    }
    case LAYER_ELEMENT_PARTICLES: return CopyOf<CLayerParticleElement>(from);
    case LAYER_ELEMENT_TILE: return CopyOf<CLayerTileElement>(from);
    case LAYER_ELEMENT_SEQUENCE: {
      auto* copy = CopyOf<CLayerSequenceElement>(from);
      // A sequence instance belongs to one running element, so the copy starts with none.
      copy->sequenceInstance = -1;
      copy->overrides = 0;
      return copy;
    }
    default: return nullptr;
  }
}

CLayer* CopyLayer(CRoom* destination, const CLayer* from) {
  CLayer* layer = Layer_AllocLayer();
  layer->id = from->id;
  layer->depth = from->depth;
  layer->x = from->x;
  layer->y = from->y;
  layer->hspeed = from->hspeed;
  layer->vspeed = from->vspeed;
  layer->visible = from->visible;
  // The setters and StoreValue are used instead of plain assignment so that a struct value gives
  // the new layer its own proxy; the source's proxy marks only the source.
  layer->SetBeginScript(&from->beginScript);
  layer->SetEndScript(&from->endScript);
  layer->StoreValue(&layer->effect, &from->effect);
  layer->effectActive = from->effectActive;
  layer->effectEnabled = from->effectEnabled;
  layer->shader = from->shader;
  // The effects code marks its layers when it makes the effect; a struct value here is one.
  if (RValue_Kind(&layer->effect) == KIND_STRUCT) destination->AddEffectLayer(layer->id);
  layer->effectInfo = LayerEffectInfo_Copy(from->effectInfo);
  if (layer->HasBeginScript() || layer->HasEndScript()) Layer_MakeScriptInstance();
  // Clear frees a name that lies outside the data file image, so such a name needs its own copy,
  // while one inside the image can be shared by both layers.
  layer->name = from->name == nullptr || Wad_Contains(from->name) ? from->name : Wad_CopyText(from->name);
  return layer;
}

// Linking before null puts the layer at the tail. Layers arrive in the source's order, so the copy
// keeps that order without comparing depths.
void Append(CRoom* room, CLayer* layer) {
  LayerList_LinkBefore(room->layers, layer, static_cast<CLayer*>(nullptr));
  room->layerMap.Insert(layer->id, layer);
}

}  // namespace

void Layer_CopyRoomLayers(CRoom* destination, const CRoom* source) {
  // Copying a room onto itself would free the very layers about to be read.
  if (destination == nullptr || source == nullptr || destination == source) return;
  Layer_FreeAllLayers(destination);
  // Has to follow Layer_FreeAllLayers, which frees the three maps that the insertions below fill.
  LayerRoomMaps_Ensure(destination);
  destination->ClearEffectLayers();
  for (const CLayer* from = source->layers.first; from != nullptr; from = from->next) {
    CLayer* layer = CopyLayer(destination, from);
    // The layer joins the room and its map before its elements are inserted.
    Append(destination, layer);
    for (const CLayerElement* element = from->elements.first; element != nullptr; element = element->next) {
      if (CLayerElement* copy = CopyElement(element)) Layer_InsertElement(destination, layer, copy, false);
    }
  }
}

// Works in three passes: start the elements, place instances that are still on no layer, then move
// deactivated instances to the end of their layers.
void Layer_StartRoom(CRoom* room) {
  if (!LayoutGeneration2 || room == nullptr) return;
  for (CLayer* layer = room->layers.first; layer != nullptr; layer = layer->next) {
    for (CLayerElement* element = layer->elements.first; element != nullptr;) {
      // Starting an instance element may free another instance element of the room.
      CLayerElement* next = element->next;
      Layer_StartElement(room, layer, element);
      element = next;
    }
  }
  // Both lists are walked, so deactivated instances get a layer too. The flag is tested only after
  // the first pass, which leaves just the instances that starting the elements did not put on a
  // layer.
  for (CInstance* list : {room->activeFirst, room->deactivatedFirst}) {
    for (CInstance* at = list; at != nullptr; at = at->roomNext) {
      if ((at->instanceFlags & INSTANCE_ON_LAYER) == 0) Layer_PlaceInstance(room, at);
    }
  }
  // Walks from the tail and sends each deactivated instance's element to the end, which reverses
  // their order among themselves. With A and C deactivated, A B C D becomes A B D C and then B D C
  // A.
  for (CLayer* layer = room->layers.first; layer != nullptr; layer = layer->next) {
    for (CLayerElement* element = layer->elements.last; element != nullptr;) {
      // Read before the move, because relinking at the tail changes the element's previous pointer
      // and the walk would start over from there.
      CLayerElement* previous = element->previous;
      const CInstance* instance = element->kind == LAYER_ELEMENT_INSTANCE
                                      ? static_cast<CLayerInstanceElement*>(element)->instance
                                      : nullptr;
      if (instance != nullptr && (instance->instanceFlags & INSTANCE_DEACTIVATED) != 0 && element != layer->elements.last) {
        LayerList_Unlink(layer->elements, element);
        LayerList_LinkBefore(layer->elements, element, static_cast<CLayerElement*>(nullptr));
      }
      element = previous;
    }
  }
}

// The elements stay on their layers with their records intact; only their running state ends, and
// the layer script instance is dropped with it.
void Layer_StopRoom(CRoom* room) {
  if (room == nullptr) return;
  for (CLayer* layer = room->layers.first; layer != nullptr; layer = layer->next) {
    for (CLayerElement* element = layer->elements.first; element != nullptr; element = element->next) {
      Layer_StopElement(room, element);
    }
  }
  Layer_DropScriptInstance();
}

// Takes the elements off one by one without destroying their instances, then returns each layer to
// its pool. The maps are freed last, once no element is left to be removed.
void Layer_FreeAllLayers(CRoom* room) {
  if (room == nullptr) return;
  for (CLayer* layer = room->layers.first; layer != nullptr;) {
    // Read first, since the freed block's memory is reused for the pool's own link.
    CLayer* next = layer->next;
    while (layer->elements.first != nullptr) Layer_RemoveElement(room, layer, layer->elements.first, false);
    layer->next = layer->previous = nullptr;
    Layer_FreeLayer(layer);
    layer = next;
  }
  // The layers were freed without being unlinked, so the list header still points at returned
  // records until it is reset here.
  room->layers = CRoom::LayerList{};
  room->layerMap.Free();
  room->instanceElementMap.Free();
  room->elementMap.Free();
  room->lastElement = nullptr;
}
