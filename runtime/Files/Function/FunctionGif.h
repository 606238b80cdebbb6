// GIF recording from surfaces: gif_open, gif_add_surface, gif_save, gif_save_buffer
// (FunctionGif.cpp). Frames are kept in a giflib encoder until the save writes them into a
// growable buffer.
#pragma once
#include <cstdint>

// Registers the four names (data files of format version 2 and later).
void Gif_RegisterBuiltins();
// The fixed 3-3-2 palette index of a colour.
int32_t Gif_FixedPaletteIndex(int32_t red, int32_t green, int32_t blue);
