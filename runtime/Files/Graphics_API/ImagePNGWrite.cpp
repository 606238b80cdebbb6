// PNG writing through libpng into a buffered file, which writes the whole file when it closes.
// Every libpng stage has its own long-jump target so the failure message names the stage; the
// libpng structures are released on every path; a file whose write failed is discarded.
#include "runtime/Files/Graphics_API/ImagePNGWrite.h"

#include <png.h>

#include <csetjmp>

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

void WriteToFile(png_structp png, png_bytep data, png_size_t length) {
  auto* file = static_cast<BufferedFile*>(png_get_io_ptr(png));
  if (length > 0x7FFFFFFF || file->WriteBytes(data, 1, int32_t(length)) != int32_t(length))
    png_error(png, "write failed");
}

void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnWarning(png_structp, png_const_charp) {}

// The libpng stages; each returns false (with its message) when libpng failed in it.
bool WriteStages(png_structp png, png_infop info, BufferedFile* file, png_bytep* rows,
                 int width, int height) {
  if (setjmp(png_jmpbuf(png))) return Say("[write_png_file] Error during init_io\n"), false;
  png_set_write_fn(png, file, WriteToFile, nullptr);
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

int write_png_file(const char* name, const uint8_t* pixels, int width, int height) {
  if (!pixels || width <= 0 || height <= 0) return 0;
  char path[kPathCapacity];
  if (LoadSave_ResolveWritePath(path, kPathCapacity, name) != 0 || !path[0]) return 0;
  File_CreateDirectoriesFor(path);
  BufferedFile* file = BufferedFile::Open(path, "wb");
  if (!file) return 0;
  int result = 0;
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
    result = WriteStages(png, info, file, rows, width, height) ? 1 : 0;
    KV_FREE(rows);
  }
  png_destroy_write_struct(&png, info ? &info : nullptr);
  // A failed write leaves any earlier file of that name as it was.
  if (!result) {
    BufferedFile::Discard(file);
    return 0;
  }
  return BufferedFile::Close(file) ? 1 : 0;
}
