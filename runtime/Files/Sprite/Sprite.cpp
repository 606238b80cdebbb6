/*
 * Keeps the table of sprites and answers which texture a frame uses and whether a room position
 * hits a solid pixel. Sprite_Define grows the table through Sprite_Reserve and copies the given
 * sprite into an object the table owns; Sprite_Get hands out that object, which lives until
 * Sprite_ClearAll. A hit test starts in SolidAt, which turns the room position into a sprite
 * pixel, and ends in MaskPixelSolid. Masks here take one byte per pixel, width x height bytes
 * each, so the size must be set before SetMasks is called.
 */
#include "runtime/Files/Sprite/Sprite.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "runtime/Platform/MemoryManager.h"

namespace {

CSprite** g_Sprites = nullptr;  // null entries are empty slots
int32_t g_SpriteCount = 0;

// Empty input gives null, which the callers store as "no masks". The factors are widened before
// multiplying so that large sprites do not overflow 32 bits; 3 masks of 64 x 32 take 6144 bytes.
uint8_t* CopyMasks(int32_t count, int32_t width, int32_t height, const uint8_t* bits) {
  if (count <= 0 || width <= 0 || height <= 0 || bits == nullptr) return nullptr;
  const size_t size = static_cast<size_t>(count) * static_cast<size_t>(width) * static_cast<size_t>(height);
  auto* copy = static_cast<uint8_t*>(KV_ALLOC(size));
  std::memcpy(copy, bits, size);
  return copy;
}

// Copies the array of pointers only. The entries themselves stay shared between the source and the
// copy.
TPageEntry** CopyEntries(int32_t count, TPageEntry* const* entries) {
  if (count <= 0 || entries == nullptr) return nullptr;
  auto* copy = static_cast<TPageEntry**>(KV_ALLOC(sizeof(TPageEntry*) * static_cast<size_t>(count)));
  std::memcpy(copy, entries, sizeof(TPageEntry*) * static_cast<size_t>(count));
  return copy;
}

constexpr float kPi = 3.1415927f;

}  // namespace

// The assignment frees the arrays it replaces, so this relies on the pointers starting out null.
CSprite::CSprite(const CSprite& other) { *this = other; }

CSprite& CSprite::operator=(const CSprite& other) {
  // Without this test a self-assignment would free `frameEntries` and then copy from it.
  if (this == &other) return *this;
  uint8_t* bits = CopyMasks(other.maskCount, other.width, other.height, other.maskBits);
  KV_FREE(maskBits);
  KV_FREE(frameEntries);
  frameEntries = CopyEntries(other.entryCount, other.frameEntries);
  entryCount = frameEntries != nullptr ? other.entryCount : 0;
  delete nineSlice;
  nineSlice = other.nineSlice != nullptr ? new SpriteNineSlice(*other.nineSlice) : nullptr;
  // `name` and `storedMasks` are copied as plain pointers, because the sprite does not own what
  // they point to and the destructor leaves them alone.
  name = other.name;
  index = other.index;
  bboxMode = other.bboxMode;
  cullRadius = other.cullRadius;
  transparent = other.transparent;
  smooth = other.smooth;
  preload = other.preload;
  separateMasks = other.separateMasks;
  storedMasks = other.storedMasks;
  storedMaskCount = other.storedMaskCount;
  sequenceOffset = other.sequenceOffset;
  playbackSpeed = other.playbackSpeed;
  playbackSpeedType = other.playbackSpeedType;
  width = other.width;
  height = other.height;
  frameCount = other.frameCount;
  bboxLeft = other.bboxLeft;
  bboxTop = other.bboxTop;
  bboxRight = other.bboxRight;
  bboxBottom = other.bboxBottom;
  originX = other.originX;
  originY = other.originY;
  kind = other.kind;
  preciseMask = other.preciseMask;
  rotatedRectangle = other.rotatedRectangle;
  hasSequenceFrames = other.hasSequenceFrames;
  firstFramePosition = other.firstFramePosition;
  maskBits = bits;
  maskCount = bits != nullptr ? other.maskCount : 0;
  return *this;
}

CSprite::~CSprite() {
  KV_FREE(maskBits);
  KV_FREE(frameEntries);
  delete nineSlice;
}

// Takes the farthest of the four corners, unscaled. A 64 x 32 sprite gives 72 with its origin at
// (0, 0) and 36 with it at (32, 16). The result is stored, so a new size or origin needs another
// call.
void CSprite::ComputeCullRadius() {
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  const float ox = static_cast<float>(originX), oy = static_cast<float>(originY);
  auto reach = [](float dx, float dy) { return std::ceil(std::sqrt(dx * dx + dy * dy)); };
  const float radius = std::max(std::max(reach(ox, oy), reach(w - ox, oy)),
                                std::max(reach(ox, h - oy), reach(w - ox, h - oy)));
  cullRadius = static_cast<int32_t>(radius);
}

SpriteFrameTexture CSprite::GetFrameTexture(int32_t frame) const {
  if (kind == SPRITE_KIND_VECTOR || frameCount <= 0 || frameEntries == nullptr) return {nullptr, -1};
  // The remainder keeps the sign of `frame`, hence the correction below: with 4 frames, 6 becomes
  // 2 and -1 becomes 3.
  int32_t wrapped = frame % frameCount;
  if (wrapped < 0) wrapped += frameCount;
  // There may be fewer entries than frames, so the wrapped frame still has to be checked against
  // the array.
  if (wrapped >= entryCount) return {nullptr, -1};
  return {frameEntries[wrapped], -1};
}

void CSprite::SetMasks(int32_t count, const uint8_t* bits) {
  // The copy is made before the old masks are freed, so `bits` may point into the sprite's present
  // masks.
  uint8_t* copy = CopyMasks(count, width, height, bits);
  KV_FREE(maskBits);
  maskBits = copy;
  maskCount = copy != nullptr ? count : 0;
}

bool CSprite::MaskPixelSolid(float frame, int32_t px, int32_t py) const {
  if (px < 0 || py < 0 || px >= width || py >= height) return false;
  if (!preciseMask) {
    // Without a precise mask the shape is the mask's bounding box.
    const float fx = static_cast<float>(px), fy = static_cast<float>(py);
    // The edges may be stored in either order, and both count as inside: 2 and 5 cover four
    // columns.
    return fx >= std::min(bboxLeft, bboxRight) && fx <= std::max(bboxLeft, bboxRight) &&
           fy >= std::min(bboxTop, bboxBottom) && fy <= std::max(bboxTop, bboxBottom);
  }
  if (maskBits == nullptr) return true;
  int32_t mask = 0;
  if (maskCount > 1) {
    const float whole = std::floor(frame);
    // Wrapping before the cast keeps a huge frame number within int range, and a NaN or infinite
    // one falls back to mask 0. With 3 masks, 4.7 gives 1, and -0.5 floors to -1 and then becomes
    // 2.
    mask = std::isfinite(whole) ? static_cast<int32_t>(std::fmod(whole, static_cast<float>(maskCount))) : 0;
    if (mask < 0) mask += maskCount;
  }
  const size_t frameSize = static_cast<size_t>(width) * static_cast<size_t>(height);
  // In a 10 x 8 sprite, pixel (3, 2) of mask 1 is byte 80 + 20 + 3 = 103.
  return maskBits[frameSize * static_cast<size_t>(mask) + static_cast<size_t>(py) * width + px] != 0;
}

bool CSprite::SolidAt(const SpritePlacement& placement, float roomX, float roomY) const {
  // A zero scale covers no area, and it would be a divisor below.
  if (placement.xscale == 0 || placement.yscale == 0) return false;
  float dx = roomX - placement.x, dy = roomY - placement.y;
  if (placement.angle != 0) {
    // Undo the instance's rotation: room = position + (c*lx + n*ly, -n*lx + c*ly).
    const float radians = placement.angle * kPi / 180.0f;
    const float c = std::cos(radians), n = std::sin(radians);
    const float lx = c * dx - n * dy;
    const float ly = n * dx + c * dy;
    dx = lx;
    dy = ly;
  }
  // Scale is undone after rotation, and the origin added last. A negative scale mirrors: dx 10 at
  // scale -2 with origin 8 lands on column 3.
  const float sx = dx / placement.xscale + static_cast<float>(originX);
  const float sy = dy / placement.yscale + static_cast<float>(originY);
  // Written as a negation so that NaN is refused too. It must come before the casts, which would
  // truncate -0.5 to column 0.
  if (!(sx >= 0 && sy >= 0 && sx < static_cast<float>(width) && sy < static_cast<float>(height))) return false;
  return MaskPixelSolid(placement.frame, static_cast<int32_t>(sx), static_cast<int32_t>(sy));
}

bool Sprite_Exists(int32_t spriteIndex) { return Sprite_Get(spriteIndex) != nullptr; }

CSprite* Sprite_Get(int32_t spriteIndex) {
  if (spriteIndex < 0 || spriteIndex >= g_SpriteCount) return nullptr;
  return g_Sprites[spriteIndex];
}

int32_t Sprite_Count() { return g_SpriteCount; }

// Only ever grows. The pointer array may move, but the sprites do not, so pointers from Sprite_Get
// stay valid. The added slots must be nulled because reallocation leaves them uninitialised.
void Sprite_Reserve(int32_t count) {
  if (count <= g_SpriteCount) return;
  g_Sprites = static_cast<CSprite**>(KV_REALLOC(g_Sprites, sizeof(CSprite*) * static_cast<size_t>(count)));
  for (int32_t i = g_SpriteCount; i < count; ++i) g_Sprites[i] = nullptr;
  g_SpriteCount = count;
}

// Redefining an index refills the existing object in place, so pointers to it survive. Defining
// index 5 in an empty table makes the count 6 and leaves 0 to 4 empty.
void Sprite_Define(int32_t spriteIndex, const CSprite& sprite) {
  if (spriteIndex < 0) return;
  Sprite_Reserve(spriteIndex + 1);
  if (g_Sprites[spriteIndex] == nullptr) g_Sprites[spriteIndex] = new CSprite();
  *g_Sprites[spriteIndex] = sprite;
}

void Sprite_FreeAll() { Sprite_ClearAll(); }

void Sprite_ClearAll() {
  for (int32_t i = 0; i < g_SpriteCount; ++i) delete g_Sprites[i];
  KV_FREE(g_Sprites);
  // Sprite_Reserve reallocates from this pointer, so it must not keep the freed block if the table
  // is to be filled again.
  g_Sprites = nullptr;
  g_SpriteCount = 0;
}
