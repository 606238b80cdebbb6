// Encoders for the image tests: small PNG, JPEG and GIF files made in memory with the codec
// libraries themselves, so the decoders are checked against real files.
#pragma once
#include <cstdint>
#include <vector>

namespace imagetest {

using Bytes = std::vector<uint8_t>;

// colourType: a PNG_COLOR_TYPE_*; `samples` holds width x height pixels of the matching channel
// count (bitDepth 8 or 16; 16-bit samples are big-endian pairs). `trns`: optional palette alpha.
Bytes EncodePng(int width, int height, int colourType, int bitDepth, const Bytes& samples,
                const Bytes& palette = {}, const Bytes& trns = {});
// components 1 (grey) or 3 (RGB); quality 100.
Bytes EncodeJpeg(int width, int height, int components, const Bytes& samples);
// A GIF of one image with a global palette (RGB triples); `gcb` adds a graphics-control block
// with the given flags byte and transparent index.
struct GifImage {
  int screenWidth, screenHeight;
  int left, top, width, height;
  Bytes palette;
  Bytes indices;
  bool gcb;
  uint8_t gcbFlags;
  uint8_t transparentIndex;
};
Bytes EncodeGif(const GifImage& image);

}  // namespace imagetest
