// The state stack, the ds_map form of every GPU state, the two flush built-ins, and the
// registration of the "3D" group: render-state rows, sampler rows, the rows below, then the
// matrix and light built-ins.
#include "runtime/Files/Graphics_API/WinMetro/Graphics_FunctionsM.h"

#include <cstdio>
#include <cstring>

#include "runtime/Files/Code/BuiltinTable.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Graphics_API/Builtins3D.h"
#include "runtime/Files/Graphics_API/WinMetro/RenderStateManager.h"
#include "runtime/Files/Graphics_API/WinMetro/TexturePage.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexBuilder.h"
#include "runtime/Files/Runner/DataFileHeader.h"
#include "runtime/Files/Support/DSEntryPoints.h"
#include "runtime/Files/Support/DSMap.h"
#include "runtime/Files/Support/DSTables.h"
#include "runtime/Platform/DebugMessages.h"

namespace {

// One row ties a map key to the manager's state id. isFloat tells both directions of the
// conversion whether the 32-bit state word holds the bits of a float or a plain integer, so a
// wrong flag would garble the value on reading and on writing alike.
struct StateKey {
  const char* key;
  int32_t id;
  bool isFloat;
};

// The render states of the map, in its order.
constexpr StateKey kRenderKeys[] = {
    {"blendenable", kRenderStateBlendEnable, false},
    {"ztestenable", kRenderStateDepthTest, false},
    {"zfunc", kRenderStateDepthFunc, false},
    {"zwriteenable", kRenderStateDepthWrite, false},
    {"fogenable", kRenderStateFogEnable, false},
    {"fogcolor", kRenderStateFogColour, false},
    {"fogstart", kRenderStateFogStart, true},
    {"fogend", kRenderStateFogEnd, true},
    {"cullmode", kRenderStateCullMode, false},
    {"srcblend", kRenderStateSourceBlend, false},
    {"destblend", kRenderStateDestBlend, false},
    {"srcblendalpha", kRenderStateSourceBlendAlpha, false},
    {"destblendalpha", kRenderStateDestBlendAlpha, false},
    {"sepalphaenable", kRenderStateSeparateAlpha, false},
    {"colorwriteenable", kRenderStateColourWrite, false},
    {"alphatestenable", kRenderStateAlphaTest, false},
    {"alphatestref", kRenderStateAlphaRef, false},
    {"alphatestfunc", kRenderStateAlphaFunc, false},
};

// The sampler states of the map (key prefixes followed by the stage), in its order.
constexpr StateKey kSamplerKeys[] = {
    {"magfilter", kSamplerMagFilter, false}, {"minfilter", kSamplerMinFilter, false},
    {"mipfilter", kSamplerMipFilter, false}, {"addressu", kSamplerAddressU, false},
    {"addressv", kSamplerAddressV, false},   {"mipmip", kSamplerMinMip, true},
    {"maxmip", kSamplerMaxMip, true},        {"mipbias", kSamplerMipBias, true},
    {"maxaniso", kSamplerMaxAniso, false},   {"mipenable", kSamplerMipEnable, false},
};

// Integer words go through uint32_t so that a word with its top bit set stays positive: 0xFFFFFFFF
// reaches the script as 4294967295, not -1.
double ValueOf(int32_t word, bool isFloat) {
  return isFloat ? double(RenderState_ToFloat(word)) : double(uint32_t(word));
}

// The inverse of ValueOf, so a map filled by gpu_get_state can be handed back to gpu_set_state.
int32_t WordOf(const RValue* value, const StateKey& key) {
  if (key.isFloat) return RenderState_FromFloat(float(RValue_ToReal(value)));
  // The two flags that the setters store as bools are stored the same way here.
  if (key.id == kRenderStateDepthWrite || key.id == kRenderStateAlphaTest) {
    // Whatever number counts as true is stored as exactly 1, not as its own value.
    return RValue_ToBool(value) ? 1 : 0;
  }
  // The detour through 64 bits takes the full unsigned range: 4294967295 is cut to 0xFFFFFFFF, the
  // word ValueOf started from.
  return int32_t(uint32_t(RValue_ToInt64(value)));
}

// The stage number after a sampler key's prefix; no digits give stage 0.
int32_t StageOf(const char* digits) {
  int32_t stage = 0;
  for (; *digits >= '0' && *digits <= '9'; ++digits) {
    // Parsing ends at the first character that is not a digit, so "12x" gives 12. Leaving the loop
    // above 1000 also bounds the number: it can't pass 10009, however many digits follow, and so
    // can't overflow.
    stage = stage * 10 + (*digits - '0');
    if (stage > 1000) break;  // the manager refuses it anyway
  }
  return stage;
}

// Render keys must match in full, sampler keys by their prefix alone. A key found in neither table
// is ignored without a message, so a map may carry entries of its own.
void SetFromEntry(const char* key, const RValue* value) {
  RenderStateManager& states = g_RenderStateManager;
  for (const StateKey& k : kRenderKeys) {
    if (std::strcmp(k.key, key) == 0) {
      states.SetRenderState(k.id, WordOf(value, k));
      return;
    }
  }
  for (const StateKey& k : kSamplerKeys) {
    const size_t length = std::strlen(k.key);
    // No prefix in the table begins another, so the first match is the only one. For "mipfilter3"
    // the length is 9, and the rest, "3", selects stage 3.
    if (std::strncmp(k.key, key, length) != 0) continue;
    states.SetSamplerState(StageOf(key + length), k.id, WordOf(value, k));
    return;
  }
}

KV_BUILTIN(F_PushState) { g_RenderStateManager.PushState(); }
KV_BUILTIN(F_PopState) { g_RenderStateManager.PopState(); }

KV_BUILTIN(F_GetState) {
  // Set first, so that a failed map creation leaves -1 as the answer.
  RValue_FromReal(result, -1);
  // Held until the routine returns, so the map is created and filled under one lock.
  DsMutexLock lock;
  const int32_t map = DS_MapCreateIndex(0);
  if (map < 0) return;
  const RenderStateManager& states = g_RenderStateManager;
  for (const StateKey& k : kRenderKeys) {
    DS_MapAddReal(map, k.key, ValueOf(states.GetRenderState(k.id), k.isFloat));
  }
  // The longest prefix has 9 characters, which leaves ample room for the stage digits and the
  // terminator.
  char key[32];
  for (const StateKey& k : kSamplerKeys) {
    // Each stage gets its own entry, "magfilter0", "magfilter1" and so on, even when its value was
    // not changed. This is the spelling SetFromEntry takes apart again.
    for (int32_t stage = 0; stage < kSamplerStageCount; ++stage) {
      std::snprintf(key, sizeof key, "%s%d", k.key, stage);
      DS_MapAddReal(map, key, ValueOf(states.GetSamplerState(stage, k.id), k.isFloat));
    }
  }
  // The map is not freed here; the script gets its index and has to destroy it.
  RValue_FromReal(result, map);
}

KV_BUILTIN(F_SetState) {
  RValue_FromReal(result, -1);
  if (argc != 1) {
    Error_Report("gpu_set_state() - wrong number of arguments - should take ds_map");
    return;
  }
  // Taken before the lookup and kept through the walk, since the map pointer is used until the
  // last entry has been applied.
  DsMutexLock lock;
  const CDS_Map* map = DS_FindMap(int32_t(RValue_ToInt64(&args[0])));
  if (map == nullptr) {
    Error_Report("gpu_set_state() - ds_map index is invalid");
    return;
  }
  // Entries are applied one by one, and states the map does not name keep their current values, so
  // a partial map changes just what it lists. An entry whose key yields no string is skipped.
  map->ForEachEntry([](const CDS_MapEntry* entry) {
    if (const char* key = RValue_AsString(&entry->key)) SetFromEntry(key, &entry->value);
  });
}

KV_BUILTIN(F_DrawFlush) {
  VertexBuilder_Flush();
  RValue_FromReal(result, 0);
}

KV_BUILTIN(F_DrawTextureFlush) {
  // Vertices still waiting may draw with the pages, so they go out before the pages are flushed.
  VertexBuilder_Flush();
  TexturePage_FlushAll(false);
  if (LayoutGeneration2 && !g_WadHeader.debuggerOff) {
    Debug_QueueMessage(DEBUG_MESSAGE_GRAPHICS, "Flushed all textures");
  }
  RValue_FromReal(result, 0);
}

// The last number of a row is the argument count; F_SetState checks argc itself as well, to report
// its own message.
const BuiltinTableEntry kStateBuiltins[] = {
    {"gpu_push_state", F_PushState, 0},
    {"gpu_pop_state", F_PopState, 0},
    {"gpu_get_state", F_GetState, 0},
    {"gpu_set_state", F_SetState, 1},
    {"draw_flush", F_DrawFlush, 0},
    {"draw_texture_flush", F_DrawTextureFlush, 0},
};

}  // namespace

void GpuState_RegisterBuiltins() {
  GpuState_RegisterRenderBuiltins();
  GpuState_RegisterSamplerBuiltins();
  // These rows sit between the sampler and the matrix built-ins because the group's names are
  // registered in a fixed order; moving a call would change it.
  Function_RegisterTable(kStateBuiltins);
  Matrix_RegisterBuiltins();
  Light_RegisterBuiltins();
}
