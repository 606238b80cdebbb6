// PNG writing for the placeholder pictures (libpng, fast compression: they are rebuilt often).
#include <png.h>

#include <csetjmp>
#include <cstdio>

#include "tools/kvdgen/KvdgenImage.h"

namespace kvdgen {
namespace {

bool WriteRows(png_structp png, png_infop info, FILE* file, const Image& image) {
  // libpng reports an error in the calls below by jumping back here, which skips destructors, so
  // keep objects that need one out of this function.
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, file);
  png_set_compression_level(png, 1);
  png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), 8, PNG_COLOR_TYPE_RGBA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int32_t y = 0; y < image.height; ++y) {
    // Rows are packed RGBA without padding: at width 10, row 2 starts at byte 80.
    png_write_row(png, image.rgba.data() + size_t(y) * size_t(image.width) * 4);
  }
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

// The picture is written beside its target and renamed over it only once encoding and closing
// succeed, so a failure there leaves an earlier picture intact.
bool WritePng(const std::string& path, const Image& image, std::string* error) {
  std::string temporary = path + ".tmp";
  FILE* file = std::fopen(temporary.c_str(), "wb");
  if (file == nullptr) {
    *error = path + ": cannot write";
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = info != nullptr && WriteRows(png, info, file, image);
  png_destroy_write_struct(&png, info ? &info : nullptr);
  // fclose stands first so that it runs even after a failed encoding; it also reports buffered
  // bytes that could not be written.
  ok = std::fclose(file) == 0 && ok;
  if (ok) ok = std::rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) {
    std::remove(temporary.c_str());
    *error = path + ": the PNG could not be written";
  }
  return ok;
}

}  // namespace kvdgen
