// CSprite: size, frames and their texture-page entries, origin, the mask's bounding box, the
// collision flags, playback speed and nine-slice settings. The data file's SPRT chunk fills the
// table (SpriteLoad.cpp); tests may also fill it through Sprite_Define.
//
// Masks: maskCount frames of width x height bytes, row by row, a byte not 0 being a solid pixel.
// A sprite without the precise-mask flag is solid on its bounding box; a precise one without mask
// data is solid on every pixel; one mask serves every frame.
#pragma once
#include <cstdint>

struct TPageEntry;
struct WadChunk;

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

// Nine-slice borders, the enabled flag and the tile modes (left, top, right, bottom edge, centre).
struct SpriteNineSlice {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  bool enabled = false;
  int32_t tileModes[5] = {0, 0, 0, 0, 0};
};

// What a frame draws with: a texture-page entry, else a texture-table index (-1: nothing).
struct SpriteFrameTexture {
  TPageEntry* entry;
  int32_t index;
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

  // Fills the sprite from an SPRT record at file offset `record`; false (reported) for a record
  // that runs past the file.
  bool LoadFromRecord(const WadChunk& chunk, uint32_t record);
  // The largest distance from the origin to a frame corner, rounded up.
  void ComputeCullRadius();
  // The frame wrapped into 0..n-1 and its entry or texture; {null, -1} without frames.
  SpriteFrameTexture GetFrameTexture(int32_t frame) const;

  // Drawing (SpriteDraw.cpp). Angles in degrees, colours 0xBBGGRR, alpha 0..1. Each draws the
  // wrapped frame or nothing (no frames, culled, nine-slice refused) and names a failed draw on
  // the debug console.
  void Draw(float frame, float x, float y, float xscale, float yscale, float angle, uint32_t colour,
            float alpha) const;
  // White at the draw alpha, origin at (x, y), no transform.
  void DrawSimple(float frame, float x, float y) const;
  void DrawPart(int32_t frame, float left, float top, float width, float height, float x, float y,
                float xscale, float yscale, uint32_t colour, float alpha) const;
  void DrawGeneral(int32_t frame, float left, float top, float width, float height, float x, float y,
                   float xscale, float yscale, float angle, uint32_t colour1, uint32_t colour2,
                   uint32_t colour3, uint32_t colour4, float alpha) const;
  void DrawPos(int32_t frame, float x1, float y1, float x2, float y2, float x3, float y3, float x4,
               float y4, uint32_t colour, float alpha) const;
  void DrawStretched(int32_t frame, float x, float y, float width, float height, uint32_t colour,
                     float alpha) const;
  void DrawTiled(int32_t frame, float x, float y, float xscale, float yscale, bool tileHorizontal,
                 bool tileVertical, float areaLeft, float areaTop, float areaWidth, float areaHeight,
                 uint32_t colour, float alpha) const;

  const char* name = nullptr;  // the data file's text; not owned
  int32_t index = 0;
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
  int32_t bboxMode = 0;  // 0 automatic, 1 full image, 2 manual
  int32_t cullRadius = 0;
  bool transparent = true;
  bool smooth = false;
  bool preload = true;
  bool separateMasks = true;
  // The data file's frame entries (one per frame, null for a missing one) and its stored masks:
  // height x ((width + 7) >> 3) bytes each, most significant bit first.
  TPageEntry** frameEntries = nullptr;  // owned array of entryCount, entries in the data file
  int32_t entryCount = 0;
  const uint8_t* storedMasks = nullptr;
  int32_t storedMaskCount = 0;
  uint32_t sequenceOffset = 0;  // the record's sequence block, kept for the sequence reader
  SpriteNineSlice* nineSlice = nullptr;  // owned; null: none
};

bool Sprite_Exists(int32_t spriteIndex);
// The sprite with that index, or null.
CSprite* Sprite_Get(int32_t spriteIndex);
int32_t Sprite_Count();

// Stores a copy of `sprite` at `spriteIndex`, growing the table as needed.
void Sprite_Define(int32_t spriteIndex, const CSprite& sprite);
// Grows the table to `count` slots (new slots empty).
void Sprite_Reserve(int32_t count);
// Forgets every sprite.
void Sprite_ClearAll();
// The SPRT reader: one sprite per record (an offset of 0 keeps an empty slot).
bool Sprite_LoadChunk(const WadChunk& chunk);
// The chunk pass's reset hook and the shut-down step: forgets every sprite.
void Sprite_FreeAll();

// True when the sphere (x, y, current depth) of `radius` in room units, through the world
// matrix, touches the view frustum.
bool Sprite_InViewFrustum(float x, float y, float radius);

// Readers of the vector (kind 1) and skeleton (kind 2) record parts, set by their subsystems;
// they receive the sprite and the file offset of the kind-specific data. Without one the sprite
// keeps 0 frames.
using SpriteKindReader = bool (*)(CSprite* sprite, const WadChunk& chunk, uint32_t at);
extern SpriteKindReader g_SpriteVectorReader;
extern SpriteKindReader g_SpriteSkeletonReader;
