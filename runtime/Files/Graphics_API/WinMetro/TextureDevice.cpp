// The device side of texture pages: the texture and views made on first use from the page's
// pixels or encoded source, mip levels built on the CPU, multisampled targets and their
// resolve, and dropping the device objects again while the page keeps its data.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "host/gpu/GpuContext.h"
#include "host/gpu/GpuDevice.h"
#include "runtime/Files/Graphics_API/WinMetro/GraphicsHooks.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Display.h"
#include "runtime/Files/Graphics_API/WinMetro/PageDecodeAhead.h"
#include "runtime/Files/Graphics_API/WinMetro/TexturePage.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"

using namespace host::gpu;

namespace {

constexpr int kMaxTextureDimension = 16384;
constexpr uint32_t kMagicRaw = 0x20574152;
constexpr uint32_t kMagicPng = 0x474E5089;
constexpr uint32_t kMagicFioq = 0x716F6966;
constexpr uint32_t kMagic2zoq = 0x716F7A32;

DXGI_FORMAT FormatOfKind(int kind) {
  switch (kind) {
    case kPageKindBC1:
    case kPageKindBC1b:
      return DXGI_FORMAT_BC1_UNORM;
    case kPageKindBC2:
    case kPageKindBC2b:
      return DXGI_FORMAT_BC2_UNORM;
    case kPageKindBC3:
      return DXGI_FORMAT_BC3_UNORM;
    case kPageKindRGBA:
      return DXGI_FORMAT_R8G8B8A8_UNORM;
    case kPageKindR16F:
      return DXGI_FORMAT_R16_FLOAT;
    case kPageKindR32F:
      return DXGI_FORMAT_R32_FLOAT;
    case kPageKindB5G6R5:
      return DXGI_FORMAT_B5G6R5_UNORM;
    default:
      return DXGI_FORMAT_UNKNOWN;
  }
}

// Bytes of one row of pixels, or of one row of 4 x 4 blocks.
uint32_t RowPitch(DXGI_FORMAT format, int width) {
  switch (format) {
    case DXGI_FORMAT_BC1_UNORM:
      return uint32_t((width + 3) / 4) * 8;
    case DXGI_FORMAT_BC2_UNORM:
    case DXGI_FORMAT_BC3_UNORM:
      return uint32_t((width + 3) / 4) * 16;
    case DXGI_FORMAT_R16_FLOAT:
    case DXGI_FORMAT_B5G6R5_UNORM:
      return uint32_t(width) * 2;
    default:
      return uint32_t(width) * 4;
  }
}

uint32_t ReadLE32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void DebugTextureEvent(const TexturePage* page, const char* what) {
  int level = g_GraphicsHooks.textureDebugLevel ? g_GraphicsHooks.textureDebugLevel() : 0;
  if (level <= 0 || !g_DebugConsole) return;
  const char* group =
      g_GraphicsHooks.textureGroupName ? g_GraphicsHooks.textureGroupName(page) : nullptr;
  if (group) {
    g_DebugConsole->Output("Texture %s - Group: \"%s\", Texture ID: %d, Width: %d, Height %d\n",
                           what, group, page->textureIndex, page->width, page->height);
  } else if (level > 1) {
    g_DebugConsole->Output("Texture %s - Group: None, Texture ID: %d, Width: %d, Height %d\n", what,
                           page->textureIndex, page->width, page->height);
  }
}

void NotifyEntry(TexturePage* page, bool present) {
  if (g_GraphicsHooks.textureDeviceChanged)
    g_GraphicsHooks.textureDeviceChanged(page->textureIndex, page, present);
}

// The pixels a device texture is filled from, out of the page's pixels or its encoded source
// (read for this use: `encoded`); `decoded` receives a block to free afterwards.
const uint8_t* PageSource(TexturePage* page, TexturePageSource& encoded, int* width, int* height,
                          uint8_t** decoded) {
  *decoded = nullptr;
  *width = page->width;
  *height = page->height;
  if (!TexturePage_HasSource(page)) return page->uploadData;
  if (!encoded.Data()) return nullptr;  // the data file no longer holds it (reported)
  uint32_t magic = encoded.Size() >= 4 ? ReadLE32(encoded.Data()) : 0;
  if (magic == kMagicRaw) {
    uint64_t bytesPerPixel = page->kind == kPageKindB5G6R5 ? 2 : 4;
    uint64_t needed = 16 + uint64_t(page->width) * uint64_t(page->height) * bytesPerPixel;
    if (encoded.Size() >= needed) {
      const uint8_t* pixels = encoded.Data() + 16;
      *decoded = encoded.TakeBlock();  // a block read from the data file lives until the upload
      return pixels;
    }
    if (g_DebugConsole)
      g_DebugConsole->Output("Texture page data too short for %d x %d pixels\n", page->width,
                             page->height);
    return nullptr;
  }
  if (magic == kMagicPng || magic == kMagicFioq || magic == kMagic2zoq) {
    int w = 0, h = 0;
    bool fullSize = (page->flags & kPageFullSize) != 0;
    if (g_GraphicsHooks.decodePageImage &&
        g_GraphicsHooks.decodePageImage(encoded.Data(), encoded.Size(), fullSize, decoded, &w,
                                        &h) &&
        *decoded && w > 0 && h > 0) {
      *width = w;
      *height = h;
      return *decoded;
    }
    KV_FREE(*decoded);
    *decoded = nullptr;
  }
  return nullptr;
}

void ReleaseRecord(TextureDeviceData* d) {
  Release(d->targetView);
  Release(d->view);
  Release(d->texture);
  Release(d->depthView);
  Release(d->depth);
  Release(d->multisampled);
}

void UploadMipChain(Texture2D* texture, const uint8_t* source, int width, int height, int levels,
                    bool floats) {
  int halfW = std::max(1, width / 2), halfH = std::max(1, height / 2);
  size_t scratchBytes = size_t(halfW) * size_t(halfH) * 4;
  uint8_t* scratch[2] = {static_cast<uint8_t*>(KV_ALLOC(scratchBytes)),
                         static_cast<uint8_t*>(KV_ALLOC(scratchBytes))};
  const uint8_t* previous = source;
  int w = width, h = height;
  for (int level = 1, which = 0; level < levels && (w > 1 || h > 1); ++level, which ^= 1) {
    TexturePage_BuildMipLevel(previous, w, h, scratch[which], floats);
    w = std::max(1, w / 2);
    h = std::max(1, h / 2);
    UpdateSubresource(g_Display.context, texture, uint32_t(level), nullptr, scratch[which],
                      uint32_t(w) * 4);
    previous = scratch[which];
  }
  KV_FREE(scratch[0]);
  KV_FREE(scratch[1]);
}

// A flushed page's device texture made from its encoded source, set aside until the present,
// with what it was made from: the same source and levels give the same texels.
struct FlushedTexture {
  const TexturePage* page;
  const uint8_t* encoded;
  uint32_t encodedFileOffset;
  uint32_t encodedSize;
  int32_t kind, fullSize, mipLimit;
  TextureDeviceData* device;
};
std::vector<FlushedTexture> g_Flushed;  // a few pages, read only when a page gets a texture

void FreeRecord(TextureDeviceData* d) {
  if (!d) return;
  ReleaseRecord(d);
  KV_FREE(d);
}

// The texture table learns that the page has device objects now.
void Announce(TexturePage* page) {
  if (page->flags & kPageAnnounced) return;
  page->flags |= kPageAnnounced;
  DebugTextureEvent(page, "unpacked");
  NotifyEntry(page, true);
}

// Takes the page's device record off it (announced as flushed); null when it had none. A page
// still decoded ahead is taken out of the decoder (its source may go with the page).
TextureDeviceData* DetachDevice(TexturePage* page) {
  TextureDeviceData* d = page->device;
  if (!d) return nullptr;
  page_decode_ahead::Decoded dropped{};
  if ((d->flags & kDevicePending) && page_decode_ahead::Take(page, &dropped) == page_decode_ahead::Taken::Decoded)
    page_decode_ahead::GiveBack(dropped);
  if (page->flags & kPageAnnounced) {
    page->flags &= ~kPageAnnounced;
    DebugTextureEvent(page, "flushed");
    NotifyEntry(page, false);
  }
  page->device = nullptr;
  return d;
}

// The record set aside for the page when it was made from the page's present source, else null.
TextureDeviceData* TakeFlushed(const TexturePage* page) {
  for (auto it = g_Flushed.begin(); it != g_Flushed.end(); ++it) {
    if (it->page != page) continue;
    const FlushedTexture kept = *it;
    g_Flushed.erase(it);
    if (kept.encoded == page->encoded && kept.encodedFileOffset == page->encodedFileOffset &&
        kept.encodedSize == page->encodedSize && kept.kind == page->kind &&
        kept.fullSize == (page->flags & kPageFullSize) && kept.mipLimit == page->mipLimit) {
      return kept.device;
    }
    FreeRecord(kept.device);
    return nullptr;
  }
  return nullptr;
}

// The levels a texture from the page's encoded source gets for mipKind, as SetupD3DTexture
// makes them; `d` is a record made from that source.
bool SameLevels(const TextureDeviceData& d, const TexturePage* page, int mipKind) {
  const bool wantMips = mipKind == 1 || (mipKind == 2 && (page->flags & kPageMipmaps));
  const bool mips = (d.flags & kDeviceMipCapable) && wantMips;
  const int levels = mips ? TexturePage_MipLevelCount(int(d.desc.width), int(d.desc.height), page->mipLimit) : 1;
  return int(d.desc.mipLevels) == levels;
}

int SamplerMipEnable(int stage) {
  return g_GraphicsHooks.appliedSamplerState ? g_GraphicsHooks.appliedSamplerState(stage, 9) : 2;
}

}  // namespace

int TexturePage_MipLevelCount(int width, int height, int mipLimit) {
  int larger = std::max(width, height);
  int levels = 1;
  while (larger > 1) {
    larger /= 2;
    ++levels;
  }
  if (mipLimit > 0 && levels >= mipLimit + 1) levels = mipLimit + 1;
  return levels;
}

void TexturePage_BuildMipLevel(const uint8_t* source, int width, int height, uint8_t* dest,
                               bool floats) {
  const int w = std::max(1, width / 2), h = std::max(1, height / 2);
  auto average = [&](uint8_t* out, const uint8_t* const* in, int count) {
    if (floats) {
      float sum = 0.0f;
      for (int i = 0; i < count; ++i) {
        float v;
        std::memcpy(&v, in[i], 4);
        sum += v;
      }
      sum /= float(count);
      std::memcpy(out, &sum, 4);
      return;
    }
    for (int c = 0; c < 4; ++c) {
      int sum = 0;
      for (int i = 0; i < count; ++i) sum += in[i][c];
      out[c] = uint8_t(sum / count);
    }
  };
  if (width == 1 || height == 1) {
    // A row or a column: pairs of consecutive pixels.
    for (int i = 0; i < w * h; ++i) {
      const uint8_t* pair[2] = {source + size_t(2 * i) * 4, source + size_t(2 * i + 1) * 4};
      average(dest + size_t(i) * 4, pair, 2);
    }
    return;
  }
  for (int y = 0; y < h; ++y) {
    const uint8_t* row0 = source + size_t(2 * y) * width * 4;
    const uint8_t* row1 = row0 + size_t(width) * 4;
    for (int x = 0; x < w; ++x) {
      const uint8_t* block[4] = {row0 + x * 8, row0 + x * 8 + 4, row1 + x * 8, row1 + x * 8 + 4};
      average(dest + (size_t(y) * w + x) * 4, block, 4);
    }
  }
}

namespace {

void InstallDevice(TexturePage* page, const TextureDeviceData& d) {
  page->device = static_cast<TextureDeviceData*>(KV_ALLOC(sizeof(TextureDeviceData)));
  *page->device = d;
  Announce(page);
}

// A compact page made band by band: each band of rows is decoded and uploaded in turn, so no
// decoded copy of the whole page stands beside its texture while it is made.
class RowsUpload final : public PageRowsSink {
 public:
  RowsUpload(TexturePage* page, const TexturePageSource& encoded) : page_(page), encoded_(encoded) {}
  ~RowsUpload() override { ReleaseRecord(&d_); }
  bool Begin(int width, int height) override {
    if (width > kMaxTextureDimension || height > kMaxTextureDimension) return false;
    d_.flags = kDeviceMipCapable | kDeviceFromEncoded;
    d_.desc.width = uint32_t(width);
    d_.desc.height = uint32_t(height);
    d_.desc.mipLevels = 1;
    d_.desc.format = DXGI_FORMAT_R8G8B8A8_UNORM;
    d_.desc.bindFlags = kBindShaderResource;
    return !Failed(CreateTexture2DToFill(g_Display.device, d_.desc, &d_.texture));
  }
  void Rows(const uint8_t* rgba, int top, int count) override {
    const Box box{0, uint32_t(top), 0, d_.desc.width, uint32_t(top + count), 1};
    UpdateSubresource(g_Display.context, d_.texture, 0, &box, rgba, d_.desc.width * 4);
  }
  // The page's device record; false (nothing made) when the page is not one to make so.
  bool Make() {
    if (!g_GraphicsHooks.decodePageRows || !encoded_.Data() ||
        !g_GraphicsHooks.decodePageRows(encoded_.Data(), encoded_.Size(), this) ||
        Failed(CreateShaderResourceView(g_Display.device, d_.texture, &d_.view))) {
      return false;
    }
    InstallDevice(page_, d_);
    d_ = {};
    return true;
  }

 private:
  TexturePage* page_;
  const TexturePageSource& encoded_;
  TextureDeviceData d_{};
};

bool FlushedAside(const TexturePage* page) {
  return std::any_of(g_Flushed.begin(), g_Flushed.end(), [&](const FlushedTexture& kept) { return kept.page == page; });
}

// A compact page without mips goes to the decoder; its record stands in (announced, so the page
// reads as on the device) until the pixels come back. A page set aside by a flush is taken back
// at once instead.
bool DecodeAhead(TexturePage* page, int mipKind) {
  const bool wantMips = mipKind == 1 || (mipKind == 2 && (page->flags & kPageMipmaps));
  const uint32_t magic = TexturePage_HasSource(page) ? page->encodedMagic : 0;
  if (!g_Display.device || wantMips || FormatOfKind(page->kind) != DXGI_FORMAT_R8G8B8A8_UNORM ||
      (magic != kMagicFioq && magic != kMagic2zoq) || FlushedAside(page) ||
      !page_decode_ahead::Queue(page, {page->encoded, page->encodedFileOffset, page->encodedSize})) {
    return false;
  }
  TextureDeviceData d{};
  d.flags = kDeviceMipCapable | kDeviceFromEncoded | kDevicePending;
  d.desc.width = uint32_t(page->width);
  d.desc.height = uint32_t(page->height);
  d.desc.mipLevels = 1;
  d.desc.format = DXGI_FORMAT_R8G8B8A8_UNORM;
  d.desc.bindFlags = kBindShaderResource;
  InstallDevice(page, d);
  return true;
}

// The stand-in record of a page decoded ahead gives way to its texture: made from the pixels
// (which it frees), or decoded here when there are none (still queued, or damaged: the page's
// own road reports it). A page that gets no texture reads as not on the device again.
void MakeFromDecodedAhead(TexturePage* page, const page_decode_ahead::Decoded* decoded) {
  FreeRecord(page->device);
  page->device = nullptr;
  if (decoded && decoded->pixels) {
    SetupD3DTexture(page, 0, decoded->pixels, decoded->width, decoded->height);
    if (page->device) page->device->flags |= kDeviceFromEncoded;
    page_decode_ahead::GiveBack(*decoded);
  } else {
    SetupD3DTexture(page, 0, nullptr, 0, 0);
  }
  if (!page->device && (page->flags & kPageAnnounced)) {
    page->flags &= ~kPageAnnounced;
    NotifyEntry(page, false);
  }
}

void FinishDecodeAhead(TexturePage* page) {
  page_decode_ahead::Decoded decoded{};
  const bool done = page_decode_ahead::Take(page, &decoded) == page_decode_ahead::Taken::Decoded;
  MakeFromDecodedAhead(page, done ? &decoded : nullptr);
}

}  // namespace

void SetupD3DTexture(TexturePage* page, int mipKind, const uint8_t* data, int dataWidth,
                     int dataHeight) {
  if (!page || !g_Display.device) return;
  const bool fromSource = !data && TexturePage_HasSource(page);
  if (TextureDeviceData* kept = fromSource ? TakeFlushed(page) : nullptr) {
    if (!SameLevels(*kept, page, mipKind)) {
      FreeRecord(kept);
    } else {
      page->device = kept;
      Announce(page);
      return;
    }
  }
  const bool wantMips = mipKind == 1 || (mipKind == 2 && (page->flags & kPageMipmaps));
  // The encoded source, read from the data file for this once when the page's is there.
  TexturePageSource encoded = fromSource ? TexturePageSource(page) : TexturePageSource(nullptr, 0, 0);
  // Mips are built from the whole decoded page; without them it is made band by band. A page
  // that cannot be (another format, damage) takes the whole-page road, which reports it.
  if (fromSource && !wantMips && FormatOfKind(page->kind) == DXGI_FORMAT_R8G8B8A8_UNORM &&
      RowsUpload(page, encoded).Make()) {
    return;
  }
  uint8_t* decoded = nullptr;
  int width = dataWidth, height = dataHeight;
  const uint8_t* source = data ? data : PageSource(page, encoded, &width, &height, &decoded);
  if (width > kMaxTextureDimension || height > kMaxTextureDimension) {
    char text[256];
    std::snprintf(
        text, sizeof text,
        "Attempting to create a texture of size %d x %d in SetupD3DTexture, this is bigger "
        "than the maximum allowable dimension (%d)\n",
        page->width, page->height, kMaxTextureDimension);
    Graphics_MessageBox(text);
    KV_FREE(decoded);
    return;
  }
  if (width <= 0 || height <= 0) {
    KV_FREE(decoded);
    return;
  }
  DXGI_FORMAT format = FormatOfKind(page->kind);
  bool mipCapable =
      source && (format == DXGI_FORMAT_R8G8B8A8_UNORM || format == DXGI_FORMAT_R32_FLOAT);
  int levels =
      mipCapable && wantMips ? TexturePage_MipLevelCount(width, height, page->mipLimit) : 1;

  TextureDeviceData d{};
  d.flags = (mipCapable ? kDeviceMipCapable : 0) | (fromSource ? kDeviceFromEncoded : 0);
  d.desc.width = uint32_t(width);
  d.desc.height = uint32_t(height);
  d.desc.mipLevels = uint32_t(levels);
  d.desc.format = format;
  d.desc.bindFlags = kBindShaderResource;
  bool renderTarget = source == nullptr;
  uint32_t samples = 0;
  if (renderTarget && g_Display.msaaLevel > 0) {
    uint32_t quality = 0;
    GR_CHECK(CheckMultisampleQualityLevels(g_Display.device, format, uint32_t(g_Display.msaaLevel),
                                           &quality),
             "GR_D3D_Device->CheckMultisampleQualityLevels");
    if (quality > 0) {
      Texture2DDesc ms = d.desc;
      ms.sampleCount = uint32_t(g_Display.msaaLevel);
      ms.bindFlags = kBindRenderTarget;
      HRESULT hr = CreateTexture2D(g_Display.device, ms, &d.multisampled);
      GR_CHECK(hr, "GR_D3D_Device->CreateTexture2D");
      if (!Failed(hr)) {
        d.flags |= kDeviceMultisampled;
        samples = ms.sampleCount;
      }
    }
  }
  if (renderTarget && !d.multisampled) d.desc.bindFlags |= kBindRenderTarget;
  // Every level of a texture made from pixels is uploaded below, so it may take the storage of
  // one flushed before (a texture group's flush and prefetch makes the same pages again).
  HRESULT hr = source ? CreateTexture2DToFill(g_Display.device, d.desc, &d.texture)
                      : CreateTexture2D(g_Display.device, d.desc, &d.texture);
  GR_CHECK(hr, "GR_D3D_Device->CreateTexture2D");
  if (Failed(hr)) {
    ReleaseRecord(&d);
    KV_FREE(decoded);
    return;
  }
  if (source) {
    UpdateSubresource(g_Display.context, d.texture, 0, nullptr, source, RowPitch(format, width));
    if (mipCapable && levels > 1) {
      UploadMipChain(d.texture, source, width, height, levels, format == DXGI_FORMAT_R32_FLOAT);
      d.flags |= kDeviceMipsBuilt;
    }
  }
  GR_CHECK(CreateShaderResourceView(g_Display.device, d.texture, &d.view),
           "GR_D3D_Device->CreateShaderResourceView");
  if (renderTarget) {
    GR_CHECK(CreateRenderTargetView(g_Display.device, d.multisampled ? d.multisampled : d.texture,
                                    &d.targetView),
             "GR_D3D_Device->CreateRenderTargetView");
  }
  if (page->flags & kPageDepth) {
    Texture2DDesc depth = d.desc;
    depth.mipLevels = 1;
    depth.format = DXGI_FORMAT_D24_UNORM_S8_UINT;
    depth.bindFlags = kBindDepthStencil;
    if (samples) {
      uint32_t quality = 0;
      GR_CHECK(CheckMultisampleQualityLevels(g_Display.device, depth.format, samples, &quality),
               "GR_D3D_Device->CheckMultisampleQualityLevels");
      depth.sampleCount = quality > 0 ? samples : 1;
    }
    if (!Failed(hr = CreateTexture2D(g_Display.device, depth, &d.depth))) {
      GR_CHECK(CreateDepthStencilView(g_Display.device, d.depth, &d.depthView),
               "GR_D3D_Device->CreateDepthStencilView");
    } else {
      GR_CHECK(hr, "GR_D3D_Device->CreateTexture2D");
    }
  }
  KV_FREE(decoded);
  InstallDevice(page, d);
}

void TexturePage_EnsureDevice(TexturePage* page, bool resolve, int mipKind, const uint8_t* data,
                              int width, int height) {
  if (!page) return;
  if (page->device && (page->device->flags & kDevicePending)) FinishDecodeAhead(page);
  bool rebuild = !page->device;
  if (!rebuild) {
    uint32_t f = page->device->flags;
    bool capable = (f & kDeviceMipCapable) != 0, built = (f & kDeviceMipsBuilt) != 0;
    // A page whose format allows no mips never gets them: asking again would only rebuild it.
    if (mipKind == 1)
      rebuild = capable && !built;
    else if (mipKind == 2)
      rebuild = capable && built != ((page->flags & kPageMipmaps) != 0);
    else if (mipKind == 0)
      rebuild = built;
  }
  if (rebuild) {
    TexturePage_ReleaseDevice(page);
    SetupD3DTexture(page, mipKind, data, width, height);
  }
  TextureDeviceData* d = page->device;
  if (resolve && d &&
      (d->flags & (kDeviceUnresolved | kDeviceMultisampled)) ==
          (kDeviceUnresolved | kDeviceMultisampled)) {
    ResolveSubresource(g_Display.context, d->texture, d->multisampled, d->desc.format);
    d->flags &= ~kDeviceUnresolved;
  }
}

void TexturePage_Prefetch(TexturePage* page) {
  if (page && !page->device && DecodeAhead(page, SamplerMipEnable(0))) return;
  TexturePage_EnsureDevice(page, true, SamplerMipEnable(0), nullptr, 0, 0);
}

// One page a frame: each costs the main thread its texture's storage and upload.
void TexturePage_MakeDecodedAhead() {
  const void* key = nullptr;
  page_decode_ahead::Decoded decoded{};
  if (!page_decode_ahead::TakeOldestFinished(&key, &decoded)) return;
  auto* page = const_cast<TexturePage*>(static_cast<const TexturePage*>(key));
  if (page->device && (page->device->flags & kDevicePending)) {
    MakeFromDecodedAhead(page, &decoded);
  } else {
    page_decode_ahead::GiveBack(decoded);
  }
}

void TexturePage_Upload(TexturePage* page, const uint8_t* rgba, int width, int height) {
  TexturePage_EnsureDevice(page, false, SamplerMipEnable(0), rgba, width, height);
}

bool TexturePage_UpdateRegion(TexturePage* page, int x, int y, int width, int height) {
  if (!page || !page->pixels) return false;
  if (!page->device) return true;
  int x0 = std::max(x, 0), y0 = std::max(y, 0);
  int x1 = std::min(x + width, page->width), y1 = std::min(y + height, page->height);
  if (x1 <= x0 || y1 <= y0) return true;
  Box box{uint32_t(x0), uint32_t(y0), 0, uint32_t(x1), uint32_t(y1), 1};
  TexturePage_ContentChanged(page);
  UpdateSubresource(g_Display.context, page->device->texture, 0, &box,
                    page->pixels + (size_t(y0) * page->width + x0) * 4, uint32_t(page->width) * 4);
  return true;
}

void TexturePage_ContentChanged(TexturePage* page) {
  if (page && page->device) page->device->flags &= ~(kDeviceSolid | kDeviceFromEncoded);
}

void TexturePage_SetSolid(TexturePage* page, uint32_t colour) {
  TextureDeviceData* d = page ? page->device : nullptr;
  if (!d || (d->flags & kDeviceMultisampled)) return;
  d->flags = (d->flags & ~kDeviceFromEncoded) | kDeviceSolid;
  d->solidColour = colour;
}

bool TexturePage_SolidColour(const TexturePage* page, uint32_t* colour) {
  if (!page || !page->device || !(page->device->flags & kDeviceSolid)) return false;
  *colour = page->device->solidColour;
  return true;
}

void TexturePage_ReleaseDevice(TexturePage* page) {
  if (page) FreeRecord(DetachDevice(page));
}

void TexturePage_ReleaseFlushed(const TexturePage* page) {
  auto released = std::remove_if(g_Flushed.begin(), g_Flushed.end(), [&](const FlushedTexture& kept) {
    if (page != nullptr && kept.page != page) return false;
    FreeRecord(kept.device);
    return true;
  });
  g_Flushed.erase(released, g_Flushed.end());
}

void TexturePage_Flush(TexturePage* page) {
  if (!page) return;
  if (g_BatchPage == page) g_BatchPage = nullptr;
  for (RenderTargetLevel& level : g_TargetLevels) {
    for (TexturePage*& slot : level.colour) {
      if (slot == page) slot = nullptr;
    }
    if (level.depth == page) level.depth = nullptr;
  }
  TextureDeviceData* d = DetachDevice(page);
  if (!d || !(d->flags & kDeviceFromEncoded) || (d->flags & kDevicePending) || !TexturePage_HasSource(page)) {
    FreeRecord(d);
    return;
  }
  TexturePage_ReleaseFlushed(page);
  g_Flushed.push_back({page, page->encoded, page->encodedFileOffset, page->encodedSize, page->kind,
                       page->flags & kPageFullSize, page->mipLimit, d});
}
