// The particle system table and each system's particle-system element on a room layer. Without
// layers a system has no element (its id stays -1) and the element steps are skipped.
#include <cstring>

#include "runtime/Files/Particle/Particle.h"
#include "runtime/Files/Particle/ParticleTable.h"
#include "runtime/Files/Room/Layer.h"
#include "runtime/Files/Room/LayerManagement.h"
#include "runtime/Files/Room/Room_Main.h"
#include "runtime/Files/Run/RunPendingChanges.h"
#include "runtime/Files/Runner/DataFileHeader.h"
#include "runtime/Platform/MemoryManager.h"

// Owns the table of particle systems, where a handle is an index, and keeps each system's element
// on the current room's layers in step with its depth or chosen layer. Elements belong to a room,
// systems need not: ParticleSystem_LeaveRoom removes the elements and remembers layer names, and
// ParticleSystem_EnterRoom builds new elements from those names or the stored depth. Moving a
// system means destroying its element and placing a new one, so the element id changes while the
// handle stays.
CParticleSystem** g_ParticleSystems = nullptr;
int32_t g_ParticleSystemCount = 0;

namespace {

// One remembered layer name per system slot, from room end to room start.
char** g_RememberedNames = nullptr;
int32_t g_RememberedCount = 0;

// The caller must place the element or free it; both placing helpers below free it themselves when
// they fail.
CLayerParticleElement* NewElement(int32_t system) {
  CLayerParticleElement* element = Layer_AllocParticleElement();
  element->system = system;
  return element;
}

// The element at a depth on an automatic layer of the current room; its id, or -1.
int32_t PlaceAtDepth(CLayerParticleElement* element, float depth) {
  const int32_t id = Layer_AddElementAtDepth(Run_CurrentRoom, Layer_TruncateDepth(depth), element, true, true);
  if (id < 0) Layer_FreeElement(element);
  return id;
}

int32_t PlaceOnLayer(CLayerParticleElement* element, CLayer* layer) {
  const int32_t id = Layer_AddElement(Run_CurrentRoom, layer, element, true);
  if (id < 0) Layer_FreeElement(element);
  return id;
}

// Resetting the id to -1 makes a second call do nothing.
void DestroyElement(CParticleSystem* s) {
  if (s->layerElementId >= 0) Layer_DestroyElement(Run_CurrentRoom, s->layerElementId, true, false);
  s->layerElementId = -1;
}

// Takes live emitters off the global count before freeing them; destroyed ones were subtracted
// earlier. Pointers and counts are zeroed so the system can be filled again.
void FreeParticlesAndEmitters(CParticleSystem* s) {
  KV_FREE(s->particles);
  s->particles = nullptr;
  s->capacity = s->count = 0;
  for (int32_t i = 0; i < s->emitterCount; ++i) {
    if (s->emitters[i] != nullptr && s->emitters[i]->alive) --g_ParticleEmitterLive;
    KV_FREE(s->emitters[i]);
  }
  KV_FREE(s->emitters);
  s->emitters = nullptr;
  s->emitterCount = 0;
}

void FreeRememberedNames() {
  for (int32_t i = 0; i < g_RememberedCount; ++i) KV_FREE(g_RememberedNames[i]);
  KV_FREE(g_RememberedNames);
  g_RememberedNames = nullptr;
  g_RememberedCount = 0;
}

// Grows the remembered-name list to the system table; new entries hold no name.
void SizeRememberedNames() {
  // Only grows, so names already remembered keep their slots.
  if (g_RememberedCount >= g_ParticleSystemCount) return;
  g_RememberedNames = static_cast<char**>(KV_REALLOC(g_RememberedNames, sizeof(char*) * size_t(g_ParticleSystemCount)));
  for (int32_t i = g_RememberedCount; i < g_ParticleSystemCount; ++i) g_RememberedNames[i] = nullptr;
  g_RememberedCount = g_ParticleSystemCount;
}

}  // namespace

// The element is placed before a slot is taken, so the early returns leave the system table
// untouched.
int32_t ParticleSystem_Create(int32_t layerId, bool persistent) {
  CLayerParticleElement* element = nullptr;
  int32_t elementId = -1;
  CLayer* layer = nullptr;
  if (LayoutGeneration2) {
    // The element is made first with a system index filled in below.
    element = NewElement(-1);
    if (layerId == -1) {
      elementId = PlaceAtDepth(element, 0);
    } else {
      CRoom* target = Layer_GetTargetRoom();
      layer = target != nullptr ? Layer_Find(target, layerId) : nullptr;
      if (layer == nullptr) {
        Layer_FreeElement(element);
        return -1;
      }
      if (target != Run_CurrentRoom) {
        // With another room as target, the layer id is only checked for existence. The element
        // goes into the current room at depth 0, and clearing layer keeps that layer's depth from
        // being copied below.
        layer = nullptr;
        elementId = PlaceAtDepth(element, 0);
      } else {
        elementId = PlaceOnLayer(element, layer);
        // PlaceOnLayer has already freed the element.
        if (elementId < 0) return -1;
      }
    }
  }
  const int32_t handle = ParticleTable_TakeSlot(g_ParticleSystems, g_ParticleSystemCount);
  auto* s = static_cast<CParticleSystem*>(KV_ALLOC_CLEAR(sizeof(CParticleSystem)));
  // Zeroed memory would read as element id 0, which counts as having an element.
  s->layerElementId = -1;
  g_ParticleSystems[handle] = s;
  ParticleSystem_Clear(handle, false);
  if (LayoutGeneration2 && elementId >= 0) {
    element->system = handle;
    s->layerElementId = elementId;
    s->destroyAtRoomEnd = persistent ? 0 : 1;
    // Has to follow ParticleSystem_Clear, which sets the depth to 0.
    if (layer != nullptr) s->depth = float(layer->depth);
  }
  return handle;
}

// Drops particles and emitters and restores the default settings. Without reset the element is
// left where it is; with reset it also returns to depth 0, in line with the restored depth.
void ParticleSystem_Clear(int32_t system, bool reset) {
  CParticleSystem* s = ParticleSystem_Find(system);
  if (s == nullptr) return;
  FreeParticlesAndEmitters(s);
  s->oldToNew = 1;
  s->depth = 0;
  s->x = s->y = 0;
  s->automaticUpdate = 1;
  s->automaticDraw = 1;
  if (!reset || s->layerElementId < 0 || Run_CurrentRoom == nullptr) return;
  CLayer* layer = nullptr;
  Layer_FindElement(Run_CurrentRoom, s->layerElementId, &layer);
  // Already on a layer at depth 0, so the element can stay.
  if (layer != nullptr && layer->depth == 0) return;
  DestroyElement(s);
  s->layerElementId = PlaceAtDepth(NewElement(system), 0);
}

void ParticleSystem_Destroy(int32_t system) {
  CParticleSystem* s = ParticleSystem_Find(system);
  if (s == nullptr) return;
  ParticleSystem_Clear(system, false);
  DestroyElement(s);
  KV_FREE(s);
  // The slot is emptied but the table is not shortened, so other handles remain valid.
  g_ParticleSystems[system] = nullptr;
}

void ParticleSystem_DestroyAll() {
  for (int32_t i = 0; i < g_ParticleSystemCount; ++i) ParticleSystem_Destroy(i);
  KV_FREE(g_ParticleSystems);
  g_ParticleSystems = nullptr;
  g_ParticleSystemCount = 0;
  FreeRememberedNames();
}

void ParticleSystem_SetDepth(int32_t system, float depth) {
  CParticleSystem* s = ParticleSystem_Find(system);
  if (s == nullptr) return;
  s->depth = depth;
  // The element moves when the frame next finishes an update group; only a system with an
  // element has one to move.
  if (s->layerElementId >= 0) Run_QueueParticleDepthChange(system);
}

// Carries out the move queued by ParticleSystem_SetDepth. The depth is read now, so several
// changes before this call end at the last one.
void ParticleSystem_ApplyDepth(int32_t system) {
  CParticleSystem* s = ParticleSystem_Find(system);
  if (s == nullptr || s->layerElementId < 0) return;
  DestroyElement(s);
  s->layerElementId = PlaceAtDepth(NewElement(system), s->depth);
}

// Takes the named layer and its depth when the target room is the current one. If the layer is not
// found, or the target is another room, the element goes back in by the system's own depth.
void ParticleSystem_SetLayer(int32_t system, int32_t layerId) {
  CParticleSystem* s = ParticleSystem_Find(system);
  if (s == nullptr || !LayoutGeneration2) return;
  DestroyElement(s);
  CLayerParticleElement* element = NewElement(system);
  CRoom* target = Layer_GetTargetRoom();
  if (target == nullptr) {
    Layer_FreeElement(element);
    return;
  }
  CLayer* layer = Layer_Find(target, layerId);
  if (layer != nullptr && target == Run_CurrentRoom) {
    s->layerElementId = PlaceOnLayer(element, layer);
    if (s->layerElementId >= 0) s->depth = float(layer->depth);
    return;
  }
  s->layerElementId = PlaceAtDepth(element, s->depth);
}

int32_t ParticleSystem_GetLayer(int32_t system) {
  CParticleSystem* s = ParticleSystem_Find(system);
  if (s == nullptr || s->layerElementId < 0 || Run_CurrentRoom == nullptr) return -1;
  CLayer* layer = nullptr;
  Layer_FindElement(Run_CurrentRoom, s->layerElementId, &layer);
  return layer != nullptr ? layer->id : -1;
}

// Runs while the old room is still current, since both the layer lookup and the element removal
// use Run_CurrentRoom.
void ParticleSystem_LeaveRoom() {
  SizeRememberedNames();
  for (int32_t i = 0; i < g_ParticleSystemCount; ++i) {
    CParticleSystem* s = g_ParticleSystems[i];
    if (s == nullptr) continue;
    CLayer* layer = nullptr;
    if (s->layerElementId >= 0) {
      // Has to come before DestroyElement, which clears the id used for the lookup.
      if (Run_CurrentRoom != nullptr) Layer_FindElement(Run_CurrentRoom, s->layerElementId, &layer);
      DestroyElement(s);
    }
    KV_FREE(g_RememberedNames[i]);
    g_RememberedNames[i] = nullptr;
    if (s->destroyAtRoomEnd) {
      // Frees s, so nothing after this may read it.
      ParticleSystem_Destroy(i);
    } else if (layer != nullptr && !layer->automatic && layer->name != nullptr) {
      // A copy, owned by this list, so it does not depend on the old room's layer.
      g_RememberedNames[i] = kv_strdup(layer->name);
    }
  }
}

void ParticleSystem_EnterRoom() {
  SizeRememberedNames();
  for (int32_t i = 0; i < g_ParticleSystemCount; ++i) {
    CParticleSystem* s = g_ParticleSystems[i];
    // Skips systems that already have an element, so none gets a second one.
    if (s == nullptr || s->layerElementId >= 0 || Run_CurrentRoom == nullptr) continue;
    CLayerParticleElement* element = NewElement(i);
    if (const char* name = g_RememberedNames[i]) {
      CLayer* layer = Layer_FindByName(Run_CurrentRoom, name);
      // The new room has no layer of that name, so one is made at the system's depth.
      if (layer == nullptr) layer = Layer_Create(Run_CurrentRoom, Layer_TruncateDepth(s->depth), name);
      const int32_t id = Layer_AddElement(Run_CurrentRoom, layer, element, true);
      if (id >= 0) {
        s->layerElementId = id;
        continue;
      }
    }
    // Reached when no name was remembered or when adding to the named layer failed; the same
    // element is then placed by depth.
    s->layerElementId = PlaceAtDepth(element, s->depth);
  }
  // Names serve one room change only; the next ParticleSystem_LeaveRoom sizes the list afresh.
  FreeRememberedNames();
}

int32_t ParticleSystem_CountLive(int32_t* highest, int32_t* tableLength) {
  return ParticleTable_CountLive(g_ParticleSystems, g_ParticleSystemCount, highest, tableLength);
}

// Unlike ParticleSystem_Clear, keeps the emitters, settings and element.
void ParticleSystem_ClearParticles(int32_t system) {
  CParticleSystem* s = ParticleSystem_Find(system);
  if (s == nullptr) return;
  KV_FREE(s->particles);
  s->particles = nullptr;
  // Capacity must drop to 0 along with the pointer, or the next creation would write through null
  // instead of allocating.
  s->capacity = s->count = 0;
}

int32_t ParticleSystem_ParticleCount(int32_t system) {
  const CParticleSystem* s = ParticleSystem_Find(system);
  return s != nullptr ? s->count : 0;
}
