// GIF decoding. The memory reader refuses a read past the end of the data; the first image is
// placed at its own position on the logical screen and clipped to it, and colour indices beyond
// the colour map are left transparent, so no index or raster read leaves its array.
#include "runtime/Files/Graphics_API/ImageGIF.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>

#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

constexpr int kMaxSide = 16384;
// A GIF's canvas costs nothing in its file: a few dozen bytes may name 16384 x 16384 pixels (a
// gigabyte to make, and to walk for every use). Past this many pixels it is refused.
constexpr int64_t kMaxPixels = int64_t(8192) * 8192;

struct MemoryReader {
  const uint8_t* data;
  size_t size;
  size_t cursor;
};

int ReadFromMemory(GifFileType* gif, GifByteType* out, int length) {
  auto* reader = static_cast<MemoryReader*>(gif->UserData);
  if (length < 0 || size_t(length) > reader->size - reader->cursor) return 0;
  std::memcpy(out, reader->data + reader->cursor, size_t(length));
  reader->cursor += size_t(length);
  return length;
}

// The transparent index of the image's graphics-control block, or -1.
int TransparentIndex(const SavedImage& image) {
  for (int i = 0; i < image.ExtensionBlockCount; ++i) {
    const ExtensionBlock& block = image.ExtensionBlocks[i];
    if (block.Function == GRAPHICS_EXT_FUNC_CODE && block.ByteCount == 4 && (block.Bytes[0] & 1))
      return block.Bytes[3];
  }
  return -1;
}

void Fill(const GifFileType* gif, uint8_t* pixels, int width, int height) {
  const SavedImage& image = gif->SavedImages[0];
  const ColorMapObject* map = gif->SColorMap ? gif->SColorMap : image.ImageDesc.ColorMap;
  if (!map || !image.RasterBits) return;
  const int transparent = TransparentIndex(image);
  const GifImageDesc& d = image.ImageDesc;
  const int x0 = std::max(0, d.Left), y0 = std::max(0, d.Top);
  const int x1 = std::min(width, d.Left + d.Width), y1 = std::min(height, d.Top + d.Height);
  for (int y = y0; y < y1; ++y) {
    const GifByteType* in = image.RasterBits + size_t(y - d.Top) * size_t(d.Width);
    uint8_t* out = pixels + (size_t(y) * size_t(width)) * 4;
    for (int x = x0; x < x1; ++x) {
      const int index = in[x - d.Left];
      if (index >= map->ColorCount) continue;
      const GifColorType& c = map->Colors[index];
      uint8_t* p = out + size_t(x) * 4;
      p[0] = c.Red, p[1] = c.Green, p[2] = c.Blue;
      p[3] = index == transparent ? 0 : 0xFF;
    }
  }
}

}  // namespace

uint8_t* ReadGIF(const uint8_t* data, uint32_t length, int* width, int* height) {
  *width = *height = -1;
  MemoryReader reader{data, data ? length : 0, 0};
  int error = 0;
  GifFileType* gif = DGifOpen(&reader, ReadFromMemory, &error);
  uint8_t* pixels = nullptr;
  if (gif && DGifSlurp(gif) == GIF_OK && gif->ImageCount > 0 && gif->SWidth > 0 &&
      gif->SHeight > 0 && gif->SWidth <= kMaxSide && gif->SHeight <= kMaxSide &&
      int64_t(gif->SWidth) * gif->SHeight <= kMaxPixels) {
    *width = gif->SWidth;
    *height = gif->SHeight;
    pixels = static_cast<uint8_t*>(KV_ALLOC_CLEAR(size_t(*width) * size_t(*height) * 4));
    Fill(gif, pixels, *width, *height);
  } else if (g_DebugConsole) {
    g_DebugConsole->Output("ReadGIF :: a GIF error occured\n");
  }
  if (gif) DGifCloseFile(gif, &error);
  return pixels;
}
