// What a running room moves by itself each frame: the legacy backgrounds scroll, layers scroll
// and animate their backgrounds, sprites and tilemaps, and legacy tiles are kept in depth order.
#include <cmath>

#include "runtime/Files/Animation/SkeletonAnimation_Class.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Room/Layer.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Files/Room/RoomHooks.h"
#include "runtime/Files/Run/FrameTick.h"
#include "runtime/Files/Runner/DataFileHeader.h"
#include "runtime/Files/Sprite/Sprite.h"

namespace {

// One wrap per frame: an index far out of range comes back over several frames.
float WrapOnce(float index, int32_t frames) {
  const float n = float(frames);
  if (index >= n) return index - n;
  if (index < 0) return index + n;
  return index;
}

void AnimateBackground(CLayerBackgroundData* b, double gameSpeed) {
  if (b->speedType == 1) b->imageIndex += b->imageSpeed;
  else if (gameSpeed != 0) b->imageIndex += float(b->imageSpeed / gameSpeed);
  b->imageIndex = WrapOnce(b->imageIndex, Sprite_GetFrameCount(b->sprite));
}

// Sprites whose frames come from a sequence move with the sequence player, which brings them.
void AnimateSprite(CLayerSpriteElement* s, double gameSpeed) {
  const CSprite* sprite = Sprite_Get(s->sprite);
  if (sprite == nullptr || sprite->hasSequenceFrames || gameSpeed == 0) return;
  const double perFrame = sprite->playbackSpeedType == 1 ? 1.0 : gameSpeed;
  s->imageIndex += float(sprite->playbackSpeed / perFrame * s->imageSpeed);
  s->imageIndex = WrapOnce(s->imageIndex, Sprite_GetFrameCount(s->sprite));
}

void AnimateTilemap(CLayerTilemapElement* t, double gameSpeed) {
  float microseconds = 0;
  int32_t frames = 0;
  if (g_RoomHooks.tilesetAnimation == nullptr || !g_RoomHooks.tilesetAnimation(t->tileset, &microseconds, &frames)) return;
  if (microseconds <= 0 || frames <= 0 || gameSpeed == 0) return;
  t->frame += float(1000000.0 / microseconds / gameSpeed);
  t->frame = std::fmod(t->frame, float(frames));
}

}  // namespace

void CRoom::ScrollBackgrounds() {
  for (RoomBackground* background : backgrounds) {
    background->x += background->speedX;
    background->y += background->speedY;
  }
}

void CRoom::UpdateLayers() {
  if (!LayoutGeneration2) return;
  for (CLayer* layer = layers.first; layer != nullptr; layer = layer->next) {
    layer->x += layer->hspeed;
    layer->y += layer->vspeed;
    if (layer->elements.animated == 0) continue;  // instances only: nothing to animate
    const double gameSpeed = GameSpeed_GetFPS(&g_GameSpeed);
    for (CLayerElement* element = layer->elements.first; element != nullptr; element = element->next) {
      switch (element->kind) {
        case LAYER_ELEMENT_BACKGROUND:
          if (auto* b = static_cast<CLayerBackgroundElement*>(element)->data) AnimateBackground(b, gameSpeed);
          break;
        case LAYER_ELEMENT_SPRITE: AnimateSprite(static_cast<CLayerSpriteElement*>(element), gameSpeed); break;
        case LAYER_ELEMENT_TILEMAP: AnimateTilemap(static_cast<CLayerTilemapElement*>(element), gameSpeed); break;
        case LAYER_ELEMENT_INSTANCE: {
          // The deactivated instances close the list: nothing after the first is animated.
          const CInstance* instance = static_cast<CLayerInstanceElement*>(element)->instance;
          if (instance != nullptr && (instance->instanceFlags & INSTANCE_DEACTIVATED) != 0) element = layer->elements.last;
          break;
        }
        default: break;
      }
    }
  }
}

void CRoom::SortTiles() {
  if (tileCount < 2) return;
  bool ordered = true;
  for (int32_t i = 0; i + 1 < tileCount && ordered; ++i) ordered = tiles[i].depth >= tiles[i + 1].depth;
  if (ordered) return;
  // Insertion sort: stable, and nearly free for the few tiles that moved.
  for (int32_t i = 1; i < tileCount; ++i) {
    for (int32_t j = i; j > 0 && tiles[j].depth > tiles[j - 1].depth; --j) {
      const RoomTile moved = tiles[j];
      tiles[j] = tiles[j - 1];
      tiles[j - 1] = moved;
    }
  }
}

int32_t Sprite_GetFrameCount(int32_t spriteIndex) {
  const CSprite* sprite = Sprite_Get(spriteIndex);
  if (sprite == nullptr) return 0;
  // Skeletal sprites: the frames of the first animation at the skeleton frame rate; one frame
  // without skeleton data.
  if (sprite->kind == SPRITE_KIND_SKELETON) {
    CSkeletonSprite* data = Skeleton_OfSprite(sprite);
    return data != nullptr ? int32_t(SkeletonFramesPerSecond(sprite) * data->FirstAnimationDuration()) : 1;
  }
  return sprite->frameCount;
}
