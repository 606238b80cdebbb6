// CSprite's life: clearing back to the defaults, copying another sprite, the cull radius and the
// texture of a frame.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "runtime/Files/Animation/SkeletonAnimation_Class.h"
#include "runtime/Files/Code/ObjectContainer.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"
#include "runtime/Files/Platform/Graphics_Bitmap32.h"
#include "runtime/Files/Sprite/NineSlice.h"
#include "runtime/Files/Sprite/Sprite.h"
#include "runtime/Platform/MemoryManager.h"

CSprite::~CSprite() { Clear(); }

// Each slot becomes -1 after its texture is freed, so a second call frees nothing twice. The array
// itself stays, for CreateTextures() to refill or Clear() to release.
void CSprite::FreeTextures() {
  for (int32_t i = 0; i < textureCount; ++i) {
    if (textures[i] >= 0) Texture_Free(textures[i]);
    textures[i] = -1;
  }
}

// Serves the destructor as well as each reload, so every pointer is nulled and every count zeroed
// after its release, and a second call finds nothing to free.
void CSprite::Clear() {
  FreeVectorData();
  vectorFromDataFile = false;
  KV_FREE(ownedEntries);
  ownedEntries = nullptr;
  ownedEntryCount = 0;
  ownsEntries = false;
  // Only the array of pointers is freed here. Entries that belong to the data file are left alone;
  // the sprite's own went with ownedEntries.
  KV_FREE(frameEntries);
  frameEntries = nullptr;
  entryCount = 0;
  for (int32_t i = 0; i < bitmapCount; ++i) delete bitmaps[i];
  KV_FREE(bitmaps);
  bitmaps = nullptr;
  bitmapCount = 0;
  // Has to run while the array and its count are still valid, as it walks them to free the texture
  // ids.
  FreeTextures();
  KV_FREE(textures);
  textures = nullptr;
  textureCount = 0;
  SetNineSlice(nullptr);
  if (sequence != nullptr) GC_RemoveFromObjectContainer(sequence);  // left to the collector
  sequence = nullptr;
  hasSequenceFrames = false;
  firstFramePosition = 0;
  FreeMasks();
  delete skeleton;
  skeleton = nullptr;
  frameCount = 0;
  bboxLeft = bboxTop = bboxRight = bboxBottom = 0;
  width = height = 1;
  originX = originY = 0;
  transparent = true;
  smooth = false;
  preload = true;
  bboxMode = 0;
  preciseMask = true;
  name = nullptr;
  index = 0;
  kind = SPRITE_KIND_BITMAP;
  hasSequenceFrames = false;
}

// Only bitmap sprites are copied; any other kind leaves this sprite untouched. Assigning a sprite
// to itself must stop here, or Clear() would destroy the source before it is read.
void CSprite::Assign(const CSprite& source) {
  if (&source == this || source.kind != SPRITE_KIND_BITMAP) return;
  const char* keptName = name;
  const int32_t keptIndex = index;
  Clear();
  name = keptName;
  index = keptIndex;
  width = source.width;
  height = source.height;
  // The box is copied, not worked out again, so one set by hand in mode 2 survives.
  bboxLeft = source.bboxLeft;
  bboxTop = source.bboxTop;
  bboxRight = source.bboxRight;
  bboxBottom = source.bboxBottom;
  transparent = source.transparent;
  smooth = source.smooth;
  preload = source.preload;
  bboxMode = source.bboxMode;
  preciseMask = source.preciseMask;
  originX = source.originX;
  originY = source.originY;
  frameCount = source.frameCount;
  cullRadius = source.cullRadius;
  if (source.UsesForeignEntries()) {
    // The entries stay the data file's; this sprite keeps its own array of pointers to them.
    const size_t bytes = sizeof(TPageEntry*) * size_t(source.entryCount);
    frameEntries = static_cast<TPageEntry**>(KV_ALLOC(bytes));
    std::memcpy(frameEntries, source.frameEntries, bytes);
    entryCount = source.entryCount;
  }
  if (source.bitmapCount > 0) {
    bitmaps = static_cast<CBitmap32**>(KV_ALLOC(sizeof(CBitmap32*) * size_t(source.bitmapCount)));
    // Each bitmap is duplicated because both sprites delete their own in Clear().
    for (int32_t i = 0; i < source.bitmapCount; ++i) bitmaps[i] = CBitmap32::Copy(source.bitmaps[i]);
    bitmapCount = source.bitmapCount;
  }
  CreateTextures();
  // Entries the source owns point into its own block and name its textures. Sharing them would
  // leave dangling pointers once the source is cleared, so new ones are built over this sprite's
  // textures.
  if (source.frameEntries == nullptr || source.ownsEntries) BuildFrameEntries();
  BuildPreciseMasks();
  if (source.nineSlice != nullptr) SetNineSlice(source.nineSlice->Copy());
}

// The radius is the distance from the origin to the farthest corner, rounded up, so it holds at
// any angle. A 32 x 32 sprite gets 23 with its origin at 16, 16 and 46 with it at 0, 0.
void CSprite::ComputeCullRadius() {
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  const float ox = static_cast<float>(originX), oy = static_cast<float>(originY);
  auto reach = [](float dx, float dy) { return std::ceil(std::sqrt(dx * dx + dy * dy)); };
  const float radius = std::max(std::max(reach(ox, oy), reach(w - ox, oy)),
                                std::max(reach(ox, h - oy), reach(w - ox, h - oy)));
  // A frame's size and origin come from the data file: a radius past int32 is held at its top.
  cullRadius = radius < 2147483520.0f ? static_cast<int32_t>(radius) : std::numeric_limits<int32_t>::max();
}

// Gives either a page entry or a bare texture id, with null and -1 for the absent one. Entries win
// when the sprite has both.
SpriteFrameTexture CSprite::GetFrameTexture(int32_t frame) const {
  if (kind == SPRITE_KIND_VECTOR || frameCount <= 0) return {nullptr, -1};
  int32_t wrapped = frame % frameCount;
  // The remainder keeps the sign of the frame: -1 of 4 frames gives -1, and adding 4 makes it the
  // last frame, 3.
  if (wrapped < 0) wrapped += frameCount;
  // A frame past the entry table gives a null entry, which the draw operations report as a
  // failure.
  if (frameEntries != nullptr) return {wrapped < entryCount ? frameEntries[wrapped] : nullptr, -1};
  if (textures != nullptr && wrapped < textureCount) return {nullptr, textures[wrapped]};
  return {nullptr, -1};
}
