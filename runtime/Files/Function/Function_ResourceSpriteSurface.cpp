// The sprite built-ins that take their pixels from a surface: a new sprite from a surface's area,
// and a frame appended from one.
#include <memory>

#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Function/FunctionResource.h"
#include "runtime/Files/Function/FunctionTable.h"
#include "runtime/Files/Graphics/Surface.h"
#include "runtime/Files/Platform/Graphics_Bitmap32.h"
#include "runtime/Files/Sprite/Sprite.h"

namespace {

#define I(i) KVGI32(args, i)

// The w x h area at (x, y) of the surface, or null.
std::unique_ptr<CBitmap32> SurfaceArea(RValue* args, int first) {
  return std::unique_ptr<CBitmap32>(Surface_CopyToBitmap(I(first), I(first + 1), I(first + 2), I(first + 3), I(first + 4)));
}

KV_BUILTIN(F_SpriteCreateFromSurface) {
  const int32_t index = Sprite_CreateEmpty();
  RValue_FromReal(result, index);
  const std::unique_ptr<CBitmap32> area = SurfaceArea(args, 0);
  if (area == nullptr) return;  // the new sprite stays empty
  const bool removeBack = I(5) > 0;
  Sprite_Get(index)->CreateFromBitmap(*area, true, removeBack, I(6) > 0, false, I(7), I(8), !removeBack);
}

KV_BUILTIN(F_SpriteAddFromSurface) {
  CSprite* sprite = Sprite_Get(I(0));
  if (sprite == nullptr) return;
  if (sprite->kind != SPRITE_KIND_BITMAP) {
    Error_Report("sprite_add_from_surface: not supported with vector sprites");
    return;
  }
  if (sprite->bitmapCount <= 0) {
    Error_Report("sprite_add_from_surface() requires the destination sprite to have been duplicated");
    return;
  }
  const std::unique_ptr<CBitmap32> area = SurfaceArea(args, 1);
  if (area == nullptr) return;
  const bool removeBack = I(6) > 0;
  sprite->AddFromBitmap(*area, removeBack, I(7) > 0, !removeBack);
}

const BuiltinTableEntry kSpriteSurfaceBuiltins[] = {
    {"sprite_create_from_surface", F_SpriteCreateFromSurface, 9},
    {"sprite_add_from_surface", F_SpriteAddFromSurface, 8},
};

}  // namespace

BuiltinRows Resource_SpriteSurfaceRows() { return RowsOf(kSpriteSurfaceBuiltins); }
