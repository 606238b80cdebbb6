// What the text engine's font code shares: the twelve slots of a glyph array, in-place access to
// script arrays (a glyph is edited where it lies, so every holder sees the edit), and the walks
// over a font record's glyph table in either of its forms.
#pragma once
#include <cstdint>
#include <vector>

#include "runtime/Files/Code/KSL.h"

namespace typeset {

enum GlyphSlot : int32_t {
  kGlyphString,
  kGlyphCode,
  kGlyphWidth,
  kGlyphHeight,
  kGlyphXOffset,
  kGlyphYOffset,
  kGlyphAdvance,
  kGlyphTexture,
  kGlyphU0,
  kGlyphV0,
  kGlyphU1,
  kGlyphV1,
  kGlyphSlotCount,
};

bool IsArray(const ksl::Value& value);
int32_t Length(const ksl::Value& value);
// Element i, undefined outside the array or for a value that is no array.
ksl::Value Element(const ksl::Value& array, int32_t i);
// Stores into the array itself (no copy on write).
void SetElement(const ksl::Value& array, int32_t i, const ksl::Value& value);
// Drops the last element of the array itself.
void PopLast(const ksl::Value& array);
// A new array of n copies of `fill`.
ksl::Value NewArray(ksl::Context& ksl, int32_t n, const ksl::Value& fill);

// The glyph of `code` by the lookup rule: array form within glyph_min..glyph_max, else the map's
// value; undefined when the font has none. `record` is a font record.
ksl::Value FindGlyph(ksl::Context& ksl, const ksl::Value& record, double code);
// Whether the array index code - glyph_min of an array-form font lies inside the array (a
// map-form font answers true: its lookup has no index).
bool GlyphIndexInside(ksl::Context& ksl, const ksl::Value& record, double code);
// Every glyph of the table: array form in index order (holes skipped), map form in the map's
// walking order; none while the record has no table yet.
std::vector<ksl::Value> AllGlyphs(ksl::Context& ksl, const ksl::Value& record);

// The registered record of the font name; undefined after "Font \"<name>\" not found" when the
// registry has none.
ksl::Value RegisteredFont(ksl::Context& ksl, const ksl::Value& name);
// True after the redefinition error when the registry holds the name already (loaders check it
// before they construct).
bool AlreadyDefined(ksl::Context& ksl, const ksl::Value& name);

}  // namespace typeset
