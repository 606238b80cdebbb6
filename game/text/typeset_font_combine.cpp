// typeset_font_combine(new, source, ...): a "runtime" font whose glyph table is the union of the
// sources' tables. Each source is centred vertically within the combined height; the source
// listed first wins a code point several have. Distance-field fonts combine only with each other
// and only at one distance range; the result is then "runtime msdf". Glyphs are copies, so later
// edits of a source do not reach the combined font.
#include <cstdint>
#include <vector>

#include "game/text/TypesetGlyphs.h"

KV_GLOBAL(__typeset_font_data);
KV_VARIABLE(type);
KV_VARIABLE(msdf_range);
KV_VARIABLE(glyphs_map);
KV_FUNCTION(ds_map_exists);
KV_FUNCTION(ds_map_find_value);
KV_FUNCTION(ds_map_create);
KV_FUNCTION(ds_map_set);
KV_FUNCTION(is_string);

KV_DECLARE_SCRIPT(__typeset_error);
KV_DECLARE_SCRIPT(__typeset_class_font);

namespace {

const char* const kNotAName = "Fonts should be specified using their name as a string.\n(Input was an invalid datatype)";

bool IsMsdf(const ksl::Value& type) { return type == ksl::Value("msdf") || type == ksl::Value("runtime msdf"); }

struct Extent {
  double top = 0, bottom = 0;
};

Extent GlyphExtent(const std::vector<ksl::Value>& glyphs) {
  Extent e;
  for (const ksl::Value& g : glyphs) {
    const double y = typeset::Element(g, typeset::kGlyphYOffset).Real();
    const double bottom = y + typeset::Element(g, typeset::kGlyphHeight).Real();
    if (y < e.top) e.top = y;
    if (bottom > e.bottom) e.bottom = bottom;
  }
  return e;
}

}  // namespace

KV_SCRIPT(typeset_font_combine) {
  const ksl::Value name = args[0];
  const ksl::Value fonts = ksl.global[v___typeset_font_data];
  if (!ksl.Call(f_is_string, name).Truth()) {
    ksl.Call(ksl_Script___typeset_error, kNotAName);
    return ksl::Value();
  }
  if (ksl.Call(f_ds_map_exists, fonts, name).Truth()) {
    ksl.Call(ksl_Script___typeset_error, "New font name \"", name, "\" already exists as a font");
    return ksl::Value();
  }
  const ksl::Value map = ksl.Call(f_ds_map_create);
  const ksl::Value record = ksl.Call(ksl_Script___typeset_class_font, name, "runtime");
  ksl::Scope font(record.Object());
  font[v_glyphs_map] = map;

  std::vector<ksl::Value> sources;
  bool anyMsdf = false, allMsdf = true, rangeMismatch = false;
  ksl::Value range;
  for (int32_t i = 1; i < args.Count(); ++i) {
    if (!ksl.Call(f_is_string, args[i]).Truth()) {
      ksl.Call(ksl_Script___typeset_error, kNotAName);
      return ksl::Value();
    }
    if (!ksl.Call(f_ds_map_exists, fonts, args[i]).Truth()) {
      ksl.Call(ksl_Script___typeset_error, "Font \"", args[i],
               "\" doesn't exist. Ensure input fonts exist before combining them together");
      return ksl::Value();
    }
    const ksl::Value source = ksl.Call(f_ds_map_find_value, fonts, args[i]);
    ksl::Scope s(source.Object());
    if (IsMsdf(s[v_type])) {
      anyMsdf = true;
      if (!range.IsUndefined() && range != s[v_msdf_range].Get()) rangeMismatch = true;
      range = s[v_msdf_range];
    } else {
      allMsdf = false;
    }
    sources.push_back(source);
  }
  if (anyMsdf) {
    if (!allMsdf) {
      ksl.Call(ksl_Script___typeset_error, "Cannot combine MSDF fonts with other types of fonts");
      return ksl::Value();
    }
    if (rangeMismatch) {
      ksl.Call(ksl_Script___typeset_error, "Combined MSDF fonts must have the same pxrange");
      return ksl::Value();
    }
    font[v_type] = "runtime msdf";
    font[v_msdf_range] = range;
  }

  std::vector<std::vector<ksl::Value>> glyphs;
  std::vector<Extent> extents;
  Extent combined;
  for (const ksl::Value& source : sources) {
    glyphs.push_back(typeset::AllGlyphs(ksl, source));
    extents.push_back(GlyphExtent(glyphs.back()));
    if (extents.back().top < combined.top) combined.top = extents.back().top;
    if (extents.back().bottom > combined.bottom) combined.bottom = extents.back().bottom;
  }
  // Last source first, so that an earlier source overwrites a code point a later one stored.
  for (size_t i = sources.size(); i-- > 0;) {
    const Extent& e = extents[i];
    const double spare = (combined.bottom - combined.top) - (e.bottom - e.top);
    const double shift = (combined.top - e.top) + double(int64_t(spare) / 2);
    for (const ksl::Value& g : glyphs[i]) {
      ksl::Value copy = typeset::NewArray(ksl, typeset::kGlyphSlotCount, ksl::Value());
      for (int32_t k = 0; k < typeset::kGlyphSlotCount; ++k) typeset::SetElement(copy, k, typeset::Element(g, k));
      typeset::SetElement(copy, typeset::kGlyphYOffset, typeset::Element(g, typeset::kGlyphYOffset).Real() + shift);
      ksl.Call(f_ds_map_set, map, typeset::Element(g, typeset::kGlyphCode), copy);
    }
  }
  return ksl::Value();
}
