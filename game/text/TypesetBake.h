// What the font bake's steps share: the room left around every glyph, the placement of the
// packed glyphs in the baked texture, and the render of that texture through an effect shader.
#pragma once
#include <cstdint>
#include <vector>

#include "runtime/Files/Code/KSL.h"

namespace typeset {

// Empty pixels after each glyph's padded box (right and below), and the padding on each side of
// its image that the effect draws into.
struct BakePadding {
  double border, left, top, right, bottom;
};

// One packed glyph: its box in the baked texture, the border gap after it included (right and
// bottom inclusive), and the glyph's index in the source list.
struct BakePlacement {
  double left, top, right, bottom;
  int32_t glyph;
};

// The baked texture and the u and v range of its image on its page.
struct BakedTexture {
  ksl::Value texture;
  double uLeft, vTop, uRight, vBottom;
};

// Packs every glyph but the space into a size x size texture, widest first, then tallest, each
// just right of or just below one placed before. False when a glyph finds no room.
bool PackGlyphs(ksl::Context& ksl, const std::vector<ksl::Value>& glyphs, const BakePadding& padding, double size,
                std::vector<BakePlacement>* placements);

// Draws the placed glyphs with their source images into one surface and that surface through
// `shader` into a second, and turns the second into a new sprite (which stays alive as the baked
// font's texture).
BakedTexture RenderBake(ksl::Context& ksl, const std::vector<ksl::Value>& glyphs,
                        const std::vector<BakePlacement>& placements, const BakePadding& padding,
                        const ksl::Value& shader, const ksl::Value& smooth, double size);

}  // namespace typeset
