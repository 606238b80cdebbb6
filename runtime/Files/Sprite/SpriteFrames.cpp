// Changing a sprite's frames at run time: bitmaps read back from the texture pages (so a copy of a
// data-file sprite can be changed and saved), frames appended from another sprite, and alpha
// taken from another sprite's brightness.
#include <algorithm>

#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Functions.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureAccess.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"
#include "runtime/Files/Platform/Graphics_Bitmap32.h"
#include "runtime/Files/Sprite/Sprite.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

// Frame `i`'s pixels at the untrimmed frame's size (a page may hold a reduced copy: the frame is
// then read at that reduction, f); null when the page cannot be read.
CBitmap32* ReadFrame(const TPageEntry* e) {
  // A page copy with no width or height is refused here, which also keeps the division by
  // sourceWidth below from dividing by zero.
  if (e == nullptr || e->sourceWidth <= 0 || e->sourceHeight <= 0) return nullptr;
  const TextureEntry* texture = Texture_Get(e->textureIndex, true, true);
  if (texture == nullptr || texture->page == nullptr) return nullptr;
  uint8_t* rgba = GR_ReadPixels(texture->page, e->sourceX, e->sourceY, e->sourceWidth, e->sourceHeight);
  if (rgba == nullptr) return nullptr;
  // The reduction comes from the widths alone and is applied to both axes. A target 64 wide kept
  // as 32 source pixels gives f = 2, so a 128-wide untrimmed frame becomes a 64-wide bitmap. The
  // floor of 1 covers a source wider than its target.
  const int32_t f = std::max(1, e->targetWidth / e->sourceWidth);
  const int32_t w = e->boundingWidth / f, h = e->boundingHeight / f;
  const int32_t ox = e->targetX / f, oy = e->targetY / f;
  // Cleared memory leaves the trimmed margin around the source rectangle fully transparent. At
  // least one pixel is allocated even when w or h comes out as 0.
  auto* pixels = static_cast<uint32_t*>(KV_ALLOC_CLEAR(size_t(std::max(w, 1)) * size_t(std::max(h, 1)) * 4));
  const auto* rows = reinterpret_cast<const uint32_t*>(rgba);
  for (int32_t y = 0; y < e->sourceHeight; ++y) {
    if (oy + y < 0 || oy + y >= h) continue;
    for (int32_t x = 0; x < e->sourceWidth; ++x) {
      if (ox + x < 0 || ox + x >= w) continue;
      pixels[size_t(oy + y) * size_t(w) + size_t(ox + x)] = rows[size_t(y) * size_t(e->sourceWidth) + size_t(x)];
    }
  }
  KV_FREE(rgba);
  // The pixel buffer is handed to the bitmap and not freed here, unlike the read-back buffer.
  return CBitmap32::Adopt(pixels, std::max(w, 0), std::max(h, 0));
}

}  // namespace

// The old bitmaps are gone before the first page is read, so a failure part-way returns false with
// just the frames read so far. A sprite of another kind is left untouched.
bool CSprite::CreateBitmapsFromTextures() {
  if (kind != SPRITE_KIND_BITMAP) return false;
  for (int32_t i = 0; i < bitmapCount; ++i) delete bitmaps[i];
  KV_FREE(bitmaps);
  bitmapCount = 0;
  bitmaps = frameCount > 0 ? static_cast<CBitmap32**>(KV_ALLOC(sizeof(CBitmap32*) * size_t(frameCount))) : nullptr;
  for (int32_t i = 0; i < frameCount; ++i) {
    CBitmap32* frame = ReadFrame(i < entryCount ? frameEntries[i] : nullptr);
    if (frame == nullptr) return false;
    bitmaps[i] = frame;
    // The count grows after each stored pointer, so it covers no unfilled slot of the array if a
    // later frame fails.
    bitmapCount = i + 1;
  }
  return true;
}

// The frame is not wrapped, so an index out of range gives null. Both counts are tested because
// bitmapCount can be lower than frameCount after a failed read.
const CBitmap32* CSprite::GetFrameBitmap(int32_t frame) const {
  if (kind != SPRITE_KIND_BITMAP || frame < 0 || frame >= frameCount || frame >= bitmapCount) return nullptr;
  return bitmaps[frame];
}

void CSprite::DropFrameEntries() {
  KV_FREE(ownedEntries);
  ownedEntries = nullptr;
  ownedEntryCount = 0;
  KV_FREE(frameEntries);
  frameEntries = nullptr;
  entryCount = 0;
  ownsEntries = false;
}

// Width, height and frameCount must be final before this call, because the masks are sized from
// them. Old entries go first, so the new ones describe the bitmaps' textures.
void CSprite::RebuildFrames() {
  if (bitmapCount > 0) DropFrameEntries();  // the bitmaps are the frames now
  CreateTextures();
  BuildFrameEntries();
  ComputeBoundingBox();
  BuildPreciseMasks();
}

void CSprite::Merge(const CSprite& source) {
  if (bitmapCount <= 0) {
    Error_Report("sprite_merge() requires the destination sprite to have been duplicated");
    return;
  }
  if (source.bitmapCount <= 0) {
    Error_Report("sprite_merge() requires the source sprite to have been duplicated");
    return;
  }
  if (frameCount <= 0) width = source.width, height = source.height;
  const int32_t total = bitmapCount + source.bitmapCount;
  bitmaps = static_cast<CBitmap32**>(KV_REALLOC(bitmaps, sizeof(CBitmap32*) * size_t(total)));
  for (int32_t i = 0; i < source.bitmapCount; ++i) {
    CBitmap32* copy = CBitmap32::Copy(source.bitmaps[i]);
    // The copy is resized, not the source's own bitmap, so each added frame has this sprite's size
    // and the source keeps its own.
    copy->Resize(width, height);
    bitmaps[bitmapCount++] = copy;
  }
  frameCount = bitmapCount;
  RebuildFrames();
}

void CSprite::SetAlphaFromSprite(const CSprite& source) {
  if (source.frameCount <= 0) return;
  if (UsesForeignEntries() || bitmapCount <= 0) {
    Error_Report("sprite_set_alpha_from_sprite() requires the destination sprite to have been duplicated");
    return;
  }
  if (source.UsesForeignEntries() || source.bitmapCount <= 0) {
    Error_Report("sprite_set_alpha_from_sprite() requires the source sprite to have been duplicated");
    return;
  }
  // Source frames repeat when there are fewer of them: five frames here against two there take
  // masks 0, 1, 0, 1, 0.
  for (int32_t i = 0; i < bitmapCount; ++i) bitmaps[i]->ApplyAlphaMask(source.bitmaps[i % source.bitmapCount]);
  CreateTextures();
  BuildFrameEntries();
}
