// Texture pages: one image the GPU can sample (a data-file page, a run-time texture, a glyph
// page) or a render target. A page keeps its pixels or its encoded source on the CPU; its device
// texture and views are made on first use and can be dropped and made again at any time (page
// flush, lost device) from that CPU copy. Every page is on one global list, newest first.
// Main thread only.
#pragma once
#include <cstdint>

#include "host/gpu/GpuTypes.h"

// Page kinds (pixel formats).
constexpr int32_t kPageKindBC1 = 1, kPageKindBC1b = 2, kPageKindBC2 = 3, kPageKindBC2b = 4,
                  kPageKindBC3 = 5, kPageKindRGBA = 6, kPageKindR16F = 9, kPageKindR32F = 10,
                  kPageKindB5G6R5 = 11;

// Page flags.
constexpr int32_t kPageFullSize = 0x2;    // decode without down-scaling
constexpr int32_t kPageMipmaps = 0x10;    // marked for mipmaps
constexpr int32_t kPageAnnounced = 0x80;  // device objects exist and the texture table knows
constexpr int32_t kPageKeep = 0x100;      // survives a flush of all pages (not a device loss)
constexpr int32_t kPageDepth = 0x200;     // has a depth buffer

// Creation flags of TexturePage_Create.
constexpr int32_t kCreateRenderTarget = 0x2;
constexpr int32_t kCreateDepth = 0x4;
constexpr int32_t kCreateMipmaps = 0x20;
constexpr int32_t kCreateKeep = 0x40;

// Device-record flags.
constexpr uint32_t kDeviceUnresolved = 0x1;  // multisampled content not yet resolved
constexpr uint32_t kDeviceMultisampled = 0x2;
constexpr uint32_t kDeviceMipCapable = 0x4;
constexpr uint32_t kDeviceMipsBuilt = 0x8;
// Every texel holds `solidColour`: the target was cleared whole and nothing has drawn on it or
// written to it since (never set on a multisampled target).
constexpr uint32_t kDeviceSolid = 0x10;
// The depth and stencil buffer was cleared whole (depth 1, stencil 0) and nothing has been drawn
// with it bound since.
constexpr uint32_t kDeviceDepthCleared = 0x20;
// Made from the page's encoded source (decoded on the CPU), not from pixels handed in.
constexpr uint32_t kDeviceFromEncoded = 0x40;
// Prefetched: the record stands for the page (it counts as on the device) while its pixels are
// decoded ahead; the texture and view are made when they arrive or the page is first used.
constexpr uint32_t kDevicePending = 0x80;

struct TextureDeviceData {
  host::gpu::Texture2DDesc desc;
  host::gpu::Texture2D* texture;
  host::gpu::ShaderResourceView* view;
  host::gpu::Texture2D* multisampled;
  host::gpu::RenderTargetView* targetView;
  host::gpu::Texture2D* depth;
  host::gpu::DepthStencilView* depthView;
  uint32_t flags;
  uint32_t solidColour;  // with kDeviceSolid: the colour word of every texel
};

struct TexturePage {
  int32_t kind;
  int32_t width, height;
  int32_t mipLimit;      // 0: no limit; n: at most n + 1 levels
  int32_t textureIndex;  // owning texture-table entry, -1 none
  int32_t flags;
  TextureDeviceData* device;
  // Load bookkeeping of the texture groups; not read here.
  int32_t loadGroup, loadState;
  float loadTimes[3];
  int32_t loadOne;
  uint8_t* pixels;      // owned RGBA copy (width * height * 4 + 16 bytes) or null
  uint8_t* uploadData;  // what a device texture is filled from (the pixels, or null)
  const uint8_t* encoded;
  uint32_t encodedSize;
  // A data-file page: the encoded source is the encodedSize bytes at this file offset, read from
  // the data file each time the page is decoded (encoded is null). 0: none.
  uint32_t encodedFileOffset;
  uint32_t encodedMagic;  // the source's first four bytes (0 without a source)
  bool encodedOwned;  // false while the source lives in a shared buffer or the program
  TexturePage* next;
};

// Whether the page has an encoded source, in memory or in the data file.
inline bool TexturePage_HasSource(const TexturePage* page) {
  return page->encoded != nullptr || page->encodedFileOffset != 0;
}

// The page's encoded source for one use: the page's own bytes, or those read from the data file
// into a block this frees. Data() is null when the source cannot be read (reported) or there is
// none.
class TexturePageSource {
 public:
  explicit TexturePageSource(const TexturePage* page);
  // The source given by its parts, from another thread than the page's.
  TexturePageSource(const uint8_t* encoded, uint32_t fileOffset, uint32_t size);
  ~TexturePageSource();
  TexturePageSource(const TexturePageSource&) = delete;
  TexturePageSource& operator=(const TexturePageSource&) = delete;
  const uint8_t* Data() const { return data_; }
  uint32_t Size() const { return data_ ? size_ : 0; }
  // The block read from the data file, handed to the caller (null for a page's own bytes).
  uint8_t* TakeBlock();

 private:
  const uint8_t* data_ = nullptr;
  uint8_t* read_ = nullptr;
  uint32_t size_ = 0;
};

struct TexturePageInfo {
  int32_t width, height, bitsPerPixel, kind;
};

// Largest texture side the device takes (from its feature level).
extern int32_t g_LargestTextureSize;
// Head of the list of every page.
extern TexturePage* g_TexturePages;
// The page of the batch being built (set by the vertex builder).
extern TexturePage* g_BatchPage;
extern int32_t g_TextureBindCount;

TexturePage* TexturePage_Create(int width, int height, int mipLimit, int creationFlags, int kind);
TexturePage* TexturePage_CreateFromPixels(const uint8_t* rgba, int width, int height,
                                          TexturePageInfo* info);
TexturePage* TexturePage_CreateFromEncoded(const uint8_t* data, uint32_t size,
                                           TexturePageInfo* info, int unused, bool scalable);
void TexturePage_Init(TexturePage* page, int width, int height, int mipLimit);
// The page made from the head of a data-file page's source reads that source, `size` bytes at
// file offset `at`, from the data file from now on.
void TexturePage_ReadFromDataFile(TexturePage* page, uint32_t at, uint32_t size);
bool TexturePage_SetPixels(TexturePage* page, const uint8_t* rgba, int width, int height);
void TexturePage_Free(TexturePage* page);

// Device objects. Mip kinds: 0 never, 1 always (where the format allows), 2 for pages marked
// for mipmaps, -1 whatever exists.
void SetupD3DTexture(TexturePage* page, int mipKind, const uint8_t* data, int dataWidth,
                     int dataHeight);
void TexturePage_EnsureDevice(TexturePage* page, bool resolve, int mipKind, const uint8_t* data,
                              int width, int height);
// Makes the page's device texture; a compact page without mips is decoded ahead, off the main
// thread, and made from its pixels by TexturePage_MakeDecodedAhead or at its first use.
void TexturePage_Prefetch(TexturePage* page);
// Makes the device texture of the oldest prefetched page decoded so far (once a frame).
void TexturePage_MakeDecodedAhead();
void TexturePage_Upload(TexturePage* page, const uint8_t* rgba, int width, int height);
bool TexturePage_UpdateRegion(TexturePage* page, int x, int y, int width, int height);
void TexturePage_ReleaseDevice(TexturePage* page);
// The page's device texture was written to other than by a whole clear: it is no longer known
// to hold one colour.
void TexturePage_ContentChanged(TexturePage* page);
// Records that every texel of the page's device texture now holds `colour` (a whole clear, or a
// draw of one colour over all of it); a multisampled target, sampled through its resolve, is
// left unknown.
void TexturePage_SetSolid(TexturePage* page, uint32_t colour);
// Whether every texel of the page's device texture holds one colour, and which (kDeviceSolid).
bool TexturePage_SolidColour(const TexturePage* page, uint32_t* colour);
// Drops the page's device texture. One made from the page's encoded source is set aside until
// TexturePage_ReleaseFlushed (each present): made again before then, with the same levels, the
// page takes it back instead of decoding and uploading the same pixels again (a texture group's
// flush and prefetch in one step). The page reads as flushed either way.
void TexturePage_Flush(TexturePage* page);
// Flushes every page; unless `all`, pages with kPageKeep stay. With `all` (the device's loss or
// end) nothing is set aside.
void TexturePage_FlushAll(bool all);
// Releases the device textures flushed pages left aside (one page's alone when `page` is given).
void TexturePage_ReleaseFlushed(const TexturePage* page = nullptr);

// Number of mip levels a page of that size gets (1 + halvings of the larger side, capped by a
// mip limit above 0).
int TexturePage_MipLevelCount(int width, int height, int mipLimit);
// Builds the next mip level of 4-byte pixels: each output pixel averages the 2 x 2 block below
// it, or the 2 pixels of a row or column when the source is one pixel high or wide. Channels
// are bytes (RGBA) or, with `floats`, one 32-bit float.
void TexturePage_BuildMipLevel(const uint8_t* source, int width, int height, uint8_t* dest,
                               bool floats);

// Texture stages: the page bound to each of the 8 stages (null: the blank page is bound).
extern TexturePage* g_TextureStages[8];
void GR_SetTexture(int stage, TexturePage* page);
void GR_SetTextureStage(int stage, TexturePage* page, bool force);
void GR_BindBlankToAllStages();
TexturePage* GR_GetTextureStage(int stage);

// Render-target levels: 9 levels of four colour slots and a depth page.
struct RenderTargetLevel {
  TexturePage* colour[4];
  TexturePage* depth;
};
extern RenderTargetLevel g_TargetLevels[9];
extern int g_CurrentTargetLevel;

bool GR_PushTargetLevel();
bool GR_PopTargetLevel();
bool GR_SetRenderTarget(int slot, TexturePage* page);
void GR_BindRenderTargets();
// Before each draw: the colour targets and the depth buffer of the current level are being drawn
// on (no longer known to hold one colour, or to be freshly cleared).
void GR_NoteTargetsDrawn();
// The draws that have reached the device so far.
int64_t GR_DeviceDrawCount();
void GR_D3D_SetMaxTextureSize();
void GR_D3D_CreateFrameTargets();
void GR_D3D_RecreateFrameTarget();
void GR_D3D_ReleaseFrameTargets();
