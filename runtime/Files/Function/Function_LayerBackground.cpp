// The layer built-ins on background elements: creating, finding and destroying them, and setting
// and reading their drawing state. Missing layers and elements are silent here.
#include <cmath>
#include <strings.h>

#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Function/FunctionTable.h"
#include "runtime/Files/Function/Function_LayerHandlers.h"
#include "runtime/Files/Function/Function_LayerSupport.h"
#include "runtime/Files/Room/Layer.h"
#include "runtime/Files/Room/LayerManagement.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Platform/MemoryManager.h"

using namespace layer_builtin;

namespace {

// The data of the background element of argument 0, after the preset and the count check.
CLayerBackgroundData* Data(RValue* result, int32_t argc, RValue* args, int32_t wanted, const char* name) {
  if (!Begin(result, argc, wanted, name)) return nullptr;
  auto* element = Find<CLayerBackgroundElement>(args, LAYER_ELEMENT_BACKGROUND);
  return element != nullptr ? element->data : nullptr;
}

// A getter's data: the missing value is the result once the count is right.
CLayerBackgroundData* Read(RValue* result, int32_t argc, RValue* args, const char* name, double missing) {
  if (!Begin(result, argc, 1, name)) return nullptr;
  RValue_FromReal(result, missing);
  auto* element = Find<CLayerBackgroundElement>(args, LAYER_ELEMENT_BACKGROUND);
  return element != nullptr ? element->data : nullptr;
}

}  // namespace

KV_BUILTIN(F_LayerBackgroundCreate) {
  if (!Begin(result, argc, 2, "layer_background_create")) return;
  CLayer* layer = LayerOrError(args, "layer_background_create() - could not find specified layer in current room");
  if (layer == nullptr) return;
  const int32_t sprite = KVGI32(args, 1);
  auto* element = static_cast<CLayerBackgroundElement*>(Layer_AllocElement(LAYER_ELEMENT_BACKGROUND));
  auto* b = static_cast<CLayerBackgroundData*>(KV_ALLOC_CLEAR(sizeof(CLayerBackgroundData)));
  b->visible = true;
  b->sprite = sprite;
  b->xScale = b->yScale = 1;
  b->blend = 0xFFFFFFFF;
  b->alpha = 1;
  b->imageSpeed = 1;
  element->data = b;
  RValue_FromReal(result, Place(Layer_GetTargetRoom(), layer, element));
}

KV_BUILTIN(F_LayerBackgroundDestroy) {
  if (Begin(result, argc, 1, "layer_background_destroy")) DestroyOfKind(KVGI32(args, 0), LAYER_ELEMENT_BACKGROUND);
}

KV_BUILTIN(F_LayerBackgroundExists) {
  if (!Begin(result, argc, 2, "layer_background_exists", 0)) return;
  const CLayer* layer = FindLayer(args, 0);
  const CLayerElement* element = layer != nullptr ? FirstWithId(layer, KVGI32(args, 1)) : nullptr;
  if (element != nullptr) RValue_FromReal(result, element->kind == LAYER_ELEMENT_BACKGROUND ? 1 : 0);
}

KV_BUILTIN(F_LayerBackgroundGetId) {
  if (!Begin(result, argc, 1, "layer_background_get_id")) return;
  const CLayer* layer = FindLayer(args, 0);
  if (layer == nullptr || layer->name == nullptr) return;
  for (const CLayerElement* at = layer->elements.first; at != nullptr; at = at->next) {
    if (at->name == nullptr || strcasecmp(at->name, layer->name) != 0) continue;
    if (at->kind == LAYER_ELEMENT_BACKGROUND) RValue_FromReal(result, at->id);
    return;
  }
}

#define KV_BACKGROUND_SET(handler, name, field, reader) \
  KV_BUILTIN(handler) {                                  \
    if (auto* b = Data(result, argc, args, 2, name)) b->field = reader(args, 1); \
  }
KV_BACKGROUND_SET(F_LayerBackgroundVisible, "layer_background_visible", visible, KVGB)
KV_BACKGROUND_SET(F_LayerBackgroundHtiled, "layer_background_htiled", tileX, KVGB)
KV_BACKGROUND_SET(F_LayerBackgroundVtiled, "layer_background_vtiled", tileY, KVGB)
KV_BACKGROUND_SET(F_LayerBackgroundStretch, "layer_background_stretch", stretch, KVGB)
KV_BACKGROUND_SET(F_LayerBackgroundXscale, "layer_background_xscale", xScale, KVGF)
KV_BACKGROUND_SET(F_LayerBackgroundYscale, "layer_background_yscale", yScale, KVGF)
KV_BACKGROUND_SET(F_LayerBackgroundAlpha, "layer_background_alpha", alpha, KVGF)
KV_BACKGROUND_SET(F_LayerBackgroundSpeed, "layer_background_speed", imageSpeed, KVGF)
KV_BACKGROUND_SET(F_LayerBackgroundBlend, "layer_background_blend", blend, KVGI32)
// Registered as layer_background_change too.
KV_BACKGROUND_SET(F_LayerBackgroundSprite, "layer_background_sprite", sprite, KVGI32)
#undef KV_BACKGROUND_SET

// The index wraps into the frames of the present sprite; a sprite without frames keeps it as is.
KV_BUILTIN(F_LayerBackgroundIndex) {
  CLayerBackgroundData* b = Data(result, argc, args, 2, "layer_background_index");
  if (b == nullptr) return;
  const float value = KVGF(args, 1);
  const int32_t frames = Sprite_GetFrameCount(b->sprite);
  b->imageIndex = frames > 0 ? std::fmod(std::fmod(value, float(frames)) + float(frames), float(frames)) : value;
}

#define KV_BACKGROUND_GET(handler, name, missing, expression) \
  KV_BUILTIN(handler) {                                        \
    if (const auto* b = Read(result, argc, args, name, missing)) RValue_FromReal(result, expression); \
  }
KV_BACKGROUND_GET(F_LayerBackgroundGetVisible, "layer_background_get_visible", 1, b->visible ? 1 : 0)
KV_BACKGROUND_GET(F_LayerBackgroundGetHtiled, "layer_background_get_htiled", 0, b->tileX ? 1 : 0)
KV_BACKGROUND_GET(F_LayerBackgroundGetVtiled, "layer_background_get_vtiled", 0, b->tileY ? 1 : 0)
KV_BACKGROUND_GET(F_LayerBackgroundGetStretch, "layer_background_get_stretch", 0, b->stretch ? 1 : 0)
KV_BACKGROUND_GET(F_LayerBackgroundGetXscale, "layer_background_get_xscale", 1, b->xScale)
KV_BACKGROUND_GET(F_LayerBackgroundGetYscale, "layer_background_get_yscale", 1, b->yScale)
KV_BACKGROUND_GET(F_LayerBackgroundGetAlpha, "layer_background_get_alpha", 0, b->alpha)
KV_BACKGROUND_GET(F_LayerBackgroundGetSpeed, "layer_background_get_speed", 0, b->imageSpeed)
KV_BACKGROUND_GET(F_LayerBackgroundGetBlend, "layer_background_get_blend", 0, b->blend)
KV_BACKGROUND_GET(F_LayerBackgroundGetSprite, "layer_background_get_sprite", -1, b->sprite)
KV_BACKGROUND_GET(F_LayerBackgroundGetIndex, "layer_background_get_index", -1, b->imageIndex)
#undef KV_BACKGROUND_GET
