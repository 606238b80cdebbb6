// A stand-in picture for a sprite whose own could not be had: a 64 x 64 disc in the draw colour.
#include <memory>

#include "runtime/Files/Graphics/DrawShapes.h"
#include "runtime/Files/Graphics/Surface.h"
#include "runtime/Files/Platform/Graphics_Bitmap32.h"
#include "runtime/Files/Sprite/Sprite.h"

int32_t Sprite_MakePlaceholder(int32_t spriteIndex) {
  constexpr int32_t kSide = 64;
  const int32_t surface = Surface_Create(kSide, kSide, -1);
  if (surface < 0) return -1;
  if (!Surface_SetTarget(0, surface)) {
    Surface_Free(surface, false);
    return -1;
  }
  Draw_Circle(kSide / 2, kSide / 2, kSide / 2, false);
  const std::unique_ptr<CBitmap32> picture(Surface_CopyToBitmap(surface, 0, 0, kSide, kSide));
  if (CSprite* sprite = Sprite_Get(spriteIndex); sprite != nullptr && picture != nullptr)
    sprite->CreateFromBitmap(*picture, true, true, true, false, 0, 0, false);
  Surface_ResetTarget();
  Surface_Free(surface, false);
  return spriteIndex;
}
