// PNG writing: libpng encodes into memory, and the bytes go into a buffered file, which writes the
// whole file when it closes. Every libpng stage has its own long-jump target so the failure
// message names the stage; the libpng structures are released on every path; a file whose write
// failed is discarded.
#include "runtime/Files/Graphics_API/ImagePNGWrite.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

#include "runtime/Files/IO/BufferedFile.h"
#include "runtime/Files/IO/LoadSaveFOpen.h"
#include "runtime/Files/IO/LoadSavePaths.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

constexpr int32_t kPathCapacity = 2048;

void Say(const char* text) {
  if (g_DebugConsole) g_DebugConsole->Output("%s", text);
}

// The encoded bytes, grown as libpng hands them over (memory manager).
struct EncodedBytes {
  uint8_t* data = nullptr;
  uint64_t size = 0;
  uint64_t capacity = 0;
};

void WriteToMemory(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<EncodedBytes*>(png_get_io_ptr(png));
  if (out->size + length > 0x7FFFFFFF) png_error(png, "image too large");
  if (out->size + length > out->capacity) {
    uint64_t grown = (out->size + length) * 2;
    out->data = static_cast<uint8_t*>(KV_REALLOC(out->data, grown));
    out->capacity = grown;
  }
  std::memcpy(out->data + out->size, data, length);
  out->size += length;
}

void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnWarning(png_structp, png_const_charp) {}

// The libpng stages; each returns false (with its message) when libpng failed in it.
bool WriteStages(png_structp png, png_infop info, EncodedBytes* out, png_bytep* rows,
                 int width, int height) {
  if (setjmp(png_jmpbuf(png))) return Say("[write_png_file] Error during init_io\n"), false;
  png_set_write_fn(png, out, WriteToMemory, nullptr);
  if (setjmp(png_jmpbuf(png))) return Say("[write_png_file] Error during writing header\n"), false;
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGBA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  if (setjmp(png_jmpbuf(png))) return Say("[write_png_file] Error during writing bytes"), false;
  png_write_image(png, rows);
  if (setjmp(png_jmpbuf(png))) return Say("[write_png_file] Error during end of write"), false;
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

uint8_t* PNG_Encode(const uint8_t* pixels, int width, int height, int32_t* size) {
  *size = 0;
  if (!pixels || width <= 0 || height <= 0) return nullptr;
  EncodedBytes out;
  bool encoded = false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png) {
    Say("[write_png_file] png_create_write_struct failed\n");
  } else if (!info) {
    Say("[write_png_file] png_create_info_struct failed\n");
  } else {
    auto* rows = static_cast<png_bytep*>(KV_ALLOC(sizeof(png_bytep) * size_t(height)));
    for (int r = 0; r < height; ++r)
      rows[r] = const_cast<png_bytep>(pixels + size_t(r) * size_t(width) * 4);
    encoded = WriteStages(png, info, &out, rows, width, height);
    KV_FREE(rows);
  }
  png_destroy_write_struct(&png, info ? &info : nullptr);
  if (!encoded) {
    KV_FREE(out.data);
    return nullptr;
  }
  *size = int32_t(out.size);
  return out.data;
}

int write_png_file(const char* name, const uint8_t* pixels, int width, int height) {
  if (!pixels || width <= 0 || height <= 0) return 0;
  char path[kPathCapacity];
  if (LoadSave_ResolveWritePath(path, kPathCapacity, name) != 0 || !path[0]) return 0;
  int32_t size = 0;
  uint8_t* bytes = PNG_Encode(pixels, width, height, &size);
  if (!bytes) return 0;  // any earlier file of that name stays as it was
  File_CreateDirectoriesFor(path);
  BufferedFile* file = BufferedFile::Open(path, "wb");
  bool written = file != nullptr && file->WriteBytes(bytes, 1, size) == size;
  KV_FREE(bytes);
  if (!file) return 0;
  if (!written) {
    BufferedFile::Discard(file);
    return 0;
  }
  return BufferedFile::Close(file) ? 1 : 0;
}
