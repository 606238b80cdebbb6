// The colour helpers of the primitive drawing built-ins: script colours are 0xBBGGRR in the low
// 24 bits; a vertex colour carries the alpha in the top byte. The per-channel blend of two
// colours, Colour_Merge, is the colour conversions' own (Graphics_API/Colour.h).
#pragma once
#include <cstdint>

#include "runtime/Files/Graphics_API/Colour.h"

// Alpha clamped to 0..1, times 255, truncated toward zero (NaN gives 0).
int32_t Colour_AlphaToByte(float alpha);
// The colour's low 24 bits under the alpha byte (only its low 8 bits survive the shift).
uint32_t Colour_WithAlpha(uint32_t colour, int32_t alphaByte);
