// The tilemap built-ins that create, find and describe tilemaps and set their properties.
#include "runtime/Files/Background/Background.h"
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Function/FunctionTable.h"
#include "runtime/Files/Function/FunctionTilemap.h"
#include "runtime/Files/Function/FunctionTilemapSupport.h"
#include "runtime/Files/Function/Function_LayerSupport.h"
#include "runtime/Files/Room/Layer.h"
#include "runtime/Files/Room/LayerManagement.h"
#include "runtime/Files/Room/Room_Main.h"
#include "runtime/Files/Room/TileData.h"
#include "runtime/Platform/MemoryManager.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

using namespace tilemap_builtin;

namespace {

// The tilemap of a one-argument getter or a two-argument setter, after the preset and count.
CLayerTilemapElement* Tilemap(RValue* result, int32_t argc, RValue* args, int32_t wanted,
                              const char* name) {
  // Null covers both a wrong count and a missing tilemap; in both cases result already holds -1,
  // so callers can simply return.
  if (!Begin(result, argc, wanted, name)) return nullptr;
  return Find(args);
}

// A console line naming the built-in when the tilemap is missing.
CLayerTilemapElement* TilemapOrConsole(RValue* result, int32_t argc, RValue* args, int32_t wanted,
                                       const char* name) {
  CLayerTilemapElement* t = Tilemap(result, argc, args, wanted, name);
  // The count is tested again because a null from a wrong count has already been reported by
  // Begin; without the test that call would also print a misleading line about a missing tilemap.
  if (t == nullptr && argc == wanted) Console("%s() - couldn't find specified tilemap\n", name);
  return t;
}

void Resize(CLayerTilemapElement* t, int32_t width, int32_t height, const char* name) {
  // A size below 1 counts as 1 in the check only, so 0 by 500 is measured as 500 cells. The sizes
  // as given go on to the element's Resize. When the check refuses, the tilemap keeps its present
  // size.
  if (!SizeAllowed(width < 1 ? 1 : width, height < 1 ? 1 : height, name)) return;
  t->Resize(width, height);
}

}  // namespace

KV_BUILTIN(F_LayerTilemapCreate) {
  if (!Begin(result, argc, 6, "layer_tilemap_create")) return;
  CLayer* layer = FindLayer(args, 0);
  if (layer == nullptr) {
    Error_Report("layer_tilemap_create() - could not find specified layer in current room\n");
    return;
  }
  const float x = KVGF(args, 1), y = KVGF(args, 2);
  const int32_t tileset = KVGI32(args, 3);
  // A negative size is a tilemap with no cells.
  const int32_t width = std::max(KVGI32(args, 4), 0), height = std::max(KVGI32(args, 5), 0);
  // Checked before anything is allocated, so a refused size leaves no element behind and uses up
  // no id.
  if (!SizeAllowed(width, height, "layer_tilemap_create")) return;
  CRoom* room = Layer_GetTargetRoom();
  auto* t = static_cast<CLayerTilemapElement*>(Layer_AllocElement(LAYER_ELEMENT_TILEMAP));
  t->tileset = tileset;
  t->x = x;
  t->y = y;
  t->width = width;
  t->height = height;
  const size_t cells = size_t(width) * size_t(height);
  // With a width or height of 0 no cell array is allocated. The cell built-ins test for a null
  // array before they index it.
  if (cells != 0) t->cells = static_cast<uint32_t*>(KV_ALLOC_CLEAR(sizeof(uint32_t) * cells));
  // The id is assigned before the element is inserted, so the layer receives an element that can
  // already be told apart by it.
  t->id = g_LayerState.nextElementId++;
  Layer_InsertElement(room, layer, t, false);
  // The target room can differ from the running one; the element is started here only when they
  // are the same room.
  if (room == Run_CurrentRoom) Layer_StartElement(room, layer, t);
  RValue_FromReal(result, t->id);
}

KV_BUILTIN(F_LayerTilemapDestroy) {
  // The result stays at the preset -1 whether or not an element was destroyed.
  if (Begin(result, argc, 1, "layer_tilemap_destroy")) layer_builtin::DestroyOfKind(KVGI32(args, 0), LAYER_ELEMENT_TILEMAP);
}

KV_BUILTIN(F_LayerTilemapExists) {
  // The preset is 0 here instead of -1, so a wrong count, a missing layer and an unknown id all
  // read as false to the script.
  if (!Begin(result, argc, 2, "layer_tilemap_exists", 0)) return;
  const CLayer* layer = FindLayer(args, 0);
  if (layer == nullptr) {
    Console("layer_tilemap_exists() - specified tilemap not found\n");
    return;
  }
  // The search covers this layer alone, and an element of another kind with that id answers 0.
  if (const CLayerElement* e = layer_builtin::FirstWithId(layer, KVGI32(args, 1))) {
    RValue_FromReal(result, e->kind == LAYER_ELEMENT_TILEMAP ? 1.0 : 0.0);
  }
}

KV_BUILTIN(F_LayerTilemapGetId) {
  if (!Begin(result, argc, 1, "layer_tilemap_get_id")) return;
  const CLayer* layer = FindLayer(args, 0);
  if (layer == nullptr) {
    Console("layer_tilemap_get_id() - specified tilemap not found\n");
    return;
  }
  if (layer->name == nullptr) return;
  // The tilemap is found through its name, which has to equal the layer's own name in any case.
  // The first element with that name decides: if it is of another kind the walk still ends and the
  // answer stays -1, even when a tilemap of the same name follows.
  for (const CLayerElement* e = layer->elements.first; e != nullptr; e = e->next) {
    if (e->name == nullptr || strcasecmp(e->name, layer->name) != 0) continue;
    if (e->kind == LAYER_ELEMENT_TILEMAP) RValue_FromReal(result, e->id);
    return;
  }
}

KV_BUILTIN(F_TilemapGetTileset) {
  if (auto* t = Tilemap(result, argc, args, 1, "tilemap_get_tileset")) RValue_FromReal(result, t->tileset);
}
KV_BUILTIN(F_TilemapGetWidth) {
  if (auto* t = Tilemap(result, argc, args, 1, "tilemap_get_width")) RValue_FromReal(result, t->width);
}
KV_BUILTIN(F_TilemapGetHeight) {
  if (auto* t = Tilemap(result, argc, args, 1, "tilemap_get_height")) RValue_FromReal(result, t->height);
}
KV_BUILTIN(F_TilemapGetX) {
  if (auto* t = Tilemap(result, argc, args, 1, "tilemap_get_x")) RValue_FromReal(result, t->x);
}
KV_BUILTIN(F_TilemapGetY) {
  if (auto* t = Tilemap(result, argc, args, 1, "tilemap_get_y")) RValue_FromReal(result, t->y);
}
KV_BUILTIN(F_TilemapGetFrame) {
  if (auto* t = TilemapOrConsole(result, argc, args, 1, "tilemap_get_frame")) RValue_FromReal(result, t->frame);
}
KV_BUILTIN(F_TilemapGetMask) {
  if (auto* t = TilemapOrConsole(result, argc, args, 1, "tilemap_get_mask")) RValue_FromReal(result, t->mask);
}

KV_BUILTIN(F_TilemapGetTileWidth) {
  auto* t = Tilemap(result, argc, args, 1, "tilemap_get_tile_width");
  // A missing tilemap answers -1 silently, while a missing tileset below raises a script error.
  if (t == nullptr) return;
  const CBackground* tileset = Background_Get(t->tileset);
  if (tileset == nullptr) Error_Report("tilemap_get_tile_width() - could not find tileset for this map");
  else RValue_FromReal(result, tileset->tileWidth);
}

KV_BUILTIN(F_TilemapGetTileHeight) {
  auto* t = Tilemap(result, argc, args, 1, "tilemap_get_tile_height");
  if (t == nullptr) return;
  const CBackground* tileset = Background_Get(t->tileset);
  if (tileset == nullptr) Error_Report("tilemap_get_tile_height() - could not find tileset for this map");
  else RValue_FromReal(result, tileset->tileHeight);
}

KV_BUILTIN(F_TilemapTileset) {
  // The new tileset is stored without being looked up. One that does not exist shows only when
  // something needs it, such as tilemap_get_tile_width, which then reports the error. Like the
  // other setters here, it answers -1 even on success.
  if (auto* t = Tilemap(result, argc, args, 2, "tilemap_tileset")) t->tileset = KVGI32(args, 1);
}
KV_BUILTIN(F_TilemapX) {
  if (auto* t = Tilemap(result, argc, args, 2, "tilemap_x")) t->x = KVGF(args, 1);
}
KV_BUILTIN(F_TilemapY) {
  if (auto* t = Tilemap(result, argc, args, 2, "tilemap_y")) t->y = KVGF(args, 1);
}
KV_BUILTIN(F_TilemapSetMask) {
  // Changes no stored cell: the mask is applied when a word is interpreted, so setting a wider
  // mask later brings the hidden bits back.
  if (auto* t = TilemapOrConsole(result, argc, args, 2, "tilemap_set_mask")) t->mask = KVGU32(args, 1);
}
KV_BUILTIN(F_TilemapSetWidth) {
  if (auto* t = Tilemap(result, argc, args, 2, "tilemap_set_width")) {
    // The current height is passed along unchanged, so the cap is tested on the whole new map and
    // not on the width alone.
    Resize(t, KVGI32(args, 1), t->height, "tilemap_set_width");
  }
}
KV_BUILTIN(F_TilemapSetHeight) {
  if (auto* t = Tilemap(result, argc, args, 2, "tilemap_set_height")) {
    Resize(t, t->width, KVGI32(args, 1), "tilemap_set_height");
  }
}

KV_BUILTIN(F_TilemapGetGlobalMask) {
  // Takes no count check and sets no preset, so extra arguments are ignored.
  RValue_FromReal(result, g_LayerState.tilemapGlobalMask);
}
KV_BUILTIN(F_TilemapSetGlobalMask) {
  // One value shared by all tilemaps, combined with each map's own mask: a bit counts only when
  // both have it set.
  if (Begin(result, argc, 1, "tilemap_set_global_mask")) g_LayerState.tilemapGlobalMask = KVGU32(args, 0);
}
