// typeset_font_bake_shader(source, new, shader, border, left, top, right, bottom, separation
// delta, smooth[, size]): a "runtime" font whose glyphs are the source's rendered once through an
// effect shader. The source's glyphs are packed, each with its padding and a border gap, into one
// size x size texture, drawn through the shader into a new sprite, and the new record's glyphs
// point into that sprite, their boxes grown by the padding. The space is copied as it is.
// A source without a space, or with nothing but a space, is refused before anything is made:
// the baked font would have no space to lay text out with, or no texture.
#include <vector>

#include "game/text/TypesetBake.h"
#include "game/text/TypesetGlyphs.h"
#include "game/text/TypesetRecords.h"

KV_GLOBAL(__typeset_font_data);
KV_VARIABLE(type);
KV_VARIABLE(path);
KV_VARIABLE(glyphs_array);
KV_VARIABLE(glyphs_map);
KV_VARIABLE(glyph_min);
KV_VARIABLE(glyph_max);
KV_VARIABLE(style_regular);
KV_VARIABLE(style_bold);
KV_VARIABLE(style_italic);
KV_VARIABLE(style_bold_italic);
KV_FUNCTION(is_string);
KV_FUNCTION(is_struct);
KV_FUNCTION(ds_map_find_value);
KV_FUNCTION(ds_map_create);
KV_FUNCTION(ds_map_set);
KV_FUNCTION(string);

KV_DECLARE_SCRIPT(__typeset_error);
KV_DECLARE_SCRIPT(__typeset_class_font);
KV_DECLARE_SCRIPT(__typeset_font_copy_to);

namespace {

constexpr double kDefaultSize = 2048;
constexpr int32_t kSpaceCode = 32;

double Lerp(double a, double b, double t) { return a + (b - a) * t; }

ksl::Value CopyOf(ksl::Context& ksl, const ksl::Value& glyph) {
  ksl::Value copy = typeset::NewArray(ksl, typeset::kGlyphSlotCount, ksl::Value());
  for (int32_t k = 0; k < typeset::kGlyphSlotCount; ++k) typeset::SetElement(copy, k, typeset::Element(glyph, k));
  return copy;
}

// The baked glyph of source glyph g placed at p: the padded box (border gap left out) in the
// baked texture, offsets moved out by the padding, the advance grown by the delta.
ksl::Value BakedGlyph(ksl::Context& ksl, const ksl::Value& g, const typeset::BakePlacement& p,
                      const typeset::BakePadding& pad, const ksl::Value& delta, const typeset::BakedTexture& baked,
                      double size) {
  using namespace typeset;
  const double width = Element(g, kGlyphWidth).Real() + pad.left + pad.right;
  const double height = Element(g, kGlyphHeight).Real() + pad.top + pad.bottom;
  const double l = p.left, t = p.top, r = l + width, b = t + height;
  ksl::Value glyph = NewArray(ksl, kGlyphSlotCount, ksl::Value());
  const ksl::Value slots[kGlyphSlotCount] = {
      Element(g, kGlyphString),
      Element(g, kGlyphCode),
      width,
      height,
      Element(g, kGlyphXOffset).Real() - pad.left,
      Element(g, kGlyphYOffset).Real() - pad.top,
      Element(g, kGlyphAdvance) + delta,
      baked.texture,
      Lerp(baked.uLeft, baked.uRight, l / size),
      Lerp(baked.vTop, baked.vBottom, t / size),
      Lerp(baked.uLeft, baked.uRight, r / size),
      Lerp(baked.vTop, baked.vBottom, b / size)};
  for (int32_t k = 0; k < kGlyphSlotCount; ++k) SetElement(glyph, k, slots[k]);
  return glyph;
}

// "\n\"<new>\" will not be available" after a refusal's first line.
void Refuse(ksl::Context& ksl, const ksl::Value& line, const ksl::Value& name) {
  ksl.Call(ksl_Script___typeset_error, line, "\n\"", name, "\" will not be available");
}

}  // namespace

KV_SCRIPT(typeset_font_bake_shader) {
  const ksl::Value sourceName = args[0], name = args[1], shader = args[2], delta = args[8], smooth = args[9];
  const typeset::BakePadding padding{args[3].Real(), args[4].Real(), args[5].Real(), args[6].Real(), args[7].Real()};
  const double size = args.Count() > 10 && !args[10].IsUndefined() ? args[10].Real() : kDefaultSize;
  if (!ksl.Call(f_is_string, sourceName).Truth() || !ksl.Call(f_is_string, name).Truth()) {
    ksl.Call(ksl_Script___typeset_error,
             "Fonts should be specified using their name as a string.\n(Input was an invalid datatype)");
    return ksl::Value();
  }
  if (sourceName == name) {
    ksl.Call(ksl_Script___typeset_error, "Source font and new font cannot share the same name");
    return ksl::Value();
  }
  const ksl::Value source = ksl.Call(f_ds_map_find_value, ksl.global[v___typeset_font_data].Get(), sourceName);
  if (!ksl.Call(f_is_struct, source).Truth()) {
    Refuse(ksl, ksl::Value("Source font \"") + sourceName + ksl::Value("\" not found"), name);
    return ksl::Value();
  }
  const ksl::Value sourceType = ksl::Scope(source.Object())[v_type];
  if (sourceType == ksl::Value("msdf") || sourceType == ksl::Value("runtime msdf")) {
    ksl.Call(ksl_Script___typeset_error, "Source font cannot be an MSDF font");
    return ksl::Value();
  }
  const ksl::Value space = typeset::FindGlyph(ksl, source, kSpaceCode);
  if (!typeset::IsArray(space)) {
    Refuse(ksl, ksl::Value("Source font \"") + sourceName + ksl::Value("\" has no space character"), name);
    return ksl::Value();
  }
  const std::vector<ksl::Value> glyphs = typeset::AllGlyphs(ksl, source);
  std::vector<typeset::BakePlacement> placements;
  if (!typeset::PackGlyphs(ksl, glyphs, padding, size, &placements)) {
    const ksl::Value side = ksl.Call(f_string, size);
    ksl.Call(ksl_Script___typeset_error, "No space left on ", side, "x", side,
             " texture page\nPlease increase the size of the texture page");
    return ksl::Value();
  }
  if (placements.empty()) {
    Refuse(ksl, ksl::Value("Source font \"") + sourceName + ksl::Value("\" has no characters to bake"), name);
    return ksl::Value();
  }
  const typeset::BakedTexture baked = typeset::RenderBake(ksl, glyphs, placements, padding, shader, smooth, size);

  const ksl::Value record = ksl.Call(ksl_Script___typeset_class_font, name, "runtime");
  typeset::On(source, ksl_Script___typeset_font_copy_to, record);
  ksl::Scope font(record.Object());
  const ksl::Value none;
  font[v_path] = none;
  font[v_glyphs_array] = none;
  font[v_glyphs_map] = none;
  font[v_style_regular] = none;
  font[v_style_bold] = none;
  font[v_style_italic] = none;
  font[v_style_bold_italic] = none;
  const bool mapForm = ksl::Scope(source.Object())[v_glyphs_array].Get().IsUndefined();
  const double first = font[v_glyph_min].Get().Real();
  ksl::Value table;
  if (mapForm) {
    table = ksl.Call(f_ds_map_create);
    font[v_glyphs_map] = table;
    ksl.Call(f_ds_map_set, table, kSpaceCode, CopyOf(ksl, space));
  } else {
    table = typeset::NewArray(ksl, int32_t(font[v_glyph_max].Get().Real() - first + 1), ksl::Value());
    font[v_glyphs_array] = table;
    typeset::SetElement(table, int32_t(kSpaceCode - first), CopyOf(ksl, space));
  }
  for (const typeset::BakePlacement& p : placements) {
    const ksl::Value glyph = BakedGlyph(ksl, glyphs[size_t(p.glyph)], p, padding, delta, baked, size);
    const ksl::Value code = typeset::Element(glyph, typeset::kGlyphCode);
    if (mapForm) {
      ksl.Call(f_ds_map_set, table, code, glyph);
    } else {
      typeset::SetElement(table, int32_t(code.Real() - first), glyph);
    }
  }
  return ksl::Value();
}
