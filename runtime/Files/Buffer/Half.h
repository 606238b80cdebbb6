// Half-precision floats (IEEE 754 binary16) as buffers store them.
#pragma once
#include <cstdint>

// Round to nearest with ties away from zero in the normal range; subnormals truncate; 65520 and
// above become infinity; NaN becomes 0x7E00. The sign is always kept.
uint16_t Half_FromFloat(float number);
// Exact for every bit pattern.
float Half_ToFloat(uint16_t bits);
