// Placeholder sprite pictures: every frame of a sprite slot drawn at the slot's size, side by side
// in one strip, as a shape whose colour and form say what kind of asset it is (taken from the
// name: spr_<kind>_...), with the frame number in its middle. Where the slot's collision mask is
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
