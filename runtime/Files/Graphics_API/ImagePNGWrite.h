// Writing RGBA pixels as a PNG file into the save area.
#pragma once
#include <cstdint>

// Writes width x height RGBA pixels (stride width x 4) to `name`, resolved by the save-area write
// rules; 1 on success, 0 on failure (the debug console says why).
int write_png_file(const char* name, const uint8_t* pixels, int width, int height);
// The PNG file's bytes for width x height RGBA pixels (a memory-manager block, its size through
// `size`); null on failure.
uint8_t* PNG_Encode(const uint8_t* pixels, int width, int height, int32_t* size);
