// CNineSliceData: a sprite's nine-slice settings as a script object (object kind 20, class
// "NineSlice"): four border widths, the enabled flag and the tile modes of the left, top, right
// and bottom edges and the centre, with the layout cache of the tiled modes. Sprite_GCProxy (kind
// 7) sits in the collector's permanent set while a sprite has settings and marks them.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/KVObjectBase.h"

class CSprite;

constexpr int32_t OBJECT_KIND_NINESLICE = 20;
constexpr int32_t NINESLICE_TILE_MODES = 5;

class CNineSliceData : public KVObjectBase {
 public:
  // Defaults (no borders, off, all stretch), registered with the collector, dirty.
  CNineSliceData();
  ~CNineSliceData() override;
  void Free(bool keepSmallMap) override;
  void ThreadFree(bool keepSmallMap, GCDeferList* deferList) override;

  // A new object with the same borders, flag and modes.
  CNineSliceData* Copy() const;
  // Draws `frame` of `sprite` filling width x height (negative: mirrored) at (x, y) turned by
  // `angle` degrees; `stretched` ignores the sprite's origin (SpriteNineSlice.cpp).
  void Draw(float x, float y, float width, float height, float angle, uint32_t colour, float alpha, int32_t frame,
            const CSprite& sprite, bool stretched);

  int32_t left = 0, top = 0, right = 0, bottom = 0;
  bool enabled = false;
  int32_t tileModes[NINESLICE_TILE_MODES] = {0, 0, 0, 0, 0};
  // The cache: built for (width, height, sprite, frame) while not dirty; positions relative to
  // the unturned layout's top-left, three vertices per triangle.
  bool dirty = true;
  float cacheWidth = 0, cacheHeight = 0;
  int32_t cacheSprite = -1, cacheFrame = -1;
  float cacheOriginX = 0, cacheOriginY = 0;
  int32_t vertexCount = 0, vertexCapacity = 0;
  float* positions = nullptr;  // x, y pairs; owned
  float* uvs = nullptr;        // u, v pairs; owned
};

class Sprite_GCProxy : public KVObjectBase {
 public:
  explicit Sprite_GCProxy(CSprite* owner);
  bool Mark(uint32_t* markBits, int32_t bitCount) override;
  void Free(bool keepSmallMap) override;
  void ThreadFree(bool keepSmallMap, GCDeferList* deferList) override;
  CSprite* sprite;  // null once the sprite let go
};

// The value is a reference to nine-slice settings.
bool NineSlice_IsValue(const RValue* value);
