// YUY2 (Y0 U Y1 V per pair of pixels) to 32-bit colour pixels, in integers.
#pragma once
#include <cstdint>

// Converts `source` (length bytes, rows `stride` bytes apart) of width x height pixels into
// `pixels` (width per row, no padding), width/2 pairs per row: with an odd width the last column
// is left as it was. Stops where a pair would run past the source or past `pixelCapacity`.
void Video_ConvertYuy2(const uint8_t* source, int64_t length, uint32_t stride, uint32_t width,
                       uint32_t height, uint32_t* pixels, int64_t pixelCapacity);
