// Run-time frames: a sprite cut from decoded pixels into equal frames, its textures and the frame
// entries over them, and the bounding box by mode. Decoding goes through the bounded image
// decoders, so a damaged file fails the load instead of reading past its bytes.
#include <algorithm>
#include <cstring>

#include "runtime/Files/Graphics_API/ImageGIF.h"
#include "runtime/Files/Graphics_API/ImageJPEG.h"
#include "runtime/Files/Graphics_API/ImagePNG.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureAccess.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"
#include "runtime/Files/Platform/Graphics_Bitmap32.h"
#include "runtime/Files/Platform/TBitmap.h"
#include "runtime/Files/Sprite/Sprite.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

// The whole image as one 32-bit bitmap: as it is (plain), else through the background removal
// and edge smoothing of the RGB conversion.
CBitmap32* WholeImage(const uint32_t* pixels, int32_t width, int32_t height, bool removeBackground,
                      bool smoothEdges, bool plain) {
  // The size is worked out in size_t because a large image passes int32: 30000 x 30000 x 4 is
  // 3,600,000,000 bytes.
  const size_t bytes = size_t(width) * size_t(height) * 4;
  // At least 4 bytes are asked for, so an image of no width or height still gets a block of its
  // own, and the copy below is skipped for it.
  auto* copy = static_cast<uint32_t*>(KV_ALLOC(std::max<size_t>(bytes, 4)));
  if (bytes > 0) std::memcpy(copy, pixels, bytes);
  CBitmap32* image = CBitmap32::Adopt(copy, width, height);
  if (plain) return image;
  TBitmap* t = image->ToTBitmap();
  // Each stage is deleted as soon as the next one has been built from it, so the caller receives
  // one bitmap and nothing else is left to free.
  delete image;
  CBitmap32* converted = CBitmap32::FromBitmap(t, removeBackground, smoothEdges);
  delete t;
  return converted;
}

}  // namespace

// Replaces everything the sprite held. On null pixels or a negative size the sprite keeps the
// cleared state, 0 frames and a size of 1 x 1, and the shared steps at the end still run over it.
bool CSprite::LoadFromPixels(const uint32_t* pixels, int32_t imageWidth, int32_t imageHeight, int32_t imageCount,
                             bool precise, bool removeBackground, bool smoothEdges, int32_t xOrigin,
                             int32_t yOrigin, bool plain, bool preloadTextures) {
  // Clear() also resets the name and index, so they are carried across it: new pixels change what
  // the sprite shows, not which sprite it is.
  const char* keptName = name;
  const int32_t keptIndex = index;
  Clear();
  name = keptName;
  index = keptIndex;
  transparent = removeBackground;
  smooth = smoothEdges;
  if (pixels == nullptr || imageWidth < 0 || imageHeight < 0) {
    if (g_DebugConsole) g_DebugConsole->Output("CSprite::LoadStrip :: Unable to load sprite data\n");
  } else {
    // At most one frame per column: a script's image count cannot ask for frames of no width
    // (an absurd count would otherwise size the frame arrays past memory).
    const int32_t n = std::clamp(imageCount, 1, std::max(imageWidth, 1));
    // Background removal and smoothing run once on the whole strip, before it is cut, so the
    // frames share one conversion.
    CBitmap32* image = WholeImage(pixels, imageWidth, imageHeight, removeBackground, smoothEdges, plain);
    frameCount = n;
    // Integer division drops the columns left over: a strip 100 wide with 3 frames gives frames 33
    // wide starting at 0, 33 and 66, and column 99 belongs to none.
    width = imageWidth / n;
    height = imageHeight;
    bitmaps = static_cast<CBitmap32**>(KV_ALLOC(sizeof(CBitmap32*) * size_t(n)));
    for (int32_t i = 0; i < n; ++i) bitmaps[i] = CBitmap32::FromRegion(image, i * width, 0, width, height);
    bitmapCount = n;
    delete image;
  }
  // The mode and the preload flag are set before the calls below, which read them:
  // ComputeBoundingBox() the mode, CreateTextures() the flag.
  bboxMode = 0;
  preload = preloadTextures;
  preciseMask = precise;
  originX = xOrigin;
  originY = yOrigin;
  // The order matters here: BuildFrameEntries() writes the texture ids into the entries, so the
  // textures have to exist first.
  CreateTextures();
  BuildFrameEntries();
  ComputeBoundingBox();
  BuildPreciseMasks();
  return true;
}

// Loads the bitmap as a strip of one frame. The preload flag comes before the origin here but last
// in LoadFromPixels(), so the arguments can't be passed on in the same order.
bool CSprite::CreateFromBitmap(const CBitmap32& bitmap, bool precise, bool removeBackground, bool smoothEdges,
                               bool preloadTextures, int32_t xOrigin, int32_t yOrigin, bool plain) {
  return LoadFromPixels(bitmap.GetData().pixels, bitmap.GetWidth(), bitmap.GetHeight(), 1, precise, removeBackground,
                        smoothEdges, xOrigin, yOrigin, plain, preloadTextures);
}

// The first frame added to an empty sprite decides its size, and later ones are resized to it: a
// 64 x 48 bitmap added to a 32 x 32 sprite becomes 32 x 32.
void CSprite::AddFromBitmap(const CBitmap32& bitmap, bool removeBackground, bool smoothEdges, bool plain) {
  if (frameCount <= 0) width = bitmap.GetWidth(), height = bitmap.GetHeight();
  CBitmap32* frame =
      WholeImage(bitmap.GetData().pixels, bitmap.GetWidth(), bitmap.GetHeight(), removeBackground, smoothEdges, plain);
  frame->Resize(width, height);
  // The array grows by one slot per call, and the sprite owns the new frame from here on; Clear()
  // deletes it.
  bitmaps = static_cast<CBitmap32**>(KV_REALLOC(bitmaps, sizeof(CBitmap32*) * size_t(bitmapCount + 1)));
  bitmaps[bitmapCount++] = frame;
  frameCount = bitmapCount;
  RebuildFrames();
}

// Picks the decoder from the leading bytes of the data. An unknown format leaves rgba null and
// returns false, and because the sprite is cleared only in LoadFromPixels(), a failed decode
// leaves its old frames in place.
bool CSprite::LoadFromEncoded(const uint8_t* data, uint32_t length, int32_t imageCount, bool precise,
                              bool removeBackground, bool smoothEdges, int32_t xOrigin, int32_t yOrigin,
                              bool plain) {
  if (data == nullptr) return false;
  int w = -1, h = -1;
  uint8_t* rgba = nullptr;
  // Each length test stands before its byte test, so data shorter than the signature is never read
  // past its end.
  if (length >= 4 && std::memcmp(data, "GIF8", 4) == 0) {
    rgba = ReadGIF(data, length, &w, &h);
  } else if (length >= 4 && data[0] == 0x89 && std::memcmp(data + 1, "PNG", 3) == 0) {
    rgba = PNG_DecodeOwned(data, length, &w, &h, false);
  } else if (length >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) {
    rgba = JPEG_DecodeImage(data, length, &w, &h);
  }
  // Width and height start at -1, so a decoder that returns pixels without setting both sizes is
  // refused as well.
  if (rgba == nullptr || w < 0 || h < 0) {
    KV_FREE(rgba);
    return false;
  }
  const bool loaded = LoadFromPixels(reinterpret_cast<const uint32_t*>(rgba), w, h, imageCount, precise,
                                     removeBackground, smoothEdges, xOrigin, yOrigin, plain);
  // WholeImage() has copied the pixels by now, so the decoder's buffer can go whether or not the
  // load worked.
  KV_FREE(rgba);
  return loaded;
}

// Remakes one texture per bitmap. A sprite whose entries belong to the data file gets no textures
// of its own.
void CSprite::CreateTextures() {
  FreeTextures();
  if (UsesForeignEntries()) return;
  // The array only grows here. If 5 slots exist and 3 bitmaps remain, the count stays 5 and the
  // loop writes -1 into slots 3 and 4; it also fills slots that the reallocation left unset.
  if (textureCount < bitmapCount) {
    textures = static_cast<int32_t*>(KV_REALLOC(textures, sizeof(int32_t) * size_t(bitmapCount)));
    textureCount = bitmapCount;
  }
  for (int32_t i = 0; i < textureCount; ++i) {
    textures[i] = i < bitmapCount ? Texture_CreateFromBitmap(bitmaps[i]) : -1;
    if (preload && textures[i] >= 0) Texture_Prefetch(textures[i]);
  }
}

// Gives each bitmap one entry that covers all of it. frameEntries points into the ownedEntries
// block, so the two are released and rebuilt together, and both stay null when there are no
// bitmaps.
void CSprite::BuildFrameEntries() {
  if (UsesForeignEntries()) return;
  KV_FREE(ownedEntries);
  KV_FREE(frameEntries);
  ownedEntries = nullptr;
  frameEntries = nullptr;
  ownedEntryCount = entryCount = 0;
  ownsEntries = false;
  if (bitmapCount <= 0) return;
  ownedEntries = static_cast<TPageEntry*>(KV_ALLOC(sizeof(TPageEntry) * size_t(bitmapCount)));
  frameEntries = static_cast<TPageEntry**>(KV_ALLOC(sizeof(TPageEntry*) * size_t(bitmapCount)));
  for (int32_t i = 0; i < bitmapCount; ++i) {
    // Entries store sizes as int16, so a side keeps its value up to 32767 pixels.
    const int16_t w = int16_t(bitmaps[i]->GetWidth()), h = int16_t(bitmaps[i]->GetHeight());
    const int32_t texture = i < textureCount ? textures[i] : -1;
    // The values are positional and must follow the field order of TPageEntry. A 32 x 16 bitmap
    // with texture 7 gives 0, 0, 32, 16, 0, 0, 32, 16, 32, 16, 7.
    ownedEntries[i] = TPageEntry{0, 0, w, h, 0, 0, w, h, w, h, int16_t(texture)};
    frameEntries[i] = &ownedEntries[i];
  }
  ownedEntryCount = entryCount = bitmapCount;
  ownsEntries = true;
}

// Mode 2 keeps a box set by hand, mode 1 takes the full frame, and otherwise the bitmaps are
// scanned for solid pixels. The cull radius is refreshed first because it depends on size and
// origin, not on the mode.
void CSprite::ComputeBoundingBox() {
  ComputeCullRadius();
  if (bboxMode == 2) return;
  // The edges are inclusive: a 32 x 16 sprite gets right 31 and bottom 15.
  if (!transparent || bboxMode == 1) {
    bboxLeft = bboxTop = 0;
    bboxRight = float(width - 1);
    bboxBottom = float(height - 1);
  }
  if (frameCount <= 0) {
    bboxLeft = bboxTop = bboxRight = bboxBottom = 0;
    return;
  }
  // With no bitmaps to scan, the box stays as it stands, which for a sprite from the data file is
  // the one it came with.
  if (kind == SPRITE_KIND_VECTOR || bboxMode == 1 || bitmapCount <= 0) return;
  // The box starts inside out, so the first frame replaces it and later ones widen it. Frames
  // solid in columns 4 to 20 and 8 to 25 give 4 to 25.
  float l = float(width - 1), t = float(height - 1), r = 0, b = 0;
  for (int32_t i = 0; i < bitmapCount; ++i) {
    const OpaqueBounds* frame = bitmaps[i]->GetOpaqueBounds();
    l = std::min(l, frame->left), t = std::min(t, frame->top);
    r = std::max(r, frame->right), b = std::max(b, frame->bottom);
    // GetOpaqueBounds() hands its result to the caller, so it is deleted on every pass.
    delete frame;
  }
  bboxLeft = l, bboxTop = t, bboxRight = r, bboxBottom = b;
}

// Changing to mode 2 leaves the present box in place as the starting point for SetManualBBox().
void CSprite::SetBBoxMode(int32_t mode) {
  if (mode > 2 || mode == bboxMode) return;
  bboxMode = mode;
  ComputeBoundingBox();
}

// Ignored outside mode 2, so SetBBoxMode(2) has to come first.
void CSprite::SetManualBBox(float left, float top, float right, float bottom) {
  if (bboxMode != 2) return;
  bboxLeft = left, bboxTop = top, bboxRight = right, bboxBottom = bottom;
}
