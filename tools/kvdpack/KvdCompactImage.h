// Encoders of the engine's compact page image ("fioq") and its bzip2-compressed form ("2zoq"),
// for texture pages the builder writes in those formats.
#pragma once
#include <cstdint>
#include <vector>

namespace kvd {

// RGBA pixels (width x height, rows top first) as a "fioq" blob; empty when a side is outside
// 1..65535.
std::vector<uint8_t> EncodeCompactImage(const uint8_t* rgba, int width, int height);
// The "fioq" blob of the pixels, bzip2-compressed behind a "2zoq" header; empty on failure.
std::vector<uint8_t> EncodeCompressedCompactImage(const uint8_t* rgba, int width, int height);

}  // namespace kvd
