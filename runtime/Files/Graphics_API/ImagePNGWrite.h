// Writing RGBA pixels as a PNG file into the save area.
#pragma once
#include <cstdint>

// Writes width x height RGBA pixels (stride width x 4) to `name`, resolved by the save-area write
// rules; 1 on success, 0 on failure (the debug console says why).
int write_png_file(const char* name, const uint8_t* pixels, int width, int height);
