// The tile data word of a tilemap cell: the tile index in bits 0-18, mirror (bit 28), flip
// (bit 29) and rotate (bit 30); bits 19-27 and 31 are kept as written. Cells are stored exactly
// as written; the effective word (cell AND tilemap mask AND global mask) is what is drawn and
// what the index test of a write sees.
#pragma once
#include <cstdint>

constexpr uint32_t TILE_INDEX_MASK = 0x7FFFF;
constexpr uint32_t TILE_MIRROR = 0x10000000;
constexpr uint32_t TILE_FLIP = 0x20000000;
constexpr uint32_t TILE_ROTATE = 0x40000000;

// The most cells a tilemap may hold (256 MB of words); larger sizes are refused.
constexpr int64_t TILEMAP_MAX_CELLS = int64_t(1) << 26;

inline uint32_t Tile_Index(uint32_t word) { return word & TILE_INDEX_MASK; }
