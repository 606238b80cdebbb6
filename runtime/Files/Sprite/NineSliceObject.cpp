// The nine-slice settings object: its life under the collector, its script properties ("left",
// "top", "right", "bottom", "enabled", "tilemode"), and how a sprite holds one through its proxy.
// A tile mode outside 0..4 becomes 0 (stretch) with a debug line, written whole or by index.
#include <cstring>

#include "runtime/Files/Code/Array.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/GC.h"
#include "runtime/Files/Code/GCObjectSeam.h"
#include "runtime/Files/Code/GCState.h"
#include "runtime/Files/Code/NativeClass.h"
#include "runtime/Files/Code/NativeProperty.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Sprite/NineSlice.h"
#include "runtime/Files/Sprite/Sprite.h"
#include "runtime/Files/TimeLine/SequencePropertySupport.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

CNineSliceData* Settings(KVObjectBase* self) { return static_cast<CNineSliceData*>(self); }

// Modes 0 to 4 pass through unchanged, while 5 or -1 gives 0. The message needs a debug console,
// but the fallback does not depend on it.
int32_t CheckedMode(int32_t mode) {
  if (mode >= 0 && mode < NINESLICE_TILE_MODES) return mode;
  if (g_DebugConsole) {
    g_DebugConsole->Output("Invalid mode (%d) passed to tilemode property in nineslice, defaulting to stretch mode\n",
                           mode);
  }
  return 0;
}

// One template serves the four borders, with the member pointer choosing the field. When the index
// is refused, `result` goes back as it came in.
template <int32_t CNineSliceData::*Field>
RValue* GetBorder(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t index, RValue**) {
  if (SequenceProperty_Whole(index)) RValue_FromReal(result, Settings(self)->*Field);
  return result;
}

// The index is taken from `args`, not from the index parameter, and `args[0]` holds the new value.
// A border shapes the cached layout, so a write must set `dirty` or the old triangles would still
// count as valid.
template <int32_t CNineSliceData::*Field>
RValue* SetBorder(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t, RValue** args) {
  if (!SequenceProperty_Whole(SequenceProperty_SetterIndex(args))) return result;
  Settings(self)->*Field = RValue_ToInt32(args[0]);
  Settings(self)->dirty = true;
  return result;
}

RValue* GetEnabled(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t index, RValue**) {
  if (SequenceProperty_Whole(index)) RValue_FromReal(result, Settings(self)->enabled ? 1.0 : 0.0);
  return result;
}

// Unlike the border and mode setters, this one leaves `dirty` alone, so switching the flag keeps
// the cached layout.
RValue* SetEnabled(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t, RValue** args) {
  if (SequenceProperty_Whole(SequenceProperty_SetterIndex(args))) Settings(self)->enabled = RValue_ToBool(args[0]);
  return result;
}

// The comparison is made on the 64-bit index, before any narrowing. An index of 4294967296 is
// therefore refused, where a cast to 32 bits would first have turned it into 0.
bool ModeIndexInRange(int64_t index) {
  if (index >= 0 && index < NINESLICE_TILE_MODES) return true;
  Error_Report("trying to access index %d from an array with %d elements", int32_t(index), NINESLICE_TILE_MODES);
  return false;
}

RValue* GetTileMode(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t index, RValue**) {
  const CNineSliceData* n = Settings(self);
  if (index != PROPERTY_WHOLE_VALUE) {
    if (ModeIndexInRange(index)) RValue_FromReal(result, n->tileModes[index]);
    return result;
  }
  // Each whole read builds a fresh array and copies the modes in as reals, so a script that
  // changes the returned array does not change the settings. It has to write the array back
  // through SetTileMode.
  RefDynamicArrayOfRValue* array = Array_CreateEmpty();
  array->owner = g_CurrentArrayOwner;
  array->Grow(NINESLICE_TILE_MODES);
  for (int32_t i = 0; i < NINESLICE_TILE_MODES; ++i) RValue_FromReal(array->ElementAt(i), n->tileModes[i]);
  result->arr = array;
  result->kind = KIND_ARRAY;
  return result;
}

RValue* SetTileMode(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t, RValue** args) {
  CNineSliceData* n = Settings(self);
  const int64_t index = SequenceProperty_SetterIndex(args);
  if (index != PROPERTY_WHOLE_VALUE) {
    // The same rule as a whole write: a mode outside 0..4 is stretch.
    if (ModeIndexInRange(index)) {
      n->tileModes[index] = CheckedMode(RValue_ToInt32(args[0]));
      n->dirty = true;
    }
    return result;
  }
  RefDynamicArrayOfRValue* array = SequenceProperty_Array(args[0]);
  if (array == nullptr) return result;
  if (array->Length() > 0 && array->elements == nullptr) {
    Error_Report("Invalid array passed to tilemode property");
    return result;
  }
  // The length is checked before the first mode is stored, so a refused array leaves all five
  // modes as they were. A longer array is accepted and its extra elements are ignored.
  if (array->Length() < NINESLICE_TILE_MODES) {
    Error_Report("Array passed to tilemode property is too small - should have %d elements", NINESLICE_TILE_MODES);
    return result;
  }
  // Each element is checked on its own, so one bad mode does not reject the rest: {1, 7, 2, 0, 4}
  // is stored as {1, 0, 2, 0, 4}.
  for (int32_t i = 0; i < NINESLICE_TILE_MODES; ++i) n->tileModes[i] = CheckedMode(RValue_ToInt32(array->ElementAt(i)));
  n->dirty = true;
  return result;
}

// The constructor passes the number of these entries as a literal 6, so a property added or
// removed here needs that number changed too.
constexpr NativeAccessorEntry kNineSliceAccessors[] = {
    {"left", GetBorder<&CNineSliceData::left>, SetBorder<&CNineSliceData::left>},
    {"top", GetBorder<&CNineSliceData::top>, SetBorder<&CNineSliceData::top>},
    {"right", GetBorder<&CNineSliceData::right>, SetBorder<&CNineSliceData::right>},
    {"bottom", GetBorder<&CNineSliceData::bottom>, SetBorder<&CNineSliceData::bottom>},
    {"enabled", GetEnabled, SetEnabled},
    {"tilemode", GetTileMode, SetTileMode},
};

NativeClassHolder g_NineSlicePrototype;

}  // namespace

CNineSliceData::CNineSliceData() : KVObjectBase(0, KIND_UNSET) {
  objectKind = OBJECT_KIND_NINESLICE;
  RegisterWithCollector();
  InitNativeClass(&g_NineSlicePrototype.prototype, "NineSlice", "NineSlicePrototype", kNineSliceAccessors, 6);
}

// Free and ThreadFree both end in `delete this`, so releasing the two cache buffers here covers
// both ways out.
CNineSliceData::~CNineSliceData() {
  KV_FREE(positions);
  KV_FREE(uvs);
}

void CNineSliceData::Free(bool keepSmallMap) {
  PreFree();
  FreeMembers(keepSmallMap, nullptr);
  delete this;
}

// Differs from Free in two ways: PreFree is not called, and the members are released through the
// caller's defer list instead of a null one. After either call the object is gone.
void CNineSliceData::ThreadFree(bool keepSmallMap, GCDeferList* deferList) {
  FreeMembers(keepSmallMap, deferList);
  delete this;
}

// The layout cache is deliberately left behind. The copy starts dirty with null buffers and builds
// its own; sharing the pointers would make both destructors free the same memory.
CNineSliceData* CNineSliceData::Copy() const {
  auto* copy = new CNineSliceData();
  copy->left = left, copy->top = top, copy->right = right, copy->bottom = bottom;
  copy->enabled = enabled;
  std::memcpy(copy->tileModes, tileModes, sizeof tileModes);
  return copy;
}

Sprite_GCProxy::Sprite_GCProxy(CSprite* owner) : KVObjectBase(0, KIND_UNSET), sprite(owner) {
  objectKind = OBJECT_KIND_CONTAINER;
  RegisterWithCollector();
}

// The settings are queued only when the base Mark returns true. They are read through the sprite
// at that moment, so a replacement made by SetNineSlice is covered without touching the proxy. A
// proxy whose sprite has let go queues nothing.
bool Sprite_GCProxy::Mark(uint32_t* markBits, int32_t bitCount) {
  if (!KVObjectBase::Mark(markBits, bitCount)) return false;
  if (sprite != nullptr && sprite->nineSlice != nullptr) GCMark_Queue(sprite->nineSlice, false);
  return true;
}

void Sprite_GCProxy::Free(bool keepSmallMap) {
  PreFree();
  FreeMembers(keepSmallMap, nullptr);
  delete this;
}

void Sprite_GCProxy::ThreadFree(bool keepSmallMap, GCDeferList* deferList) {
  FreeMembers(keepSmallMap, deferList);
  delete this;
}

bool NineSlice_IsValue(const RValue* value) {
  return RValue_Kind(value) == KIND_STRUCT && value->obj != nullptr && value->obj->objectKind == OBJECT_KIND_NINESLICE;
}

// An earlier settings object is not deleted here, since scripts may still refer to it. A proxy is
// made on the first attach and reused for later replacements.
void CSprite::SetNineSlice(CNineSliceData* settings) {
  nineSlice = settings;
  if (settings != nullptr) {
    if (gcProxy == nullptr) {
      // Kept as the data file's objects are: made while the game runs it would be young, and
      // no young collection would take it for a root, so it and the settings would be freed
      // under the sprite.
      gcProxy = new Sprite_GCProxy(this);
      GC_KeepObject(gcProxy);
    }
    // This runs for a reused proxy as well. The proxy can belong to an older generation than the
    // settings, and without the barrier a young collection could miss that reference.
    GC_WriteBarrier(gcProxy, settings);
  } else if (gcProxy != nullptr) {
    // The proxy lets go; the collector frees it and, unless scripts hold them, the settings.
    gcProxy->sprite = nullptr;
    // Undoes GC_KeepObject. The proxy's `sprite` is already null by now, so marking the proxy
    // before it is collected cannot reach the sprite.
    GC_ForgetInGeneration(GC_LOAD_GENERATION, gcProxy);
    gcProxy = nullptr;
  }
}
