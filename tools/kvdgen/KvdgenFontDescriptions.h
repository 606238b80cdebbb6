// The description files of the default data's fonts: for every named font slot of fonts.json,
// <out>/kv/<name>.kv, a JSON object {"glyphs": {"<code>": {"character", "x", "y", "w", "h",
// "offset", "shift"}, ...}} holding the glyph boxes the builder packs for that font (the same
// file rendered the same way), so the text engine's glyphs match the font's page.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kvdgen {

struct FontSlot {
  std::string name;
  std::string file;  // the font file's path
  float size = 12.0f;
  bool bold = false;
  std::vector<std::pair<int32_t, int32_t>> glyphFrom;  // characters drawn with another's glyph
};

// False, with the reason, when the file cannot be written. A font file that renders no glyph
// (not a font) gets no description.
bool WriteFontDescription(const FontSlot& font, const std::string& outFolder, std::string* error);

}  // namespace kvdgen
