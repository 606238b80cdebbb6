// The "FONT" chunk and its part of the manifest. Each font's glyphs go on a page of their own
// (appended to TXTR) with one TPAG record covering it; TrueType fonts are rendered here with
// FreeType, as the authoring tool would, sheet fonts bring their picture and rectangles.
#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tools/kvdpack/KvdData.h"
#include "tools/kvdpack/KvdWriter.h"

struct json_object;

namespace kvd {

// Renders one TrueType font's glyphs onto its sheet and fills its glyph records, as the packing
// does (the placeholder generator writes the same records into the fonts' description files).
void RenderFont(Font* font);

// The path of a bare font file name under the system font folder (/usr/share/fonts, any depth);
// empty when no such file is there.
std::string FindSystemFont(const std::string& name);

// Renders the TrueType fonts (their glyphs filled in) and puts every font's page on `pages` with
// a TPAG record on `rects`; answers, per font slot, its record's index (-1: none).
std::vector<int32_t> PackFontPages(std::vector<std::optional<Font>>* fonts, std::vector<Texture>* pages,
                                   std::vector<PageRect>* rects);

// The records in the layout the format version selects (17 and up: float size and ascender
// fields).
void WriteFonts(FileWriter& f, const std::vector<std::optional<Font>>& fonts, const std::vector<int32_t>& fontRects,
                int pageChunk, uint32_t rectCount, uint32_t formatVersion);

// A font record's "glyphFrom": [[code, from], ...], each character drawn with the face's glyph of
// another (a digit zero with the plain O of a face whose zero is barred); false when malformed.
// No key leaves `out` empty.
bool ParseGlyphFrom(json_object* record, std::vector<std::pair<int32_t, int32_t>>* out);

// The manifest's "fonts" array:
//   [{"name": "fnt", "file": "DejaVuSans.ttf", "size": 12, "bold": false, "italic": false,
//     "first": 32, "last": 127, "sdf": false, "glyphFrom": [[48, 79]]}
//    | {"name": "fnt", "sheet": "x.png", "size": 12,
//       "glyphs": [[code, x, y, w, h, shift, offset], ...]}, null]
// A record named null is an empty slot. A font file is looked for beside the manifest, then in
// the system font folder.
bool ParseManifestFonts(json_object* value, const std::string& folder,
                        std::optional<std::vector<std::optional<Font>>>* out, std::string* error);

}  // namespace kvd
