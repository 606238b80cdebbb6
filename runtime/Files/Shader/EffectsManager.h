// Room-layer filters and effects: the table of filter and effect definitions (from the "FEDS"
// chunk, from "<name>_info" global texts, or made up from a name), the effects attached to room
// layers at run start, the per-frame step of every active effect, the room start and end
// broadcasts, and a pool of temporary surfaces the filter passes borrow. The effect objects are
// EffectObjects.h's. Main thread only.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/RValueLayout.h"

class EffectInstance;
class KVObjectBase;
struct CLayer;
struct CRoom;
struct WadChunk;

// Parameter types.
constexpr int32_t kEffectParamFloat = 1;
constexpr int32_t kEffectParamInt = 2;
constexpr int32_t kEffectParamBool = 3;
constexpr int32_t kEffectParamSampler = 4;

// Definition kinds.
constexpr int32_t kEffectKindNone = 0;
constexpr int32_t kEffectKindFilter = 1;
constexpr int32_t kEffectKindEffect = 2;

// One parameter. Defaults, min and max hold ValueCount() elements (float, int32, one byte per
// bool, or an owned sprite name per sampler), or are null when the definition gives none.
struct EffectParameterDef {
  char* name = nullptr;
  char* displayName = nullptr;
  int32_t type = 0;
  int32_t elements = 0;
  int32_t arraySize = 0;
  void* defaults = nullptr;
  void* min = nullptr;
  void* max = nullptr;
  uint8_t repeat = 0;
  uint8_t filter = 0;

  int32_t ValueCount() const { return elements * (arraySize > 1 ? arraySize : 1); }
};

struct FilterEffectInfo {
  char* name = nullptr;
  char* displayName = nullptr;
  char* programName = nullptr;  // the filter's shader, or the effect's constructor script
  int32_t kind = kEffectKindNone;
  int32_t parameterCount = 0;
  EffectParameterDef* parameters = nullptr;
};

FilterEffectInfo* FilterEffectInfo_Create();
void FilterEffectInfo_Delete(FilterEffectInfo* info);
// Fills the definition from its JSON text. Bad JSON is a script error and leaves it empty; a
// definition without "name" stays kind 0 and a parameter without "type" is skipped, so neither
// can produce a pass.
void FilterEffectInfo_ParseJSON(FilterEffectInfo* info, const char* text);

namespace EffectsManager {

// The "FEDS" reader: one definition per record, inserted under the record's name.
bool LoadChunk(const WadChunk& chunk);
// The definition of the name: the table's, else one parsed from the global "<name>_info", else a
// default one (an effect for "effect_" and "_effect_" names, otherwise a filter of "<name>_shader").
// Never null.
FilterEffectInfo* GetInfo(const char* name);
// Inserts a definition (replacing and freeing one of the same name); the table owns it.
void InsertInfo(const char* name, FilterEffectInfo* info);
// The definition under the name, or null; makes nothing.
FilterEffectInfo* FindInfo(const char* name);
EffectInstance* CreateEffect(const char* name);

// Run start: the dummy self, then every room's effect layers.
void Init();
void AttachLayerEffect(CRoom* room, CLayer* layer);
// Once per frame in the update phase (null: the current room).
void Step(CRoom* room);
void BroadcastHostEvent(const char* method, CRoom* room, bool onlyVisible);
// The host of a value holding an EffectInstance, or null.
KVObjectBase* GetHostFromValue(const RValue* value);
int32_t AcquireTempSurface(int32_t width, int32_t height);
void ReleaseTempSurface(int32_t id);
// Game end: every layer effect cleared, the dummy self dropped, the temporary surfaces freed.
void Shutdown();
// Frees every definition (the chunk pass's reset).
void FreeDefinitions();

int32_t FrameCounter();
KVObjectBase* DummySelf();
int32_t TempSurfaceCount();

// Sets the chunk reader and the frame loop's effect hooks.
void InstallHooks();

}  // namespace EffectsManager

// Calls the host's member `method` when it is a method, with the host as self.
void FilterHost_CallMethod(KVObjectBase* host, const char* method, int32_t argc, RValue* args);
