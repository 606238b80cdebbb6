// CSprite, as far as instances need it: size, frames, origin, the mask's bounding box and the
// flags the collision code reads. The sprite code (frames, masks, texture-page entries, nine-slice
// and skeleton data, and the SPRT loader) fills the table; until then tests fill it through
// Sprite_Define.
//
// Masks: maskCount frames of width x height bytes, row by row, a byte not 0 being a solid pixel.
// A sprite without the precise-mask flag is solid on its bounding box; a precise one without mask
// data is solid on every pixel; one mask serves every frame.
#pragma once
#include <cstdint>

constexpr int32_t SPRITE_KIND_BITMAP = 0;
constexpr int32_t SPRITE_KIND_VECTOR = 1;
constexpr int32_t SPRITE_KIND_SKELETON = 2;

// Where an instance shows a sprite: frame (image_index), position, scales and angle in degrees.
struct SpritePlacement {
  float frame;
  float x;
  float y;
  float xscale;
  float yscale;
  float angle;
};

// A box in room coordinates; right and bottom exclusive unless a test says otherwise.
struct SpriteBox {
  float left;
  float top;
  float right;
  float bottom;
};

class CSprite {
 public:
  CSprite() = default;
  CSprite(const CSprite& other);
  CSprite& operator=(const CSprite& other);
  ~CSprite();

  // Replaces the masks with copies of `count` frames of width x height bytes.
  void SetMasks(int32_t count, const uint8_t* bits);
  // True when the sprite pixel (px, py) is solid at `frame`; false outside the sprite.
  bool MaskPixelSolid(float frame, int32_t px, int32_t py) const;
  // True when the room point lies on a solid pixel of the sprite as placed.
  bool SolidAt(const SpritePlacement& placement, float roomX, float roomY) const;

  // The pixel mask tests (SpriteCollision.cpp). The instance's box bounds the pixels examined;
  // positions in `placement` are whole numbers, except for the mask-against-mask tests.
  bool CollidePoint(const SpritePlacement& placement, const SpriteBox& box, int32_t px, int32_t py) const;
  bool CollideRectangle(const SpritePlacement& placement, const SpriteBox& box, float x1, float y1, float x2,
                        float y2) const;
  // The ellipse inscribed in (x1, y1, x2, y2).
  bool CollideEllipse(const SpritePlacement& placement, const SpriteBox& box, float x1, float y1, float x2,
                      float y2) const;
  bool CollideLine(const SpritePlacement& placement, const SpriteBox& box, float x1, float y1, float x2,
                   float y2) const;
  // Mask against mask; boxes exclusive. The integer form takes inclusive boxes and rounds positions.
  bool CollideMask(const SpritePlacement& placement, const SpriteBox& box, const CSprite& other,
                   const SpritePlacement& otherPlacement, const SpriteBox& otherBox) const;
  bool CollideMaskInteger(const SpritePlacement& placement, const SpriteBox& box, const CSprite& other,
                          const SpritePlacement& otherPlacement, const SpriteBox& otherBox) const;

  int32_t width = 0;
  int32_t height = 0;
  int32_t frameCount = 0;
  float bboxLeft = 0;
  float bboxTop = 0;
  float bboxRight = 0;
  float bboxBottom = 0;
  int32_t originX = 0;
  int32_t originY = 0;
  int32_t kind = SPRITE_KIND_BITMAP;
  bool preciseMask = false;      // collision kind 1
  bool rotatedRectangle = false;  // collision kind 2
  // A sprite made from a sequence: the position of the first keyframe of its frame track.
  bool hasSequenceFrames = false;
  float firstFramePosition = 0;
  // Version-2 animation: frames per game frame (speed type 1) or per second (any other type).
  float playbackSpeed = 1.0f;
  int32_t playbackSpeedType = 1;
  int32_t maskCount = 0;
  uint8_t* maskBits = nullptr;  // owned
};

bool Sprite_Exists(int32_t spriteIndex);
// The sprite with that index, or null.
CSprite* Sprite_Get(int32_t spriteIndex);
int32_t Sprite_Count();

// Stores a copy of `sprite` at `spriteIndex`, growing the table as needed.
void Sprite_Define(int32_t spriteIndex, const CSprite& sprite);
// Forgets every sprite.
void Sprite_ClearAll();
