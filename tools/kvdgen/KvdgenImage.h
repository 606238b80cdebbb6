// Placeholder sprite pictures: every frame of a sprite slot drawn at the slot's size, side by side
// in one strip, as what the sprite is: its family (KvdgenFamilies.h) decides the picture (dice
// with their pips, figures with their names and poses, hearts, sockets, bevelled buttons, items,
// tiles, houses, backdrops). A sprite of no family is a shape whose colour and form follow its
// kind word (spr_<kind>_...), with the frame number in its middle; where its collision mask is
// taken from the pixels ("precise"), everything outside the shape is transparent. A "white" slot
// is plain opaque white, for sprites that the game stretches and tints into rectangles.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kvdgen {

struct SpriteSlot {
  int32_t index = 0;
  std::string name;  // empty: a slot known by its index only
  int32_t width = 16, height = 16, frames = 1;
  bool pixelMask = false;
  bool white = false;  // every pixel opaque white, no number: a sprite that draws tinted blocks
  std::string picture;  // the family of a slot known by its index only ("heart"); empty: by name
  std::string label;    // a word the picture shows (a house's name, a backdrop's zone)
  std::string labelAt;  // where a house shows its name: "" over its door, "gable" small under its roof's peak
  std::vector<std::string> frameLabels;  // per frame, a name it shows (an item sheet's items)
  std::string rarities;                  // per frame, a digit 0-3: the item's rarity
  std::vector<int32_t> nineSlice;        // left, top, right, bottom borders; empty: none
};

struct Image {
  int32_t width = 0, height = 0;
  std::vector<uint8_t> rgba;  // rows top to bottom, 4 bytes a pixel
};

// The kind word of a sprite name: "spr_die_face" -> "die"; an empty name -> "slot".
std::string SpriteKind(const std::string& name);

// The strip of frames: (width * frames) x height.
Image DrawSpriteStrip(const SpriteSlot& slot);

// Writes an RGBA PNG; false with the reason in `error`.
bool WritePng(const std::string& path, const Image& image, std::string* error);

}  // namespace kvdgen
