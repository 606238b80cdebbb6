// The layer built-ins on legacy tile elements (one sprite region per element): creating, testing
// and destroying them, and setting and reading their region, place, scale, colour and visibility.
// Missing elements are silent; most count messages quote the built-in's name.
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Function/FunctionMathArraySupport.h"
#include "runtime/Files/Function/FunctionTable.h"
#include "runtime/Files/Function/Function_LayerHandlers.h"
#include "runtime/Files/Function/Function_LayerSupport.h"
#include "runtime/Files/Room/Layer.h"
#include "runtime/Files/Room/LayerManagement.h"

using namespace layer_builtin;

namespace {

// The preset, then the count with the message "\"<name>\"() - wrong number of arguments".
bool BeginQuoted(RValue* result, int32_t argc, int32_t wanted, const char* name, double preset) {
  // The preset goes in before the count is checked, so the script gets a defined answer on both
  // paths.
  RValue_FromReal(result, preset);
  if (argc == wanted) return true;
  Error_Report("\"%s\"() - wrong number of arguments", name);
  return false;
}

// Gate for the one-field handlers. A null return means either a wrong count, already reported, or
// a missing tile, which stays silent; in both cases the result keeps the preset. Getters choose
// that preset per field, so a missing tile reads as scale 1 but position 0.
CLayerTileElement* Tile(RValue* result, int32_t argc, RValue* args, int32_t wanted, const char* name,
                        double preset = -1) {
  if (!BeginQuoted(result, argc, wanted, name, preset)) return nullptr;
  return Find<CLayerTileElement>(args, LAYER_ELEMENT_TILE);
}

}  // namespace

KV_BUILTIN(F_LayerTileCreate) {
  if (!Begin(result, argc, 8, "layer_tile_create")) return;
  // The layer is resolved before anything is allocated, so the early return below has no element
  // to release.
  CLayer* layer = FindLayer(args, 0);
  if (layer == nullptr) return Console("layer_tile_create() - could not find specified layer in current room\n");
  auto* tile = static_cast<CLayerTileElement*>(Layer_AllocElement(LAYER_ELEMENT_TILE));
  // Arguments 1 and 2 are the position, 3 is the sprite and 4 to 7 are the region. All fields are
  // filled in before Place, because Place may start the element at once when the target room is
  // the current one.
  tile->x = KVGF(args, 1);
  tile->y = KVGF(args, 2);
  tile->sprite = KVGI32(args, 3);
  tile->left = KVGI32(args, 4);
  tile->top = KVGI32(args, 5);
  tile->width = KVGI32(args, 6);
  tile->height = KVGI32(args, 7);
  tile->visible = true;
  // Place returns the new element id, which replaces the preset as the handle the script passes to
  // the other tile built-ins.
  RValue_FromReal(result, Place(Layer_GetTargetRoom(), layer, tile));
}

KV_BUILTIN(F_LayerTileDestroy) {
  if (Begin(result, argc, 1, "layer_tile_destroy")) DestroyOfKind(KVGI32(args, 0), LAYER_ELEMENT_TILE);
}

// With one argument anywhere in the target room; with two on that layer only.
KV_BUILTIN(F_LayerTileExists) {
  // The answer starts as 0, so a wrong count, a missing layer and a missing element all read as
  // not existing.
  RValue_FromReal(result, 0);
  if (argc != 1 && argc != 2) return Error_ReportText("layer_tile_exists() - takes one or two parameters");
  if (argc == 1) {
    if (FindElement(args, 0, LAYER_ELEMENT_TILE) != nullptr) RValue_FromReal(result, 1);
    return;
  }
  const CLayer* layer = FindLayer(args, 0);
  // The first element on the layer with that id decides. If it is of another kind the answer is 0,
  // and the search does not go on to later elements.
  const CLayerElement* element = layer != nullptr ? FirstWithId(layer, KVGI32(args, 1)) : nullptr;
  if (element != nullptr) RValue_FromReal(result, element->kind == LAYER_ELEMENT_TILE ? 1 : 0);
}

KV_BUILTIN(F_LayerTileRegion) {
  if (!Begin(result, argc, 5, "layer_tile_region")) return;
  CLayerTileElement* tile = Find<CLayerTileElement>(args, LAYER_ELEMENT_TILE);
  if (tile == nullptr) return;
  // Only the region within the sprite changes; position and scale stay as they were. Arguments of
  // 16, 32, 8, 8 select an 8 by 8 piece whose left is 16 and top is 32.
  tile->left = KVGI32(args, 1);
  tile->top = KVGI32(args, 2);
  tile->width = KVGI32(args, 3);
  tile->height = KVGI32(args, 4);
}

KV_BUILTIN(F_LayerTileGetRegion) {
  if (!Begin(result, argc, 1, "layer_tile_get_region")) return;
  const CLayerTileElement* tile = Find<CLayerTileElement>(args, LAYER_ELEMENT_TILE);
  if (tile == nullptr) return;
  // The array is made only once the tile is known to exist, so for a missing tile the script gets
  // the preset from Begin and no array.
  RefDynamicArrayOfRValue* array = math_arrays::Result_NewArray(result);
  // The four slots must exist before ElementAt hands them out below. The order left, top, width,
  // height matches the arguments of layer_tile_region.
  array->Grow(4);
  const int32_t values[4] = {tile->left, tile->top, tile->width, tile->height};
  for (int32_t i = 0; i < 4; ++i) RValue_FromReal(array->ElementAt(i), values[i]);
}

// Any value other than 0 shows the tile (one that is not a number too).
KV_BUILTIN(F_LayerTileVisible) {
  if (CLayerTileElement* tile = Tile(result, argc, args, 2, "layer_tile_visible")) tile->visible = KVGF(args, 1) != 0;
}

// Defines one two-argument setter for each tile field. The setters do not write a result of their
// own, so the script receives -1 from the default preset whether or not the tile was found. The
// reader has to suit the type of the field.
#define KV_TILE_SET(handler, name, field, reader) \
  KV_BUILTIN(handler) {                            \
    if (auto* tile = Tile(result, argc, args, 2, name)) tile->field = reader(args, 1); \
  }
// Sprite goes through the signed integer reader, blend through the unsigned one, and scales, alpha
// and position through the floating-point one, so fractions survive only in that last group.
KV_TILE_SET(F_LayerTileChange, "layer_tile_change", sprite, KVGI32)
KV_TILE_SET(F_LayerTileXscale, "layer_tile_xscale", xScale, KVGF)
KV_TILE_SET(F_LayerTileYscale, "layer_tile_yscale", yScale, KVGF)
KV_TILE_SET(F_LayerTileBlend, "layer_tile_blend", blend, KVGU32)
KV_TILE_SET(F_LayerTileAlpha, "layer_tile_alpha", alpha, KVGF)
KV_TILE_SET(F_LayerTileX, "layer_tile_x", x, KVGF)
KV_TILE_SET(F_LayerTileY, "layer_tile_y", y, KVGF)
#undef KV_TILE_SET

#define KV_TILE_GET(handler, name, missing, expression) \
  KV_BUILTIN(handler) {                                  \
    if (const auto* tile = Tile(result, argc, args, 1, name, missing)) RValue_FromReal(result, expression); \
  }
KV_TILE_GET(F_LayerTileGetSprite, "layer_tile_get_sprite", -1, tile->sprite)
KV_TILE_GET(F_LayerTileGetVisible, "layer_tile_get_visible", 0, tile->visible ? 1 : 0)
KV_TILE_GET(F_LayerTileGetX, "layer_tile_get_x", 0, tile->x)
KV_TILE_GET(F_LayerTileGetY, "layer_tile_get_y", 0, tile->y)
KV_TILE_GET(F_LayerTileGetXscale, "layer_tile_get_xscale", 1, tile->xScale)
KV_TILE_GET(F_LayerTileGetYscale, "layer_tile_get_yscale", 1, tile->yScale)
KV_TILE_GET(F_LayerTileGetBlend, "layer_tile_get_blend", 0, tile->blend)
KV_TILE_GET(F_LayerTileGetAlpha, "layer_tile_get_alpha", 0, tile->alpha)
#undef KV_TILE_GET
