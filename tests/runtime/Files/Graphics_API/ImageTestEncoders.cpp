/*
 * Builds small PNG, JPEG and GIF files in memory with the image libraries, as input for the
 * decoder tests. Each encoder opens a library stream, writes the header and any palette before the
 * rows, closes the stream and returns the bytes. The PNG and GIF libraries write through callbacks
 * that append to the result vector, while the JPEG library fills a buffer of its own that is
 * copied at the end. PNG and GIF failures are thrown as std::runtime_error.
 */
#include "ImageTestEncoders.h"

#include <gif_lib.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <stdexcept>

#include <jpeglib.h>

namespace imagetest {

namespace {

void AppendPng(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// giflib takes any count other than the requested length as a failed write.
int AppendGif(GifFileType* gif, const GifByteType* data, int length) {
  auto* out = static_cast<Bytes*>(gif->UserData);
  out->insert(out->end(), data, data + length);
  return length;
}

}  // namespace

Bytes EncodePng(int width, int height, int colourType, int bitDepth, const Bytes& samples,
                const Bytes& palette, const Bytes& trns) {
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports errors by jumping back here, so this must stand before the first call that can
  // fail while writing.
  if (setjmp(png_jmpbuf(png))) throw std::runtime_error("png encode failed");
  png_set_write_fn(png, &out, AppendPng, nullptr);
  png_set_IHDR(png, info, width, height, bitDepth, colourType, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // Palette and transparency have to be set before png_write_info, which writes their chunks.
  if (!palette.empty())
    png_set_PLTE(png, info, reinterpret_cast<png_const_colorp>(palette.data()),
                 int(palette.size() / 3));
  if (!trns.empty()) png_set_tRNS(png, info, trns.data(), int(trns.size()), nullptr);
  png_write_info(png, info);
  // The stride comes from the data, so any colour type and depth works without a table. It needs a
  // height above zero and rows without padding.
  const size_t rowBytes = samples.size() / size_t(height);
  for (int r = 0; r < height; ++r) png_write_row(png, samples.data() + rowBytes * size_t(r));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

Bytes EncodeJpeg(int width, int height, int components, const Bytes& samples) {
  jpeg_compress_struct jpeg;
  jpeg_error_mgr errors;
  jpeg.err = jpeg_std_error(&errors);
  jpeg_create_compress(&jpeg);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&jpeg, &buffer, &size);
  jpeg.image_width = JDIMENSION(width);
  jpeg.image_height = JDIMENSION(height);
  jpeg.input_components = components;
  jpeg.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
  // The defaults depend on the input colour space, so that must be set first, and the quality
  // after them.
  jpeg_set_defaults(&jpeg);
  jpeg_set_quality(&jpeg, 100, TRUE);
  jpeg_start_compress(&jpeg, TRUE);
  while (jpeg.next_scanline < jpeg.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(samples.data() +
                                        size_t(jpeg.next_scanline) * size_t(width * components));
    jpeg_write_scanlines(&jpeg, &row, 1);
  }
  jpeg_finish_compress(&jpeg);
  jpeg_destroy_compress(&jpeg);
  // Buffer and size are final only after jpeg_finish_compress. The library allocated the buffer
  // with malloc, and freeing it is left to the caller.
  Bytes out(buffer, buffer + size);
  std::free(buffer);
  return out;
}

Bytes EncodeGif(const GifImage& image) {
  Bytes out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, AppendGif, &error);
  if (!gif) throw std::runtime_error("gif open failed");
  // A GIF colour map has a power of two entries. Five colours, 15 bytes, give 2, 4, then 8, and
  // the rest is padded with black.
  int colours = 2;
  while (colours * 3 < int(image.palette.size())) colours *= 2;
  Bytes palette = image.palette;
  palette.resize(size_t(colours) * 3, 0);
  ColorMapObject* map = GifMakeMapObject(colours, reinterpret_cast<GifColorType*>(palette.data()));
  bool ok = EGifPutScreenDesc(gif, image.screenWidth, image.screenHeight, 8, 0, map) == GIF_OK;
  if (image.gcb) {
    // Flags, two bytes of delay, then the transparent index. The block must precede the image it
    // applies to.
    uint8_t bytes[4] = {image.gcbFlags, 0, 0, image.transparentIndex};
    ok = ok && EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, bytes) == GIF_OK;
  }
  ok = ok && EGifPutImageDesc(gif, image.left, image.top, image.width, image.height, false,
                              nullptr) == GIF_OK;
  // Copied because EGifPutLine takes a pointer to non-const pixels.
  Bytes indices = image.indices;
  for (int r = 0; ok && r < image.height; ++r)
    ok = EGifPutLine(gif, indices.data() + size_t(r) * size_t(image.width), image.width) ==
         GIF_OK;
  GifFreeMapObject(map);
  // The close comes first in the condition, so the stream is released even when an earlier step
  // failed.
  if (EGifCloseFile(gif, &error) != GIF_OK || !ok) throw std::runtime_error("gif write failed");
  return out;
}

}  // namespace imagetest
