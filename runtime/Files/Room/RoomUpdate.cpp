// What a running room moves by itself each frame: the legacy backgrounds scroll, layers scroll
// and animate (once the layer system is in), and legacy tiles are kept in depth order.
#include "runtime/Files/Room/Room.h"
#include "runtime/Files/Runner/DataFileHeader.h"
#include "runtime/Files/Sprite/Sprite.h"

void CRoom::ScrollBackgrounds() {
  for (RoomBackground* background : backgrounds) {
    background->x += background->speedX;
    background->y += background->speedY;
  }
}

void CRoom::UpdateLayers() {
  if (!LayoutGeneration2) return;
  // The layer list and its elements belong to the layer system; a room holds none until it is in.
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
  // Skeletal sprites answer one frame until skeleton data can be evaluated for them.
  if (sprite->kind == SPRITE_KIND_SKELETON) return 1;
  return sprite->frameCount;
}
