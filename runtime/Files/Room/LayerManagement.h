// Operations on a room's layers and elements: lookups, creating, moving and destroying layers,
// putting elements on layers and taking them off, giving elements their running state in the
// current room, and keeping every instance on a layer that matches it. The records and order
// rules are Layer.h's. A null room makes an operation do nothing (null, -1 or false), except
// Layer_Create and Layer_CreateAtDepth, which then make a layer that belongs to no room.
// Main thread only; the removals that destroy instances run their Destroy and Clean Up events,
// which may call back into any of these.
#pragma once
#include <cstdint>

class CInstance;
struct CLayer;
struct CLayerElement;
struct CRoom;

// A depth truncated toward zero, saturated at the int32 range.
inline int32_t Layer_TruncateDepth(float depth) {
  if (!(depth > -2147483648.0f)) return INT32_MIN;
  if (depth >= 2147483647.0f) return INT32_MAX;
  return int32_t(depth);
}

// --- Lookups ---
CLayer* Layer_Find(CRoom* room, int32_t layerId);
// The first layer (lowest depth first) whose name equals the text ignoring ASCII case.
CLayer* Layer_FindByName(CRoom* room, const char* name);
// Tries the room's last found element first; on a map hit that element becomes the last found.
CLayerElement* Layer_FindElement(CRoom* room, int32_t elementId, CLayer** layerOut = nullptr);
int32_t Layer_GetInstanceLayerId(CRoom* room, int32_t instanceId);
// The stored definition that targetRoomId names, else the current room.
CRoom* Layer_GetTargetRoom();

// --- Layers ---
CLayer* Layer_Create(CRoom* room, int32_t depth, const char* name);
CLayer* Layer_CreateAtDepth(CRoom* room, int32_t depth);
void Layer_SetIdBase(int32_t id);
// Links a layer after every layer of lower or equal depth and enters it in the layer map.
void Layer_LinkByDepth(CRoom* room, CLayer* layer);
void Layer_SetDepth(CRoom* room, CLayer* layer, int32_t depth, bool merge);
void Layer_Destroy(CRoom* room, int32_t layerId);

// --- Elements ---
void Layer_InsertElement(CRoom* room, CLayer* layer, CLayerElement* element, bool toTheEnd);
int32_t Layer_AddElement(CRoom* room, CLayer* layer, CLayerElement* element, bool start);
int32_t Layer_AddElementAtDepth(CRoom* room, int32_t depth, CLayerElement* element, bool start,
                                bool automaticOnly);
void Layer_StartElement(CRoom* room, CLayer* layer, CLayerElement* element);
void Layer_StopElement(CRoom* room, CLayerElement* element);
void Layer_RemoveElement(CRoom* room, CLayer* layer, CLayerElement* element, bool destroyInstance);
void Layer_DestroyElement(CRoom* room, int32_t elementId, bool destroyEmptiedAutomatic,
                          bool destroyInstance);

// --- Instances on layers ---
void Layer_PlaceInstance(CRoom* room, CInstance* instance);
void Layer_AddInstance(CRoom* room, CLayer* layer, CInstance* instance);
void Layer_RemoveInstance(CRoom* room, CInstance* instance);
void Layer_RemoveInstanceFromLayer(CRoom* room, CLayer* layer, CInstance* instance);
void Layer_RepositionInstance(CRoom* room, CInstance* instance);
void Layer_UpdateInstanceDepth(CRoom* room, CInstance* instance);
