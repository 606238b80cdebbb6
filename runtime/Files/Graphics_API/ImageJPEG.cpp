// JPEG decoding. libjpeg's standard error manager would end the process on a damaged stream;
// here its error exit jumps back to the decoder, and a warning (truncated or corrupt data) fails
// the decode too, so a damaged image is always refused with a message.
#include "runtime/Files/Graphics_API/ImageJPEG.h"

#include <cstddef>
#include <cstdio>
// clang-format off
#include <jpeglib.h>
// clang-format on

#include <csetjmp>

#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

constexpr JDIMENSION kMaxSide = 16384;

struct ErrorManager {
  jpeg_error_mgr standard;
  std::jmp_buf jump;
};

void Complain(j_common_ptr info) {
  char text[JMSG_LENGTH_MAX];
  info->err->format_message(info, text);
  if (g_DebugConsole) g_DebugConsole->Output("JPEG_DecodeImage :: %s\n", text);
}

[[noreturn]] void OnError(j_common_ptr info) {
  Complain(info);
  std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

void OnMessage(j_common_ptr info, int level) {
  if (level < 0) OnError(info);  // a warning means damaged data
}

// The blocks of one decode; kept outside the frame that calls setjmp so a jump loses nothing.
struct DecodeBlocks {
  uint8_t* pixels = nullptr;
  uint8_t* row = nullptr;
};

// The steps that may jump out.
bool Decode(jpeg_decompress_struct* jpeg, const uint8_t* data, uint32_t length,
            DecodeBlocks* blocks) {
  jpeg_mem_src(jpeg, data, length);
  if (jpeg_read_header(jpeg, TRUE) != JPEG_HEADER_OK) return false;
  jpeg_start_decompress(jpeg);
  const JDIMENSION w = jpeg->output_width, h = jpeg->output_height;
  const int components = jpeg->output_components;
  if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide ||
      (components != 1 && components != 3 && components != 4)) {
    if (g_DebugConsole) g_DebugConsole->Output("JPEG_DecodeImage :: unsupported image\n");
    return false;
  }
  blocks->pixels = static_cast<uint8_t*>(KV_ALLOC(size_t(w) * h * 4));
  blocks->row = static_cast<uint8_t*>(KV_ALLOC(size_t(w) * size_t(components)));
  while (jpeg->output_scanline < h) {
    uint8_t* out = blocks->pixels + size_t(jpeg->output_scanline) * w * 4;
    JSAMPROW rows[1] = {blocks->row};
    if (jpeg_read_scanlines(jpeg, rows, 1) != 1) return false;
    const uint8_t* in = blocks->row;
    for (JDIMENSION x = 0; x < w; ++x, out += 4, in += components) {
      if (components == 1) {
        out[0] = out[1] = out[2] = in[0];
        out[3] = 0xFF;
      } else if (components == 3) {
        out[0] = in[0], out[1] = in[1], out[2] = in[2], out[3] = 0xFF;
      } else {
        out[0] = in[0], out[1] = in[1], out[2] = in[2], out[3] = in[3];
      }
    }
  }
  jpeg_finish_decompress(jpeg);
  return true;
}

}  // namespace

uint8_t* JPEG_DecodeImage(const uint8_t* data, uint32_t length, int* width, int* height) {
  *width = *height = -1;
  if (!data || length == 0) return nullptr;
  jpeg_decompress_struct jpeg;
  ErrorManager errors;
  jpeg.err = jpeg_std_error(&errors.standard);
  errors.standard.error_exit = OnError;
  errors.standard.emit_message = OnMessage;
  DecodeBlocks blocks;
  bool ok = false;
  int w = -1, h = -1;
  jpeg_create_decompress(&jpeg);
  if (setjmp(errors.jump) == 0) {
    ok = Decode(&jpeg, data, length, &blocks);
    w = int(jpeg.output_width);
    h = int(jpeg.output_height);
  }
  jpeg_destroy_decompress(&jpeg);
  KV_FREE(blocks.row);
  if (!ok) {
    KV_FREE(blocks.pixels);
    return nullptr;
  }
  *width = w;
  *height = h;
  return blocks.pixels;
}
