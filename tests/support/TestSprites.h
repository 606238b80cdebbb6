// Sprites for tests, made the way the runtime makes them: entries appended to the sprite table and
// filled from pixels by the sprite's own loader.
#pragma once
#include <cstdint>
#include <vector>

#include "runtime/Files/Sprite/Sprite.h"

namespace test_sprites {

// Appends empty sprites until the next new index is `index`, then one more; that sprite.
inline CSprite* EmptyAt(int32_t index) {
  while (Sprite_Count() < index) Sprite_CreateEmpty();
  if (Sprite_Count() > index) return nullptr;  // indices are never reused
  return Sprite_Get(Sprite_CreateEmpty());
}

// A sprite at `index` of `frames` frames of width x height cut from RGBA pixels (a strip of
// frames side by side); `alpha` answers each strip pixel's alpha. Precise sprites take their
// masks from the alpha; the box is the opaque pixels' (automatic mode).
template <typename Alpha>
inline CSprite* FromAlphaAt(int32_t index, int32_t width, int32_t height, int32_t frames, bool precise,
                            Alpha alpha, int32_t originX = 0, int32_t originY = 0) {
  CSprite* sprite = EmptyAt(index);
  if (sprite == nullptr) return nullptr;
  const int32_t stripWidth = width * frames;
  std::vector<uint32_t> pixels(size_t(stripWidth) * size_t(height));
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < stripWidth; ++x) {
      pixels[size_t(y) * stripWidth + x] = 0x00FFFFFFu | uint32_t(alpha(x, y) & 0xFF) << 24;
    }
  }
  sprite->LoadFromPixels(pixels.data(), stripWidth, height, frames, precise, true, false, originX, originY, true);
  return sprite;
}

// An opaque sprite at `index` colliding by its box (not precise); no frames when `frames` is 0.
inline CSprite* OpaqueAt(int32_t index, int32_t width, int32_t height, int32_t frames, int32_t originX = 0,
                         int32_t originY = 0) {
  if (frames <= 0) {
    CSprite* sprite = EmptyAt(index);
    if (sprite == nullptr) return nullptr;
    sprite->width = width;
    sprite->height = height;
    sprite->bboxRight = float(width - 1);
    sprite->bboxBottom = float(height - 1);
    sprite->originX = originX;
    sprite->originY = originY;
    sprite->preciseMask = false;
    return sprite;
  }
  return FromAlphaAt(index, width, height, frames, false, [](int32_t, int32_t) { return 255; }, originX, originY);
}

}  // namespace test_sprites
