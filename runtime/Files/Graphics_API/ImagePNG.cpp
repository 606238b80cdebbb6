// PNG decoding through libpng from a memory blob. The read callback copies from a bounded cursor
// and raises a libpng error rather than reading past the blob; libpng errors come back through
// its long jump, so a damaged file fails the decode and nothing is left allocated.
#include "runtime/Files/Graphics_API/ImagePNG.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"

// Checks the signature of a PNG blob, then lets one PngRead per call read either the header alone
// or the whole image as 8-bit RGBA. PNG_DecodeOwned takes the block out of that object and may
// halve it by this scale. PNG_DecodeImage puts the result in a single shared slot, which stays
// occupied until PNG_FreeDecoded empties it.
int32_t g_TextureGlobalScale = 1;

namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
// Largest side accepted: the largest texture a device takes; also keeps a damaged header from
// asking for a huge block.
constexpr uint32_t kMaxSide = 16384;

struct MemoryReader {
  const uint8_t* data;
  size_t size;
  size_t cursor;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
  auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
  // The subtraction cannot wrap because the cursor never passes size: it starts at 8 on a blob of
  // at least 8 bytes and advances only after this test. png_error does not return, so the copy is
  // skipped.
  if (length > reader->size - reader->cursor) png_error(png, "read past the end of the data");
  std::memcpy(out, reader->data + reader->cursor, length);
  reader->cursor += length;
}

void OnWarning(png_structp, png_const_charp) {}
// libpng requires its error handler not to return; the jump lands at the setjmp in PngRead::Run.
void OnError(png_structp png, png_const_charp message) {
  if (g_DebugConsole) g_DebugConsole->Output("libpng: %s\n", message);
  png_longjmp(png, 1);
}

bool HasSignature(const uint8_t* blob, uint32_t size) {
  if (blob && size >= 8 && std::memcmp(blob, kSignature, 8) == 0) return true;
  if (g_DebugConsole) g_DebugConsole->Output("Not a PNG\n");
  return false;
}

// One decode: the libpng structures and the pixel block, released together.
class PngRead {
 public:
  // The cursor starts behind the signature, so HasSignature must have accepted the blob first. Run
  // tells libpng about the skipped bytes with png_set_sig_bytes.
  PngRead(const uint8_t* blob, uint32_t size) : reader_{blob, size, 8} {}
  ~PngRead() {
    png_destroy_read_struct(&png_, &info_, nullptr);
    KV_FREE(rows_);
    KV_FREE(pixels_);
  }
  // Reads the header (and with `pixels` the whole image); false on any libpng error.
  bool Run(bool pixels);
  // Clearing the member passes ownership to the caller; otherwise the destructor would free the
  // block being returned.
  uint8_t* TakePixels() {
    uint8_t* p = pixels_;
    pixels_ = nullptr;
    return p;
  }
  uint32_t width = 0, height = 0;

 private:
  bool ReadAll();
  MemoryReader reader_;
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
  // The blocks are members rather than locals of ReadAll, so they can still be released after an
  // error jumps out of it.
  uint8_t* pixels_ = nullptr;
  png_bytep* rows_ = nullptr;
};

bool PngRead::Run(bool pixels) {
  png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
  if (!png_) return false;
  info_ = png_create_info_struct(png_);
  if (!info_) return false;
  // Errors raised inside ReadAll return here too, since Run is still on the stack at that point.
  // The setjmp has to precede the reading calls below.
  if (setjmp(png_jmpbuf(png_))) return false;
  // With both sides capped at 16384, the RGBA block is at most 16384 x 16384 x 4 bytes, or 1 GiB.
  png_set_user_limits(png_, kMaxSide, kMaxSide);
  png_set_read_fn(png_, &reader_, ReadFromMemory);
  png_set_sig_bytes(png_, 8);
  png_read_info(png_, info_);
  width = png_get_image_width(png_, info_);
  height = png_get_image_height(png_, info_);
  return !pixels || ReadAll();
}

bool PngRead::ReadAll() {
  const int colourType = png_get_color_type(png_, info_);
  const bool transparency = png_get_valid(png_, info_, PNG_INFO_tRNS) != 0;
  // 16-bit channels are reduced to 8 so every image ends as 4 bytes a pixel.
  png_set_strip_16(png_);
  if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png_);
  if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) {
    png_set_expand_gray_1_2_4_to_8(png_);
    png_set_gray_to_rgb(png_);
  }
  // The fourth channel comes from the tRNS chunk if there is one, otherwise from a constant 255.
  // Images that already have an alpha channel need neither step.
  if (transparency) {
    png_set_tRNS_to_alpha(png_);
  } else if (!(colourType & PNG_COLOR_MASK_ALPHA)) {
    png_set_filler(png_, 0xFF, PNG_FILLER_AFTER);
  }
  png_set_interlace_handling(png_);
  // Must follow the transformations above: only then does the row size describe the converted
  // layout, such as 400 bytes for a width of 100.
  png_read_update_info(png_, info_);
  const size_t rowBytes = png_get_rowbytes(png_, info_);
  if (rowBytes != size_t(width) * 4) png_error(png_, "unexpected pixel layout");
  pixels_ = static_cast<uint8_t*>(KV_ALLOC(rowBytes * height));
  rows_ = static_cast<png_bytep*>(KV_ALLOC(sizeof(png_bytep) * height));
  for (uint32_t r = 0; r < height; ++r) rows_[r] = pixels_ + rowBytes * r;
  png_read_image(png_, rows_);
  // Reads on to the end of the file, so a blob cut off after its pixel data still fails the
  // decode.
  png_read_end(png_, nullptr);
  return true;
}

// The shared state of the synchronous decoder: the one image it holds.
struct SharedDecode {
  uint8_t* pixels = nullptr;
  int width = -1, height = -1;
} g_SharedDecode;

}  // namespace

// Steps through the source in 16.16 fixed point: from width 5 to 2 the step is 2.5, so columns 0
// and 2 start the averaged 2 x 2 blocks. Destination sides must be positive, and each source side
// at least twice its destination side, or the neighbour reads leave the image. Working in place
// succeeds because writes never overtake the source pixels still to be read.
void PNG_Downscale2x(int destWidth, int destHeight, uint8_t* dest, int sourceWidth,
                     int sourceHeight, const uint8_t* source) {
  const uint64_t sx = (uint64_t(sourceWidth) << 16) / uint64_t(destWidth);
  const uint64_t sy = (uint64_t(sourceHeight) << 16) / uint64_t(destHeight);
  for (int j = 0; j < destHeight; ++j) {
    const size_t row = size_t((uint64_t(j) * sy) >> 16);
    const uint8_t* top = source + row * size_t(sourceWidth) * 4;
    const uint8_t* bottom = top + size_t(sourceWidth) * 4;
    uint8_t* out = dest + size_t(j) * size_t(destWidth) * 4;
    for (int i = 0; i < destWidth; ++i) {
      const size_t col = size_t((uint64_t(i) * sx) >> 16) * 4;
      for (int c = 0; c < 4; ++c) {
        const unsigned sum = top[col + c] + top[col + 4 + c] + bottom[col + c] + bottom[col + 4 + c];
        // Four bytes sum to at most 1020, so the quotient fits a byte; the fraction is dropped,
        // and 10, 11, 11, 11 gives 10.
        out[i * 4 + c] = uint8_t(sum / 4);
      }
    }
  }
}

void PNG_ApplyTextureScale(uint8_t* pixels, int* width, int* height) {
  // Scale 4 takes 100 x 60 to 50 x 30 and then 25 x 15. Scale 8 on 5 x 100 stops after two passes
  // at 1 x 25. The block keeps its original allocation.
  for (int n = g_TextureGlobalScale; n >= 2 && *width >= 2 && *height >= 2; n /= 2) {
    const int w = *width / 2, h = *height / 2;
    PNG_Downscale2x(w, h, pixels, *width, *height, pixels);
    *width = w;
    *height = h;
  }
}

// Reports the size stored in the file, without the texture scale, so it can differ from what a
// scaled decode returns.
bool PNG_GetSize(const uint8_t* blob, uint32_t size, int* width, int* height) {
  *width = *height = -1;
  if (!HasSignature(blob, size)) return false;
  PngRead read(blob, size);
  if (!read.Run(false)) return false;
  *width = int(read.width);
  *height = int(read.height);
  return true;
}

uint8_t* PNG_DecodeOwned(const uint8_t* blob, uint32_t size, int* width, int* height,
                         bool allowScaling) {
  *width = *height = -1;
  if (!HasSignature(blob, size)) return nullptr;
  PngRead read(blob, size);
  if (!read.Run(true)) {
    if (g_DebugConsole) g_DebugConsole->Output("ReadPNG :: a PNG error occured\n");
    return nullptr;
  }
  uint8_t* pixels = read.TakePixels();
  int w = int(read.width), h = int(read.height);
  if (allowScaling) PNG_ApplyTextureScale(pixels, &w, &h);
  *width = w;
  *height = h;
  return pixels;
}

uint8_t* PNG_DecodeImage(const uint8_t* blob, uint32_t size, int* width, int* height,
                         bool allowScaling) {
  // A failed decode leaves the slot empty, so the next call tries again. While an image is held,
  // the blob and allowScaling arguments have no effect.
  if (!g_SharedDecode.pixels) {
    g_SharedDecode.pixels =
        PNG_DecodeOwned(blob, size, &g_SharedDecode.width, &g_SharedDecode.height, allowScaling);
  }
  *width = g_SharedDecode.width;
  *height = g_SharedDecode.height;
  return g_SharedDecode.pixels;
}

// Pointers handed out by PNG_DecodeImage become invalid here.
void PNG_FreeDecoded() {
  KV_FREE(g_SharedDecode.pixels);
  g_SharedDecode = SharedDecode{};
}
