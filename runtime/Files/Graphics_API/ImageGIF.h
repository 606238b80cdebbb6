// GIF reading through giflib: the first image of the file as RGBA pixels.
#pragma once
#include <cstdint>

// A memory-manager block of the logical screen's width x height RGBA pixels owned by the
// caller, or null (width and height -1) when giflib cannot read the data.
uint8_t* ReadGIF(const uint8_t* data, uint32_t length, int* width, int* height);
