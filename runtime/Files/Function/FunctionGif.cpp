/*
 * Records surfaces as frames of a GIF in a giflib encoder and delivers the finished file as a
 * buffer or on disk. Opening creates a growable buffer, puts its index in the encoder's UserData
 * and answers a slot of g_Gifs as the handle. Each added surface becomes a saved image in the
 * encoder's memory, with its own quantised palette or the shared fixed one. Finish then writes all
 * frames through GifWrite, frees the encoder's memory and empties the slot, so a handle ends with
 * its save. Saving to a file deletes the buffer afterwards, while saving to a buffer leaves it to
 * the script.
 */
#include "runtime/Files/Function/FunctionGif.h"

#include <gif_lib.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "runtime/Files/Buffer/Buffer_Manager.h"
#include "runtime/Files/Buffer/IBuffer.h"
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Function/FunctionTable.h"
#include "runtime/Files/Function/NeuQuant.h"
#include "runtime/Files/Graphics/Surface.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Functions.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureAccess.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

#define F(i) KVGF(args, i)
// Reads from a variable named args, so it works only inside a handler body.
#define I(i) KVGI32(args, i)

// The index is the script's handle, and null marks a free slot that the next gif_open may reuse.
std::vector<GifFileType*> g_Gifs;

// The encoder's output callback. UserData holds a buffer index cast to a pointer, not an address,
// and must never be dereferenced. Returning the full length tells giflib that the write succeeded.
int GifWrite(GifFileType* gif, const GifByteType* bytes, int length) {
  const int32_t buffer = int32_t(reinterpret_cast<intptr_t>(gif->UserData));
  Buffer_WriteRaw(buffer, bytes, length);
  return length;
}

// Eight levels of red, eight of green and four of blue. The index layout must stay the same as in
// Gif_FixedPaletteIndex, or pixels would pick wrong colours.
ColorMapObject* FixedPalette() {
  ColorMapObject* map = GifMakeMapObject(256, nullptr);
  if (map == nullptr) return nullptr;
  for (int r = 0; r < 8; ++r) {
    for (int g = 0; g < 8; ++g) {
      for (int b = 0; b < 4; ++b) {
        GifColorType& c = map->Colors[r * 32 + g * 4 + b];
        // Each entry is the middle of its range: red level 0 becomes 15 and level 7 becomes 239.
        c.Red = GifByteType((r + 0.5) * 255 * 0.125);
        c.Green = GifByteType((g + 0.5) * 255 * 0.125);
        c.Blue = GifByteType((b + 0.5) * 255 * 0.25);
      }
    }
  }
  return map;
}

GifFileType* GifAt(int32_t handle) {
  // The sign is tested before the cast, which would turn a negative handle into a huge index. Null
  // covers a closed handle as well as one out of range.
  return handle >= 0 && size_t(handle) < g_Gifs.size() ? g_Gifs[size_t(handle)] : nullptr;
}

KV_BUILTIN(F_GifOpen) {
  RValue_FromReal(result, -1);
  if (argc < 2) {
    Error_Report("gif_open: must specify dimensions for gif");
    return;
  }
  size_t slot = 0;
  while (slot < g_Gifs.size() && g_Gifs[slot] != nullptr) ++slot;
  // The table doubles when full (1, 2, 4), and slot, the old size, is then the first of the new
  // null entries.
  if (slot == g_Gifs.size()) g_Gifs.resize(g_Gifs.empty() ? 1 : g_Gifs.size() * 2, nullptr);
  const int32_t buffer = Buffer_Create(16384, 1, 1);
  int error = 0;
  GifFileType* gif = EGifOpen(reinterpret_cast<void*>(intptr_t(buffer)), GifWrite, &error);
  // No encoder took the buffer over, so it is deleted here; the slot is still null and the result
  // stays -1.
  if (gif == nullptr) {
    Buffer_Delete(buffer);
    return;
  }
  gif->SWidth = I(0);
  gif->SHeight = I(1);
  gif->SColorResolution = 8;
  gif->SBackGroundColor = 0;
  gif->ImageCount = 0;
  gif->SColorMap = FixedPalette();
  if (argc > 2) {
    const uint32_t c = uint32_t(I(2));
    // Colours carry red in the low byte: 0x0000FF has red 255 and gives index 224.
    gif->SBackGroundColor = Gif_FixedPaletteIndex(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
  }
  g_Gifs[slot] = gif;
  RValue_FromReal(result, double(slot));
}

// The frame's palette and indices by the quantiser (false: reported as too small).
bool Quantise(const uint32_t* words, int32_t count, ColorMapObject* palette, GifByteType* raster) {
  // Counted in pixels of the frame, not of the surface: 20 by 25 is 500 and is refused.
  if (count < 503) {
    Error_Report("Gif too small");
    return false;
  }
  auto* quantiser = new NeuQuant(words, count);
  quantiser->Learn();
  quantiser->BuildIndex();
  for (int32_t j = 0; j < 256; ++j) {
    const int32_t* e = quantiser->Entry(j);
    // The quantiser works with blue first, so the entry is reversed here; Search below likewise
    // gets bits 16 to 23, the blue byte, first.
    palette->Colors[j] = GifColorType{GifByteType(e[2]), GifByteType(e[1]), GifByteType(e[0])};
  }
  for (int32_t i = 0; i < count; ++i) {
    const uint32_t w = words[i];
    const int32_t p = quantiser->Search(int32_t((w >> 16) & 0xFF), int32_t((w >> 8) & 0xFF), int32_t(w & 0xFF));
    raster[i] = GifByteType(p < 0 ? 0 : p);
  }
  delete quantiser;
  return true;
}

KV_BUILTIN(F_GifAddSurface) {
  RValue_FromReal(result, -1);
  GifFileType* gif = GifAt(I(0));
  const int32_t surface = I(1);
  if (gif == nullptr || !Surface_Exists(surface)) return;
  // The offsets count only as a pair: with four arguments, the fourth is ignored.
  const int32_t ox = argc >= 5 ? I(3) : 0, oy = argc >= 5 ? I(4) : 0;
  const bool quantise = argc >= 6 ? I(5) != 0 : true;
  const int32_t w = gif->SWidth, h = gif->SHeight;
  SavedImage frame{};
  // A quantised frame gets a palette of its own, while a fixed one borrows the encoder's. Only the
  // former may be freed at the end.
  frame.ImageDesc = GifImageDesc{0, 0, w, h, false, quantise ? GifMakeMapObject(256, nullptr) : gif->SColorMap};
  // The data of the NETSCAPE2.0 block: sub-block 1, then a 16-bit loop count whose 0 means repeat
  // forever.
  static const GifByteType kLoop[3] = {1, 0, 0};
  GifAddExtensionBlock(&frame.ExtensionBlockCount, &frame.ExtensionBlocks, APPLICATION_EXT_FUNC_CODE, 11,
                       reinterpret_cast<unsigned char*>(const_cast<char*>("NETSCAPE2.0")));
  GifAddExtensionBlock(&frame.ExtensionBlockCount, &frame.ExtensionBlocks, CONTINUE_EXT_FUNC_CODE, 3,
                       const_cast<GifByteType*>(kLoop));
  // Argument 2 is the frame's delay, which the GIF format counts in hundredths of a second.
  GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, I(2), NO_TRANSPARENT_COLOR};
  GifByteType controlBytes[4];
  EGifGCBToExtension(&control, controlBytes);
  GifAddExtensionBlock(&frame.ExtensionBlockCount, &frame.ExtensionBlocks, GRAPHICS_EXT_FUNC_CODE, 4, controlBytes);
  const size_t pixels = size_t(w) * size_t(h);
  frame.RasterBits = static_cast<GifByteType*>(std::malloc(pixels ? pixels : 1));
  // With the fixed palette, pixels outside the surface keep this background. Quantising overwrites
  // every index, and there such pixels enter as 0, which is black.
  std::memset(frame.RasterBits, gif->SBackGroundColor, pixels);
  const int32_t sw = Surface_GetWidth(surface), sh = Surface_GetHeight(surface);
  uint8_t* read = GR_ReadPixelsEx(Texture_GetPage(Surface_GetTexture(surface)), 0, 0, sw, sh);
  bool keep = read != nullptr;
  if (keep) {
    const auto* surfaceWords = reinterpret_cast<const uint32_t*>(read);
    std::vector<uint32_t> area(quantise ? pixels : 0, 0);
    for (int32_t y = 0; y < h; ++y) {
      for (int32_t x = 0; x < w; ++x) {
        const int32_t sx = ox + x, sy = oy + y;
        // Negative offsets are allowed: with ox = -10 the first ten columns have no source. On a
        // surface 100 wide, ox = 10 leaves out x = 90 and beyond.
        if (sx < 0 || sy < 0 || sx >= sw || sy >= sh) continue;
        const uint32_t word = surfaceWords[size_t(sy) * size_t(sw) + size_t(sx)];
        if (quantise) {
          area[size_t(y) * size_t(w) + size_t(x)] = word;
        } else {
          frame.RasterBits[size_t(y) * size_t(w) + size_t(x)] =
              GifByteType(Gif_FixedPaletteIndex(word & 0xFF, (word >> 8) & 0xFF, (word >> 16) & 0xFF));
        }
      }
    }
    KV_FREE(read);
    if (quantise) keep = Quantise(area.data(), int32_t(pixels), frame.ImageDesc.ColorMap, frame.RasterBits);
  }
  // The saved copy gets the frame's extension blocks handed over: giflib's own copy of them
  // differs between its versions (a record copy sharing the bytes, or none).
  int blockCount = frame.ExtensionBlockCount;
  ExtensionBlock* blocks = frame.ExtensionBlocks;
  frame.ExtensionBlockCount = 0;
  frame.ExtensionBlocks = nullptr;
  SavedImage* saved = keep ? GifMakeSavedImage(gif, &frame) : nullptr;
  if (saved != nullptr) {
    saved->ExtensionBlockCount = blockCount;
    saved->ExtensionBlocks = blocks;
  } else {
    // Without a saved image nobody took the blocks over, so they are released here.
    GifFreeExtensions(&blockCount, &blocks);
  }
  // GifMakeSavedImage made its own copies of the palette and the raster, so the local ones can go.
  if (quantise) GifFreeMapObject(frame.ImageDesc.ColorMap);
  std::free(frame.RasterBits);
  RValue_FromReal(result, 0);
}

// Writes the whole file into its buffer and closes the encoder; the buffer index, or -1.
int32_t Finish(int32_t handle) {
  GifFileType* gif = GifAt(handle);
  if (gif == nullptr) return -1;
  // Read first, because the encoder is gone after EGifSpew.
  const int32_t buffer = int32_t(reinterpret_cast<intptr_t>(gif->UserData));
  // Writing the screen takes a copy of the global palette, and closing frees the encoder but not
  // its frames: the palette and the frames go after it.
  ColorMapObject* palette = gif->SColorMap;
  // A bare record that carries just the frame list, since GifFreeSavedImages wants a GifFileType
  // and the real one will be freed.
  GifFileType frames{};
  frames.SavedImages = gif->SavedImages;
  frames.ImageCount = gif->ImageCount;
  EGifSpew(gif);
  GifFreeSavedImages(&frames);
  GifFreeMapObject(palette);
  g_Gifs[size_t(handle)] = nullptr;
  return buffer;
}

KV_BUILTIN(F_GifSave) {
  RValue_FromReal(result, -1);
  const int32_t buffer = Finish(I(0));
  if (buffer < 0) return;
  if (IBuffer* b = Buffer_Get(buffer)) b->Save(KVGS(args, 1), 0, -1);
  // The buffer was only the way to the file. It goes even when Buffer_Get found nothing to save.
  Buffer_Delete(buffer);
  RValue_FromReal(result, 0);
}

KV_BUILTIN(F_GifSaveBuffer) { RValue_FromReal(result, Finish(I(0))); }

const BuiltinTableEntry kGifBuiltins[] = {
    {"gif_open", F_GifOpen, -1},
    {"gif_add_surface", F_GifAddSurface, -1},
    {"gif_save", F_GifSave, 2},
    {"gif_save_buffer", F_GifSaveBuffer, 1},
};

}  // namespace

int32_t Gif_FixedPaletteIndex(int32_t red, int32_t green, int32_t blue) {
  // Red 200, green 100 and blue 50 give levels 6, 3 and 0, so 192 + 12 + 0 = 204. Components from
  // 0 to 255 keep the index within 0 to 255.
  return (green * 8 / 256) * 4 + (red * 8 / 256) * 32 + blue * 4 / 256;
}

void Gif_RegisterBuiltins() { Function_RegisterTable(kGifBuiltins); }
