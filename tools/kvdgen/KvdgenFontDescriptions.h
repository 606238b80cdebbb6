// The description files of the default data's fonts: for every named font slot of fonts.json,
// <out>/kv/<name>.kv, a JSON object {"glyphs": {"<code>": {"character", "x", "y", "w", "h",
// "offset", "shift"}, ...}} holding the very glyph boxes the builder packs for that font (the
// font rendered the same way), so the text engine's glyphs match the font's page.
#pragma once
#include <string>

namespace kvdgen {

bool WriteFontDescriptions(const std::string& dataFolder, const std::string& outFolder, std::string* error);

}  // namespace kvdgen
