// The effects manager: layer effects attached at run start, the per-frame step, the room
// broadcasts, the temporary-surface pool and the hooks it fills.
#include "runtime/Files/Shader/EffectsManager.h"

#include <cstring>

#include "runtime/Files/Code/GCContextStack.h"
#include "runtime/Files/Code/MethodValue.h"
#include "runtime/Files/Code/ObjectContainer.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Graphics/Surface.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/Object_Main.h"
#include "runtime/Files/Room/Layer.h"
#include "runtime/Files/Room/LayerManagement.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Files/Room/Room_Main.h"
#include "runtime/Files/Run/RunFrameHooks.h"
#include "runtime/Files/Runner/DataFileChunkTable.h"
#include "runtime/Files/Runner/DataFileFormat.h"
#include "runtime/Files/Runner/DataFileImage.h"
#include "runtime/Files/Shader/EffectObjects.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

// releasedFrame counts only while inUse is false; ReleaseTempSurface writes it, and a new entry
// starts at -1.
struct TempSurface {
  int32_t width, height, id, releasedFrame;
  bool inUse;
};

struct ManagerState {
  CInstance* dummySelf = nullptr;
  bool initialised = false;
  // Entries 0 to poolCount - 1 are live. Their order is not stable, because Step fills a gap with
  // the last entry.
  TempSurface* pool = nullptr;
  int32_t poolCount = 0;
  int32_t poolCapacity = 0;
  int32_t frame = 0;
};
ManagerState g_Manager;

bool StartsWith(const char* text, const char* prefix) {
  return text != nullptr && std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

void DropDummySelf() {
  if (g_Manager.dummySelf == nullptr) return;
  if (GC_IsInObjectContainer(g_Manager.dummySelf)) GC_RemoveFromObjectContainer(g_Manager.dummySelf);
  g_Manager.dummySelf = nullptr;
}

void SetLayerEffect(CLayer* layer, EffectInstance* instance) {
  RValue value;
  value.flags = 0;
  RValue_FromObject(&value, instance);
  layer->SetEffect(&value);
}

void ClearLayerEffect(CLayer* layer) {
  RValue none;
  none.flags = 0;
  RValue_InitUndefined(&none);
  layer->SetEffect(&none);
}

void CallMember(KVObjectBase* host, const char* method) { FilterHost_CallMethod(host, method, 0, nullptr); }

void RunHooks_StepLayerEffects(CRoom* room) { EffectsManager::Step(room); }
void RunHooks_HostEvent(CRoom* room, const char* event) { EffectsManager::BroadcastHostEvent(event, room, false); }

bool ReadChunk(const WadChunk& chunk) { return EffectsManager::LoadChunk(chunk); }

}  // namespace

// Searches the prototype chain too, unlike EffectStruct_Dispose, and quietly returns when the
// member is absent or not a method, so a host need not define every event. The method's return
// value goes to scratch and is dropped.
void FilterHost_CallMethod(KVObjectBase* host, const char* method, int32_t argc, RValue* args) {
  if (host == nullptr || method == nullptr) return;
  RValue* member = host->FindMemberInChainByName(method);
  if (member == nullptr || RValue_Kind(member) != KIND_STRUCT || member->obj == nullptr ||
      member->obj->objectKind != OBJECT_KIND_METHOD) {
    return;
  }
  RValue scratch;
  scratch.flags = 0;
  RValue_InitUndefined(&scratch);
  Method_CallIfCallable(host, &scratch, member, argc, args);
  RValue_FreeIfRef(&scratch);
}

namespace EffectsManager {

int32_t FrameCounter() { return g_Manager.frame; }
KVObjectBase* DummySelf() { return g_Manager.dummySelf; }
int32_t TempSurfaceCount() { return g_Manager.poolCount; }

KVObjectBase* GetHostFromValue(const RValue* value) {
  EffectInstance* instance = Effect_FromValue(value);
  return instance != nullptr ? instance->host : nullptr;
}

void Init() {
  if (g_Manager.initialised) return;
  DropDummySelf();
  // Must exist before the loop: AttachLayerEffect can reach an effect's constructor script, which
  // is called with this object as self.
  g_Manager.dummySelf = new CInstance(0, 0, 0, g_InternalObjectIndex);
  GC_AddToObjectContainer(g_Manager.dummySelf);
  for (int32_t r = 0; r < Room_Count(); ++r) {
    CRoom* room = Room_Get(r);
    if (room == nullptr) continue;
    for (CLayer* layer = room->layers.first; layer != nullptr; layer = layer->next) {
      const bool named = StartsWith(layer->name, "effect_") || StartsWith(layer->name, "filter_");
      if (layer->effectInfo == nullptr && !named) continue;
      AttachLayerEffect(room, layer);
    }
  }
  g_Manager.initialised = true;
}

void AttachLayerEffect(CRoom* room, CLayer* layer) {
  if (room == nullptr || layer == nullptr) return;
  // A record takes precedence over the layer's name, and if its effect cannot be created the name
  // is not tried.
  if (const CLayerEffectInfo* record = layer->effectInfo) {
    EffectInstance* instance = CreateEffect(record->typeName);
    if (instance == nullptr) return;
    SetLayerEffect(layer, instance);
    room->AddEffectLayer(layer->id);
    for (int32_t i = 0; i < record->propertyCount; ++i) {
      const CLayerEffectProperty& p = record->properties[i];
      // CreateEffect has already applied the defaults, so these values override them; a parameter
      // the layer does not list keeps its default.
      instance->SetParameterRaw(p.name, p.kind, p.count, p.values);
    }
    Effect_SetSingleLayer(instance->host, record->affectsSingleLayer);
    return;
  }
  if (!StartsWith(layer->name, "effect_") && !StartsWith(layer->name, "filter_")) return;
  // The name route gives way to an effect value the layer already holds; the record route above
  // replaces it.
  if (RValue_Kind(&layer->effect) != KIND_UNDEFINED && RValue_Kind(&layer->effect) != KIND_UNSET) return;
  const size_t length = std::strlen(layer->name);
  // Two extra bytes, for the leading underscore and the terminator: effect_rain has 11 characters,
  // so 13 bytes are allocated and CreateEffect receives _effect_rain.
  char* name = static_cast<char*>(KV_ALLOC(length + 2));
  name[0] = '_';
  std::memcpy(name + 1, layer->name, length + 1);
  EffectInstance* instance = CreateEffect(name);
  KV_FREE(name);
  if (instance == nullptr) return;
  SetLayerEffect(layer, instance);
  room->AddEffectLayer(layer->id);
  Effect_SetSingleLayer(instance->host, false);
}

void Step(CRoom* room) {
  if (room == nullptr) room = Run_CurrentRoom;
  for (int32_t i = 0; room != nullptr && i < room->effectLayerCount; ++i) {
    CLayer* layer = Layer_Find(room, room->effectLayerIds[i]);
    if (layer == nullptr) continue;
    // Updated for hidden layers too, since the visibility test comes after it.
    layer->effectActive = layer->effectEnabled;
    EffectInstance* instance = Effect_FromValue(&layer->effect);
    if (!layer->visible || !layer->effectActive || instance == nullptr) continue;
    // An instance set on two layers steps once per frame. lastStepFrame starts at -1 and the
    // counter at 0, so a new instance is not skipped.
    if (instance->lastStepFrame == g_Manager.frame) continue;
    CallMember(instance->host, "step");
    instance->lastStepFrame = g_Manager.frame;
  }
  // Idle surfaces stay for one frame after their release, so next frame's draw can reuse them.
  for (int32_t i = 0; i < g_Manager.poolCount;) {
    TempSurface& s = g_Manager.pool[i];
    // For a release stamped 10, the differences when the counter is 10, 11 and 12 are 0, 1 and 2,
    // so the surface is freed at 12. An entry whose surface no longer exists is dropped even while
    // in use.
    const bool keep = (s.inUse || g_Manager.frame - s.releasedFrame <= 1) && Surface_Exists(s.id);
    if (keep) {
      ++i;
      continue;
    }
    if (Surface_Exists(s.id)) Surface_Free(s.id, false);
    // Fills the gap with the last entry. i is not advanced, so that the moved entry is checked as
    // well.
    s = g_Manager.pool[--g_Manager.poolCount];
  }
  ++g_Manager.frame;
}

// Layers with a disabled effect still get the event, as effectActive is not consulted, unlike in
// Step. A null room means the current one, and with no current room nothing happens.
void BroadcastHostEvent(const char* method, CRoom* room, bool onlyVisible) {
  if (room == nullptr) room = Run_CurrentRoom;
  for (int32_t i = 0; room != nullptr && i < room->effectLayerCount; ++i) {
    CLayer* layer = Layer_Find(room, room->effectLayerIds[i]);
    if (layer == nullptr || (onlyVisible && !layer->visible)) continue;
    if (EffectInstance* instance = Effect_FromValue(&layer->effect)) CallMember(instance->host, method);
  }
}

int32_t AcquireTempSurface(int32_t width, int32_t height) {
  for (int32_t i = 0; i < g_Manager.poolCount; ++i) {
    TempSurface& s = g_Manager.pool[i];
    // Only an exact size match is reused: a free 1280x720 surface does not serve a 640x360
    // request. Entries whose surface is gone are passed over and left for Step to drop.
    if (!s.inUse && s.width == width && s.height == height && Surface_Exists(s.id)) {
      s.inUse = true;
      return s.id;
    }
  }
  if (g_Manager.poolCount == g_Manager.poolCapacity) {
    g_Manager.poolCapacity = g_Manager.poolCapacity == 0 ? 1 : g_Manager.poolCapacity * 2;
    // The array may move here, so a reference into the pool taken earlier must not be used after
    // this point.
    g_Manager.pool = static_cast<TempSurface*>(
        KV_REALLOC(g_Manager.pool, sizeof(TempSurface) * size_t(g_Manager.poolCapacity)));
  }
  const int32_t id = Surface_Create(width, height, -1);
  g_Manager.pool[g_Manager.poolCount++] = {width, height, id, -1, true};
  return id;
}

// Keeps the surface for reuse and only stamps the frame; Step does the freeing. A second release
// is reported and renews the stamp.
void ReleaseTempSurface(int32_t id) {
  for (int32_t i = 0; i < g_Manager.poolCount; ++i) {
    TempSurface& s = g_Manager.pool[i];
    if (s.id != id) continue;
    if (!s.inUse && g_DebugConsole) g_DebugConsole->Output("Temporary surface %d released while not in use\n", id);
    s.inUse = false;
    s.releasedFrame = g_Manager.frame;
  }
}

void Shutdown() {
  for (int32_t r = 0; r < Room_Count(); ++r) {
    CRoom* room = Room_Get(r);
    if (room == nullptr) continue;
    for (int32_t i = 0; i < room->effectLayerCount; ++i) {
      // The id list is what leads to the layers, so their effects are cleared before the list is.
      if (CLayer* layer = Layer_Find(room, room->effectLayerIds[i])) ClearLayerEffect(layer);
    }
    room->ClearEffectLayers();
  }
  // The current room is treated on its own, in case it is not one of the rooms Room_Get returns.
  if (CRoom* room = Run_CurrentRoom) {
    for (int32_t i = 0; i < room->effectLayerCount; ++i) {
      if (CLayer* layer = Layer_Find(room, room->effectLayerIds[i])) ClearLayerEffect(layer);
    }
    room->ClearEffectLayers();
  }
  DropDummySelf();
  for (int32_t i = 0; i < g_Manager.poolCount; ++i) {
    if (Surface_Exists(g_Manager.pool[i].id)) Surface_Free(g_Manager.pool[i].id, false);
  }
  KV_FREE(g_Manager.pool);
  g_Manager.pool = nullptr;
  g_Manager.poolCount = g_Manager.poolCapacity = 0;
}

void InstallHooks() {
  // Definitions are freed through the chunk pass, not by Shutdown, which leaves the table alone.
  Wad_RegisterChunkReader(WadPass::ChunkPass, Wad_Tag("FEDS"), ReadChunk, FreeDefinitions);
  g_RunFrameHooks.effectsInit = Init;
  g_RunFrameHooks.stepLayerEffects = RunHooks_StepLayerEffects;
  g_RunFrameHooks.effectsHostEvent = RunHooks_HostEvent;
  g_RunFrameHooks.effectsReset = Shutdown;
}

}  // namespace EffectsManager
