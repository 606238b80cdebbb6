// CSprite: size, frames and their texture-page entries, origin, the mask's bounding box, the
// collision flags and masks, playback speed and nine-slice settings. The data file's SPRT chunk
// fills the table (SpriteLoad.cpp); run-time sprites are made in the table (SpriteTable.cpp) and
// filled from pixels (SpriteBitmaps.cpp), owning their bitmaps, textures and frame entries.
//
// Masks: one bit per pixel, rows of (width + 7) >> 3 bytes, most significant bit first. Run-time
// masks (built from the bitmaps or by sprite_collision_mask) win over the record's stored masks;
// a frame without a mask is solid everywhere.
#pragma once
#include <cstdint>

class CBitmap32;
class CInstance;
class CNineSliceData;
class CSkeletonSprite;
class KVObjectBase;
class Sprite_GCProxy;
struct TPageEntry;
struct VectorData;
struct WadChunk;

constexpr int32_t SPRITE_KIND_BITMAP = 0;
constexpr int32_t SPRITE_KIND_VECTOR = 1;
constexpr int32_t SPRITE_KIND_SKELETON = 2;

// A box in room coordinates (the instance's bounding box), or a rectangle relative to a position.
struct SpriteBox {
  float left;
  float top;
  float right;
  float bottom;
};

// What a frame draws with: a texture-page entry, else a texture-table index (-1: nothing).
struct SpriteFrameTexture {
  TPageEntry* entry;
  int32_t index;
};

// One run-time collision mask: `size` bytes of bits.
struct SpriteMask {
  int32_t size;
  uint8_t* bits;
};

// Mask kinds of sprite_collision_mask.
constexpr int32_t SPRITE_MASK_PRECISE = 0;
constexpr int32_t SPRITE_MASK_RECTANGLE = 1;
constexpr int32_t SPRITE_MASK_ELLIPSE = 2;
constexpr int32_t SPRITE_MASK_DIAMOND = 3;

class CSprite {
 public:
  CSprite() = default;
  CSprite(const CSprite&) = delete;
  CSprite& operator=(const CSprite&) = delete;
  ~CSprite();

  // Frees what the sprite owns and resets it to the defaults (speed, speed type, stored masks,
  // separate masks, rotated rectangle and cull radius stay).
  void Clear();

  // Masks (SpriteMasks.cpp).
  // The mask of `frame`: run-time masks first, else the stored block; null: none (solid).
  const uint8_t* GetMaskBits(int32_t frame) const;
  // Bit (x, y) of `mask`; a missing mask is solid. The caller keeps x and y inside the frame.
  bool MaskBitSet(int32_t x, int32_t y, const uint8_t* mask) const {
    if (mask == nullptr) return true;
    return (mask[y * MaskStride() + (x >> 3)] >> (7 - (x & 7))) & 1;
  }
  int32_t MaskStride() const { return (width + 7) >> 3; }
  void FreeMasks();
  // One mask per frame from the bitmaps' alpha, for precise transparent run-time bitmap sprites.
  void BuildPreciseMasks();
  // sprite_collision_mask: the box by `bboxModeValue` (automatic widened by pixels whose alpha
  // byte exceeds `tolerance`, already shifted to the top byte) and masks of `maskKind`.
  void SetCollisionMask(bool separate, int32_t bboxModeValue, const SpriteBox& rect, int32_t maskKind,
                        uint32_t tolerance);
  // Fills `target` (height x stride bytes) with the shape of `maskKind` from `bitmap`, then ORs
  // in `mask0` when given.
  void BuildMaskBits(const uint8_t* mask0, uint8_t* target, const CBitmap32* bitmap, int32_t maskKind) const;
  // The box relative to the instance position at these scales (nine-slice aware); in the
  // collision-compatibility mode right and bottom are one less.
  SpriteBox ComputeScaledBBox(float xscale, float yscale) const;

  // The mask tests (SpriteCollision.cpp). Boxes and rectangles are inclusive pixel coordinates;
  // x and y the instance position (whole numbers for the shape tests); angles in degrees.
  bool PreciseCollisionCompat(int32_t frame, const SpriteBox& box, float x, float y, float xscale, float yscale,
                              float angle, const CSprite* other, int32_t otherFrame, const SpriteBox& otherBox,
                              float otherX, float otherY, float otherXscale, float otherYscale,
                              float otherAngle) const;
  bool PreciseCollision(int32_t frame, const SpriteBox& box, float x, float y, float xscale, float yscale,
                        float angle, const CSprite* other, int32_t otherFrame, const SpriteBox& otherBox,
                        float otherX, float otherY, float otherXscale, float otherYscale, float otherAngle) const;
  bool CollideEllipse(int32_t frame, const SpriteBox& box, int32_t x, int32_t y, float xscale, float yscale,
                      float angle, const SpriteBox& ellipse) const;
  bool CollideLine(int32_t frame, const SpriteBox& box, int32_t x, int32_t y, float xscale, float yscale,
                   float angle, int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;
  bool CollidePoint(int32_t frame, int32_t x, int32_t y, float xscale, float yscale, float angle, int32_t px,
                    int32_t py) const;
  bool CollideRectangle(int32_t frame, const SpriteBox& box, int32_t x, int32_t y, float xscale, float yscale,
                        float angle, const SpriteBox& rect) const;

  // Fills the sprite from an SPRT record at file offset `record`; false (reported) for a record
  // that runs past the file.
  bool LoadFromRecord(const WadChunk& chunk, uint32_t record);
  // The largest distance from the origin to a frame corner, rounded up.
  void ComputeCullRadius();
  // The frame wrapped into 0..n-1 and its entry or texture; {null, -1} without frames.
  SpriteFrameTexture GetFrameTexture(int32_t frame) const;

  // Run-time frames (SpriteBitmaps.cpp).
  // Cuts `imageCount` equal frames out of RGBA pixels (columns left over belong to no frame)
  // and finishes the sprite: textures, frame entries, bounding box (automatic) and masks.
  bool LoadFromPixels(const uint32_t* pixels, int32_t imageWidth, int32_t imageHeight, int32_t imageCount,
                      bool precise, bool removeBackground, bool smoothEdges, int32_t xOrigin, int32_t yOrigin,
                      bool plain, bool preloadTextures = true);
  // A one-frame sprite from a bitmap (a surface's pixels), as LoadFromPixels makes it.
  bool CreateFromBitmap(const CBitmap32& bitmap, bool precise, bool removeBackground, bool smoothEdges,
                        bool preloadTextures, int32_t xOrigin, int32_t yOrigin, bool plain);
  // Appends the bitmap as a frame at the sprite's size (its size when it has no frames yet).
  void AddFromBitmap(const CBitmap32& bitmap, bool removeBackground, bool smoothEdges, bool plain);
  // Decodes a PNG, GIF or JPEG (by its first bytes) and loads it as LoadFromPixels does.
  bool LoadFromEncoded(const uint8_t* data, uint32_t length, int32_t imageCount, bool precise,
                       bool removeBackground, bool smoothEdges, int32_t xOrigin, int32_t yOrigin, bool plain);
  // Makes this sprite a copy of `source` (bitmap sprites only).
  void Assign(const CSprite& source);
  void CreateTextures();
  void BuildFrameEntries();
  void FreeTextures();
  void ComputeBoundingBox();
  void SetBBoxMode(int32_t mode);
  void SetManualBBox(float left, float top, float right, float bottom);
  // Frames changed at run time (SpriteFrames.cpp).
  // Reads every frame back from its page into a bitmap; false (bitmaps so far kept) on failure.
  bool CreateBitmapsFromTextures();
  // The frame's bitmap, or null (no bitmaps, frame out of range, not a bitmap sprite).
  const CBitmap32* GetFrameBitmap(int32_t frame) const;
  // Appends copies of the source's bitmaps at this sprite's size (both need bitmaps).
  void Merge(const CSprite& source);
  // Each frame's alpha becomes at most the brightness of the source's matching frame.
  void SetAlphaFromSprite(const CSprite& source);
  // Owned textures, entries, box and masks made again from the bitmaps.
  void RebuildFrames();
  // Forgets the frame entries (owned or not).
  void DropFrameEntries();
  // True when the frame entries are the data file's (or another sprite's), not this sprite's.
  bool UsesForeignEntries() const { return frameEntries != nullptr && !ownsEntries; }

  // Drawing (SpriteDraw.cpp). Angles in degrees, colours 0xBBGGRR, alpha 0..1. Each draws the
  // wrapped frame or nothing (no frames, culled, nine-slice refused) and names a failed draw on
  // the debug console.
  void Draw(float frame, float x, float y, float xscale, float yscale, float angle, uint32_t colour,
            float alpha) const;
  // White at the draw alpha, origin at (x, y), no transform.
  void DrawSimple(float frame, float x, float y) const;
  // An instance without a Draw event, at its own frame (the image index truncated) and
  // transform (SpriteDrawInstance.cpp); the simple form, for an untransformed instance, draws
  // white at the draw alpha.
  void DrawInstance(CInstance* instance) const;
  void DrawInstanceSimple(CInstance* instance) const;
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

  const char* name = nullptr;  // the table's name string; not owned
  int32_t index = 0;
  int32_t width = 1;
  int32_t height = 1;
  int32_t frameCount = 0;
  float bboxLeft = 0;
  float bboxTop = 0;
  float bboxRight = 0;
  float bboxBottom = 0;
  int32_t originX = 0;
  int32_t originY = 0;
  int32_t kind = SPRITE_KIND_BITMAP;
  bool preciseMask = true;        // collision kind 1
  bool rotatedRectangle = false;  // collision kind 2
  // A sprite made from a sequence: the sequence (held in the collector's object container while
  // the sprite has it) and the position of the first keyframe of its frame track.
  bool hasSequenceFrames = false;
  KVObjectBase* sequence = nullptr;
  float firstFramePosition = 0;
  // Frames per second (speed type 0) or per game frame (type 1).
  float playbackSpeed = 30.0f;
  int32_t playbackSpeedType = 0;
  int32_t bboxMode = 0;  // 0 automatic, 1 full image, 2 manual
  int32_t cullRadius = 0;
  bool transparent = true;
  bool smooth = false;
  bool preload = true;
  bool separateMasks = true;
  // Run-time masks, owned while masksBuilt is set.
  int32_t maskCount = 0;
  SpriteMask* masks = nullptr;
  bool masksBuilt = false;
  // Frame bitmaps of run-time sprites (owned) and their textures (-1 once freed).
  int32_t bitmapCount = 0;
  CBitmap32** bitmaps = nullptr;
  int32_t textureCount = 0;
  int32_t* textures = nullptr;
  // One entry pointer per frame (null for a missing one). The array is always owned; the entries
  // are the data file's unless ownsEntries, then ownedEntries holds them.
  TPageEntry** frameEntries = nullptr;
  int32_t entryCount = 0;
  bool ownsEntries = false;
  TPageEntry* ownedEntries = nullptr;
  int32_t ownedEntryCount = 0;
  // The record's masks: height x stride bytes each, in the data file.
  const uint8_t* storedMasks = nullptr;
  int32_t storedMaskCount = 0;
  uint32_t sequenceOffset = 0;  // the record's sequence block, kept for the sequence reader
  // Vector art (kind 1; VectorSprite.h), owned; the flag says it came from the data file.
  VectorData* vector = nullptr;
  bool vectorFromDataFile = false;
  void FreeVectorData();
  // The bytes of a ".kvs" file (all vector data) replace the sprite's content; kind 1 on success,
  // an empty sprite for bad data.
  bool LoadVectorBytes(const uint8_t* data, uint32_t size, int32_t xOrigin, int32_t yOrigin);
  // Nine-slice settings (a script object the collector owns; the proxy keeps it alive).
  CNineSliceData* nineSlice = nullptr;
  Sprite_GCProxy* gcProxy = nullptr;
  // The skeleton data of a skeletal sprite (owned; null for the other kinds).
  CSkeletonSprite* skeleton = nullptr;
  // Attaches settings (null: detaches); a replaced object is left to the collector.
  void SetNineSlice(CNineSliceData* settings);
};

// The sprite table (SpriteTable.cpp). Indices are never reused: new sprites are appended and a
// deleted sprite leaves an empty entry.
bool Sprite_Exists(int32_t spriteIndex);
// The sprite with that index, or null.
CSprite* Sprite_Get(int32_t spriteIndex);
int32_t Sprite_Count();
// The name, or "<undefined>" when the sprite does not exist.
const char* Sprite_GetName(int32_t spriteIndex);
// The index of the sprite of that name, or -1.
int32_t Sprite_Find(const char* name);
// Appends an empty sprite named "__newsprite<index>"; its index.
int32_t Sprite_CreateEmpty();
// A new sprite from a file (save area first, then the read rules): its index, or -1 (and the
// table unchanged) when the file is missing or cannot be decoded.
int32_t Sprite_Add(const char* path, int32_t imageCount, bool precise, bool removeBackground, bool smoothEdges,
                   bool preloadTextures, int32_t xOrigin, int32_t yOrigin);
// True for a path or URL naming a ".kvs" vector sprite file (any case).
bool Sprite_IsVectorPath(const char* path);
// Refills an existing index from a file or URL (a URL answers false at once and fills it later).
bool Sprite_Replace(int32_t spriteIndex, const char* path, int32_t imageCount, bool precise, bool removeBackground,
                    bool smoothEdges, bool preloadTextures, int32_t xOrigin, int32_t yOrigin);
// Fills the sprite (when it exists) with a 64 x 64 disc drawn in the draw colour through a
// surface; the index, or -1 when no surface could be drawn into.
int32_t Sprite_MakePlaceholder(int32_t spriteIndex);
// A copy of the sprite as a new entry (with bitmaps read back when the source has none); -1.
int32_t Sprite_Duplicate(int32_t spriteIndex);
bool Sprite_Assign(int32_t destination, int32_t source);
bool Sprite_Delete(int32_t spriteIndex);
// Flags every instance of the current room that shows or collides by the sprite for a new box.
void Sprite_RefreshInstanceBBoxes(int32_t spriteIndex);
// The SPRT reader: one sprite per record (an offset of 0 keeps an empty slot).
bool Sprite_LoadChunk(const WadChunk& chunk);
// The chunk pass's reset hook: forgets every sprite and name.
void Sprite_FreeAll();
// Graphics start-up: run-time sprites make their textures and frame entries again.
void Sprite_RecreateTextures();
// The shut-down step: frees textures, sprites and names.
void Sprite_Shutdown();

// True when the sphere (x, y, current depth) of `radius` in room units, through the world
// matrix, touches the view frustum.
bool Sprite_InViewFrustum(float x, float y, float radius);

// Readers of the vector (kind 1) and skeleton (kind 2) record parts, set by their subsystems;
// they receive the sprite and the file offset of the kind-specific data. Without one the sprite
// keeps 0 frames.
using SpriteKindReader = bool (*)(CSprite* sprite, const WadChunk& chunk, uint32_t at);
extern SpriteKindReader g_SpriteVectorReader;
extern SpriteKindReader g_SpriteSkeletonReader;
// The reader of the sequence block a sprite record names (set by the sequence code); `at` is the
// block's file offset. Without one the sprite animates by its own frames.
extern SpriteKindReader g_SpriteSequenceReader;
