// The layer built-ins on sprite elements: creating, finding and destroying them, and setting and
// reading their sprite, frame, scale, angle, colour and position. Missing elements are silent.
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
#include "runtime/Files/Sprite/Sprite.h"
#include "runtime/Files/TimeLine/SpriteSequence.h"

using namespace layer_builtin;

namespace {

// The sprite element of argument 0, or null for a wrong count or when there is none. `preset` is
// then the answer the script sees, so each getter picks a fitting one, such as 1 for a scale.
CLayerSpriteElement* Sprite(RValue* result, int32_t argc, RValue* args, int32_t wanted, const char* name,
                            double preset = -1) {
  if (!Begin(result, argc, wanted, name, preset)) return nullptr;
  return Find<CLayerSpriteElement>(args, LAYER_ELEMENT_SPRITE);
}

// The first element of the layer of argument 0 that `matches`; null for a missing layer.
template <typename Match>
const CLayerElement* FirstOnLayer(RValue* args, Match matches) {
  const CLayer* layer = FindLayer(args, 0);
  if (layer == nullptr) return nullptr;
  // Goes in list order, so when several elements match, the one nearest the start of the layer
  // wins.
  for (const CLayerElement* at = layer->elements.first; at != nullptr; at = at->next) {
    if (matches(at)) return at;
  }
  return nullptr;
}

}  // namespace

// The arguments are read and the layer is checked before the element is allocated. The sprite
// index is stored without a lookup, and the result is what Place returns for the new element.
KV_BUILTIN(F_LayerSpriteCreate) {
  if (!Begin(result, argc, 4, "layer_sprite_create")) return;
  CLayer* layer = LayerOrError(args, "layer_sprite_create() - could not find specified layer in current room\n");
  if (layer == nullptr) return;
  const float x = KVGF(args, 1), y = KVGF(args, 2);
  const int32_t sprite = KVGI32(args, 3);
  auto* element = static_cast<CLayerSpriteElement*>(Layer_AllocElement(LAYER_ELEMENT_SPRITE));
  element->sprite = sprite;
  element->x = x;
  element->y = y;
  RValue_FromReal(result, Place(Layer_GetTargetRoom(), layer, element));
}

KV_BUILTIN(F_LayerSpriteDestroy) {
  if (Begin(result, argc, 1, "layer_sprite_destroy")) DestroyOfKind(KVGI32(args, 0), LAYER_ELEMENT_SPRITE);
}

KV_BUILTIN(F_LayerSpriteExists) {
  if (!Begin(result, argc, 2, "layer_sprite_exists", 0)) return;
  const CLayer* layer = FindLayer(args, 0);
  // Searches this layer only, so a sprite element on another layer gives 0. The kind is tested
  // afterwards: an id that belongs to another kind of element gives 0 as well.
  const CLayerElement* element = layer != nullptr ? FirstWithId(layer, KVGI32(args, 1)) : nullptr;
  if (element != nullptr) RValue_FromReal(result, element->kind == LAYER_ELEMENT_SPRITE ? 1 : 0);
}

KV_BUILTIN(F_LayerSpriteGetId) {
  if (!Begin(result, argc, 2, "layer_sprite_get_id")) return;
  const char* name = KVGS(args, 1);
  // Names are compared without regard to case, and elements without a name are passed over before
  // strcasecmp could be given a null pointer.
  const CLayerElement* element = FirstOnLayer(
      args, [name](const CLayerElement* e) { return e->name != nullptr && strcasecmp(e->name, name) == 0; });
  // The name picks the element and the kind is checked after that. If an element of another kind
  // with the same name comes first, the search does not go on to a later sprite.
  if (element != nullptr && element->kind == LAYER_ELEMENT_SPRITE) RValue_FromReal(result, element->id);
}

// The frame position follows the index for sprites whose frames are the keyframes of a sequence.
KV_BUILTIN(F_LayerSpriteIndex) {
  CLayerSpriteElement* s = Sprite(result, argc, args, 2, "layer_sprite_index", 0);
  if (s == nullptr) return;
  float value = KVGF(args, 1);
  const CSprite* sprite = Sprite_Get(s->sprite);
  const CSequence* sequence = sprite != nullptr ? Sprite_GetSequence(sprite) : nullptr;
  const int32_t keys = Sequence_SpriteFrameCount(sequence);
  // Without keyframes the value is stored below just as given, neither wrapped nor turned into a
  // frame position.
  if (keys > 0) {
    value = std::fmod(value, float(keys));
    // fmod keeps the sign of its first operand, so a negative index needs one more turn. With 4
    // frames, 9.5 becomes 1.5 and -1 becomes 3.
    if (value < 0) value += float(keys);
    const int32_t k = int32_t(value);
    float start = 0, length = 0;
    // The whole part picks the keyframe and the fraction the place within it. For 1.5, with frame
    // 1 starting at 10 and lasting 5, the position is 10 + 0.5 * 5 = 12.5. If the span can't be
    // had, the old position stays.
    if (Sequence_SpriteFrameSpan(sequence, k, &start, &length)) s->framePosition = start + (value - float(k)) * length;
  }
  s->imageIndex = value;
}

// Makes a setter for one field. `reader` has to suit the field's type: an integer for the sprite,
// an unsigned one for the blend colour and a float for the rest. The result stays at -1 on success
// too.
#define KV_SPRITE_SET(handler, name, field, reader) \
  KV_BUILTIN(handler) {                              \
    if (auto* s = Sprite(result, argc, args, 2, name)) s->field = reader(args, 1); \
  }
// Changes the sprite alone: the image index and frame position carry over from the old one until
// layer_sprite_index sets them.
KV_SPRITE_SET(F_LayerSpriteChange, "layer_sprite_change", sprite, KVGI32)
KV_SPRITE_SET(F_LayerSpriteSpeed, "layer_sprite_speed", imageSpeed, KVGF)
KV_SPRITE_SET(F_LayerSpriteXscale, "layer_sprite_xscale", xScale, KVGF)
KV_SPRITE_SET(F_LayerSpriteYscale, "layer_sprite_yscale", yScale, KVGF)
KV_SPRITE_SET(F_LayerSpriteAngle, "layer_sprite_angle", angle, KVGF)
KV_SPRITE_SET(F_LayerSpriteBlend, "layer_sprite_blend", blend, KVGU32)
KV_SPRITE_SET(F_LayerSpriteAlpha, "layer_sprite_alpha", alpha, KVGF)
KV_SPRITE_SET(F_LayerSpriteX, "layer_sprite_x", x, KVGF)
KV_SPRITE_SET(F_LayerSpriteY, "layer_sprite_y", y, KVGF)
#undef KV_SPRITE_SET

#define KV_SPRITE_GET(handler, name, missing, field) \
  KV_BUILTIN(handler) {                               \
    if (const auto* s = Sprite(result, argc, args, 1, name, missing)) RValue_FromReal(result, s->field); \
  }
KV_SPRITE_GET(F_LayerSpriteGetSprite, "layer_sprite_get_sprite", -1, sprite)
KV_SPRITE_GET(F_LayerSpriteGetIndex, "layer_sprite_get_index", -1, imageIndex)
KV_SPRITE_GET(F_LayerSpriteGetSpeed, "layer_sprite_get_speed", 0, imageSpeed)
KV_SPRITE_GET(F_LayerSpriteGetXscale, "layer_sprite_get_xscale", 1, xScale)
KV_SPRITE_GET(F_LayerSpriteGetYscale, "layer_sprite_get_yscale", 1, yScale)
KV_SPRITE_GET(F_LayerSpriteGetAngle, "layer_sprite_get_angle", 0, angle)
KV_SPRITE_GET(F_LayerSpriteGetBlend, "layer_sprite_get_blend", 0, blend)
KV_SPRITE_GET(F_LayerSpriteGetAlpha, "layer_sprite_get_alpha", 0, alpha)
KV_SPRITE_GET(F_LayerSpriteGetX, "layer_sprite_get_x", 0, x)
KV_SPRITE_GET(F_LayerSpriteGetY, "layer_sprite_get_y", 0, y)
#undef KV_SPRITE_GET
