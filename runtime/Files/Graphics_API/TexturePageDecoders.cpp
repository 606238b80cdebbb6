// Page decoders by magic, and the decode jobs. A job owns its small record and the decoder state
// it makes; it reads only its blob and the texture scale, and hands the pixels to the callback.
#include "runtime/Files/Graphics_API/TexturePageDecoders.h"

#include <algorithm>

#include "runtime/Files/Graphics_API/CompactImage.h"
#include "runtime/Files/Graphics_API/ImagePNG.h"
#include "runtime/Files/Graphics_API/WinMetro/GraphicsHooks.h"
#include "runtime/Platform/JobManager.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

// The first four bytes of the PNG signature, 89 50 4E 47, read with the lowest byte first.
constexpr uint32_t kMagicPng = 0x474E5089;

// Null or fewer than four bytes gives 0, which matches no PNG, so such data goes to the compact
// image functions.
uint32_t Magic(const uint8_t* data, uint32_t size) {
  if (!data || size < 4) return 0;
  return uint32_t(data[0]) | uint32_t(data[1]) << 8 | uint32_t(data[2]) << 16 |
         uint32_t(data[3]) << 24;
}

// Queue allocates the record and Report frees it, or Queue itself when the submit fails. The blob
// is only pointed to, so it must stay valid until the job has decoded it.
struct DecodeJob {
  const uint8_t* blob;
  int32_t size;
  bool allowScaling;
  ImageDecodeCallback callback;
  int64_t user;
};

void Report(DecodeJob* job, uint8_t* pixels, int width, int height) {
  // Copied so that the record is already freed when the callback runs.
  DecodeJob copy = *job;
  KV_FREE(job);
  // A failed decode still reaches the callback, with null pixels and -1 for both sizes, whatever
  // the decoder left in them.
  if (!pixels) width = height = -1;
  copy.callback(pixels, width, height, copy.user);
}

void RunPngJob(void* data) {
  auto* job = static_cast<DecodeJob*>(data);
  int w, h;
  uint8_t* pixels = PNG_DecodeOwned(job->blob, uint32_t(job->size), &w, &h, job->allowScaling);
  Report(job, pixels, w, h);
}

void RunCompactJob(void* data) {
  auto* job = static_cast<DecodeJob*>(data);
  int w, h;
  uint8_t* pixels = CompactImage_Decode(job->blob, uint32_t(job->size), &w, &h);
  Report(job, pixels, w, h);
}

bool Queue(JobFunction run, const uint8_t* blob, uint32_t size, ImageDecodeCallback callback,
           int64_t user, bool allowScaling) {
  // The record keeps the size as int32_t, hence the upper limit. A false answer means the callback
  // will not be called.
  if (!blob || size == 0 || size > 0x7FFFFFFF || !callback || !g_pJobManager) return false;
  auto* job = static_cast<DecodeJob*>(KV_ALLOC(sizeof(DecodeJob)));
  *job = {blob, int32_t(size), allowScaling, callback, user};
  // Once submitted, the job may already have run and freed its record, so it must not be touched
  // here. A negative answer leaves the record with this function, which frees it.
  if (g_pJobManager->Submit(run, 0, job) >= 0) return true;
  KV_FREE(job);
  return false;
}

}  // namespace

bool PNG_DecodeAsync(const uint8_t* blob, uint32_t size, ImageDecodeCallback callback,
                     int64_t user, bool allowScaling) {
  return Queue(RunPngJob, blob, size, callback, user, allowScaling);
}

bool CompactImage_DecodeAsync(const uint8_t* blob, uint32_t size, ImageDecodeCallback callback,
                              int64_t user, bool) {
  // Compact images are never scaled.
  return Queue(RunCompactJob, blob, size, callback, user, false);
}

bool TexturePage_ReadImageSize(const uint8_t* data, uint32_t size, int* width, int* height) {
  if (Magic(data, size) == kMagicPng) return PNG_GetSize(data, size, width, height);
  return CompactImage_GetSize(data, size, width, height);
}

bool TexturePage_DecodeImage(const uint8_t* data, uint32_t size, bool fullSize,
                             uint8_t** pixels, int* width, int* height) {
  // The flag is inverted for PNG, where fullSize forbids scaling; compact images ignore it.
  if (Magic(data, size) == kMagicPng) {
    *pixels = PNG_DecodeOwned(data, size, width, height, !fullSize);
  } else {
    *pixels = CompactImage_Decode(data, size, width, height);
  }
  return *pixels != nullptr;
}

bool TexturePage_DecodeRows(const uint8_t* data, uint32_t size, PageRowsSink* sink) {
  int outerW, outerH;
  if (!CompactImage_GetSize(data, size, &outerW, &outerH)) return false;  // PNG decodes whole
  CompactImageRows rows(data, size);
  const int w = rows.Width(), h = rows.Height();
  // The width test also protects the division below. The sink learns the size before any rows and
  // can stop the decode by returning false.
  if (w <= 0 || !sink->Begin(w, h)) return false;
  constexpr size_t kBandBytes = size_t(256) << 10;
  // As many rows as fit in 256 KB: a width of 1024 gives 64. A width of 70000 gives 0, which the
  // clamp raises to 1.
  const int band = std::clamp(int(kBandBytes / (size_t(w) * 4)), 1, h);
  auto* pixels = static_cast<uint8_t*>(KV_ALLOC(size_t(w) * size_t(band) * 4));
  bool ok = true;
  for (int top = 0; ok && top < h; top += band) {
    // The last band may be shorter: a height of 100 in bands of 64 gives 64 and then 36.
    const int count = std::min(band, h - top);
    ok = rows.Next(pixels, count);
    // The buffer is reused for the next band and freed at the end, so the sink must finish with
    // the rows before it returns. After a later failure it has already received the earlier bands.
    if (ok) sink->Rows(pixels, top, count);
  }
  KV_FREE(pixels);
  return ok;
}

// Page reads made through g_GraphicsHooks reach these functions once this has run.
void TexturePageDecoders_InstallHooks() {
  g_GraphicsHooks.readPageImageSize = TexturePage_ReadImageSize;
  g_GraphicsHooks.decodePageImage = TexturePage_DecodeImage;
  g_GraphicsHooks.decodePageRows = TexturePage_DecodeRows;
}
