// Where the room, the room change, the frame, the saved state, the built-in variables and the
// collector reach the layer system.
#include "runtime/Files/Code/GC.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Room/Layer.h"
#include "runtime/Files/Room/LayerManagement.h"
#include "runtime/Files/Room/LayerProxy.h"
#include "runtime/Files/Room/LayerRoom.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Files/Room/RoomHooks.h"
#include "runtime/Files/Room/RoomStateRecord.h"
#include "runtime/Files/Run/RunFrameHooks.h"
#include "runtime/Files/Variable/VariableSeams.h"

namespace {

// Connects the layer system to the rest of the runtime by filling tables of function pointers. The
// small functions adapt signatures: callers hold a layer as an untyped pointer and the cast back
// to CLayer happens here, so a pointer passed in must be one the layer system handed out.
// Layer_InstallHooks stores these adapters, next to layer functions whose signatures already fit,
// in the room, saved state, frame and variable tables, then registers two collector roots. Nothing
// is remembered here between calls.
void AddInstanceToLayer(CRoom* room, void* layer, CInstance* instance) {
  Layer_AddInstance(room, static_cast<CLayer*>(layer), instance);
}

float LayerDepth(const void* layer) { return float(static_cast<const CLayer*>(layer)->depth); }

// A record instance of a room copy goes onto the layer whose element names its id.
void AddInstanceToElementLayer(CRoom* room, CInstance* instance) {
  // The element gives the layer id and the id gives the layer. An instance without an element
  // yields -1, and when no layer is found for it Layer_AddInstance gets null and does nothing.
  Layer_AddInstance(room, Layer_Find(room, Layer_GetInstanceLayerId(room, instance->id)), instance);
}

// Null means there is no name to carry: the instance is on no layer, its layer id no longer
// resolves, or its layer is an automatic one. The pointer is the layer's own name, not a copy.
const char* CarriedLayerName(CRoom* room, CInstance* instance) {
  if ((instance->instanceFlags & INSTANCE_ON_LAYER) == 0) return nullptr;
  const CLayer* layer = Layer_Find(room, instance->layerId);
  return layer != nullptr && !layer->automatic ? layer->name : nullptr;
}

void* CreateLayer(CRoom* room, float depth, const char* name) { return Layer_Create(room, Layer_TruncateDepth(depth), name); }

// Null maps to -1, the same value an instance's layerId has when it is on no layer.
int32_t LayerId(const void* layer) { return layer != nullptr ? static_cast<const CLayer*>(layer)->id : -1; }

// A carried instance replaces the element the new room's copy made for its id.
void RemoveLayerElementOf(CRoom* room, int32_t instanceId) {
  auto* cell = room->instanceElementMap.Find(instanceId);
  if (cell == nullptr) return;
  CLayerInstanceElement* element = cell->value;
  Layer_RemoveElement(room, element->layer, element, false);
}

bool LoadLayers(CRoom* room, const WadChunk& chunk, uint32_t tableAt) { return Layer_LoadRoomLayers(room, chunk, tableAt); }

void* FindLayer(CRoom* room, int32_t layerId) { return Layer_Find(room, layerId); }
bool IsDepthLayer(const void* layer) { return static_cast<const CLayer*>(layer)->automatic; }

}  // namespace

void Layer_InstallHooks() {
  RoomHooks& room = g_RoomHooks;
  room.loadLayers = LoadLayers;
  room.copyLayers = Layer_CopyRoomLayers;
  room.clearLayers = Layer_FreeAllLayers;
  room.placeInstance = Layer_PlaceInstance;
  room.addInstanceToLayer = AddInstanceToLayer;
  room.layerDepth = LayerDepth;
  room.addInstanceToElementLayer = AddInstanceToElementLayer;
  room.removeInstance = Layer_RemoveInstance;
  room.resyncInstance = Layer_RepositionInstance;

  g_RoomStateHooks.saveLayers = Layer_WriteSavedLayers;
  g_RoomStateHooks.loadLayer = Layer_ReadSavedLayer;

  RunFrameHooks& frame = g_RunFrameHooks;
  frame.buildLayerElements = Layer_StartRoom;
  frame.releaseLayerElements = Layer_StopRoom;
  frame.carriedLayerName = CarriedLayerName;
  frame.createLayer = CreateLayer;
  frame.layerId = LayerId;
  frame.removeLayerElementOf = RemoveLayerElementOf;
  frame.replaceInstanceByDepth = Layer_UpdateInstanceDepth;

  g_VariableServices.findLayer = FindLayer;
  g_VariableServices.isDepthLayer = IsDepthLayer;

  // As collector roots, the two holders keep whatever they refer to reachable during a collection.
  GC_SetRuntimeRoot(GC_ROOT_LAYER_SCRIPT_SELF_INSTANCE, Layer_ScriptInstanceHolder());
  GC_SetRuntimeRoot(GC_ROOT_LAYER_SCRIPT_SELF_OBJECT, LayerProxy_RootHolder());
}
