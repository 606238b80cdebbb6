/*
 * Reads and edits script arrays, and on top of that looks up glyphs and font records. Reads are
 * forgiving: a value that is no array has length 0 and undefined elements, so callers test the
 * result instead of the input. A font record counts as array-form when its glyphs_array is
 * defined; otherwise its glyphs_map is consulted. The registry functions ask whether a name exists
 * first and report through __typeset_error.
 */
#include "game/text/TypesetGlyphs.h"

#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(__typeset_font_data);
KV_VARIABLE(glyphs_array);
KV_VARIABLE(glyphs_map);
KV_VARIABLE(glyph_min);
KV_VARIABLE(glyph_max);
KV_FUNCTION(array_create);
KV_FUNCTION(ds_map_find_value);
KV_FUNCTION(ds_map_find_first);
KV_FUNCTION(ds_map_find_next);
KV_FUNCTION(ds_map_size);
KV_FUNCTION(ds_map_exists);

KV_DECLARE_SCRIPT(__typeset_error);

namespace typeset {

bool IsArray(const ksl::Value& value) { return value.Kind() == KIND_ARRAY && value.Raw()->arr != nullptr; }

int32_t Length(const ksl::Value& value) { return IsArray(value) ? value.Raw()->arr->Length() : 0; }

ksl::Value Element(const ksl::Value& array, int32_t i) {
  if (i < 0 || i >= Length(array)) return ksl::Value();
  return ksl::Value(array.Raw()->arr->ElementAt(i));
}

// The const reference does not protect the array: the write goes through to it. Callers append by
// passing the current length as i.
void SetElement(const ksl::Value& array, int32_t i, const ksl::Value& value) {
  if (!IsArray(array)) return;
  Array_SetValue(const_cast<RValue*>(array.Raw()), value.Raw(), nullptr, i);
}

void PopLast(const ksl::Value& array) {
  if (Length(array) > 0) array.Raw()->arr->Resize(Length(array) - 1);
}

ksl::Value NewArray(ksl::Context& ksl, int32_t n, const ksl::Value& fill) {
  return ksl.Call(f_array_create, n, fill);
}

// Both bounds are inclusive, and no substitute glyph is tried here. With glyph_min 32, code 65
// reads element 33.
ksl::Value FindGlyph(ksl::Context& ksl, const ksl::Value& record, double code) {
  ksl::Scope font(record.Object());
  ksl::Value glyphs = font[v_glyphs_array];
  if (!glyphs.IsUndefined()) {
    if (code < font[v_glyph_min].Get().Real() || code > font[v_glyph_max].Get().Real()) return ksl::Value();
    return Element(glyphs, int32_t(code - font[v_glyph_min].Get().Real()));
  }
  return ksl.Call(f_ds_map_find_value, font[v_glyphs_map].Get(), code);
}

// Tests the array's real length and ignores glyph_max: glyph_min 32 with 96 elements accepts codes
// 32 to 127.
bool GlyphIndexInside(ksl::Context&, const ksl::Value& record, double code) {
  ksl::Scope font(record.Object());
  ksl::Value glyphs = font[v_glyphs_array];
  if (glyphs.IsUndefined()) return true;
  const double index = code - font[v_glyph_min].Get().Real();
  return index >= 0 && index < Length(glyphs);
}

std::vector<ksl::Value> AllGlyphs(ksl::Context& ksl, const ksl::Value& record) {
  std::vector<ksl::Value> out;
  ksl::Scope font(record.Object());
  ksl::Value glyphs = font[v_glyphs_array];
  if (!glyphs.IsUndefined()) {
    for (int32_t i = 0; i < Length(glyphs); ++i) {
      ksl::Value glyph = Element(glyphs, i);
      if (IsArray(glyph)) out.push_back(glyph);
    }
    return out;
  }
  ksl::Value map = font[v_glyphs_map];
  if (map.IsUndefined()) return out;  // a record whose loader has not filled it yet
  ksl::Value key = ksl.Call(f_ds_map_find_first, map);
  const int32_t size = ksl.Call(f_ds_map_size, map).Int();
  // Counting up to the size ends the walk, so the key fetched after the last entry is never looked
  // up.
  for (int32_t i = 0; i < size; ++i) {
    ksl::Value glyph = ksl.Call(f_ds_map_find_value, map, key);
    if (IsArray(glyph)) out.push_back(glyph);
    key = ksl.Call(f_ds_map_find_next, map, key);
  }
  return out;
}

ksl::Value RegisteredFont(ksl::Context& ksl, const ksl::Value& name) {
  const ksl::Value fonts = ksl.global[v___typeset_font_data];
  if (!ksl.Call(f_ds_map_exists, fonts, name).Truth()) {
    ksl.Call(ksl_Script___typeset_error, "Font \"", name, "\" not found");
    // Reached when the error script returns; callers then have to handle undefined.
    return ksl::Value();
  }
  return ksl.Call(f_ds_map_find_value, fonts, name);
}

// A name not yet registered returns false without any message.
bool AlreadyDefined(ksl::Context& ksl, const ksl::Value& name) {
  if (!ksl.Call(f_ds_map_exists, ksl.global[v___typeset_font_data].Get(), name).Truth()) return false;
  ksl.Call(ksl_Script___typeset_error, "Font \"", name,
           "\" has already been defined\n\n(Set TYPESET_WARNING_REDEFINITION to <false> to turn off this error)");
  return true;
}

}  // namespace typeset
