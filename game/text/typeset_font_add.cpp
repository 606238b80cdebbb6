// typeset_font_add(font, [path], [texture]): registers a standard font. The glyph metrics come
// from the font's description file (JSON, "<font>.kv" beside the program unless a path is
// given), the glyph images from the font asset's texture page (or the texture given). The glyph
// table takes the array form when its code points are dense (a span of at most 301 and at most
// half of it missing), else the map form. Errors go through __typeset_error, which is fatal; the
// steps after each error only matter to a caller that catches it.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "game/text/TypesetGlyphs.h"

KV_GLOBAL(__typeset_font_data);
KV_GLOBAL(__typeset_font_directory);
KV_GLOBAL(__typeset_default_font);
KV_VARIABLE(glyphs_map);
KV_VARIABLE(glyphs_array);
KV_VARIABLE(glyph_min);
KV_VARIABLE(glyph_max);
KV_FUNCTION(ds_map_exists);
KV_FUNCTION(ds_map_find_value);
KV_FUNCTION(ds_map_find_first);
KV_FUNCTION(ds_map_find_next);
KV_FUNCTION(ds_map_size);
KV_FUNCTION(ds_map_create);
KV_FUNCTION(ds_map_set);
KV_FUNCTION(ds_map_delete);
KV_FUNCTION(ds_map_destroy);
KV_FUNCTION(ds_map_is_map);
KV_FUNCTION(ds_map_is_list);
KV_FUNCTION(ds_list_size);
KV_FUNCTION(ds_list_find_value);
KV_FUNCTION(ds_list_is_map);
KV_FUNCTION(is_string);
KV_FUNCTION(is_numeric);
KV_FUNCTION(font_get_name);
KV_FUNCTION(asset_get_type);
KV_FUNCTION(asset_get_index);
KV_FUNCTION(font_get_texture);
KV_FUNCTION(font_get_uvs);
KV_FUNCTION(texture_get_uvs);
KV_FUNCTION(texture_get_texel_width);
KV_FUNCTION(texture_get_texel_height);
KV_FUNCTION(file_exists);
KV_FUNCTION(buffer_load);
KV_FUNCTION(buffer_read);
KV_FUNCTION(buffer_delete);
KV_FUNCTION(json_decode);
KV_FUNCTION(chr);
KV_FUNCTION(ord);

KV_DECLARE_SCRIPT(__typeset_init);
KV_DECLARE_SCRIPT(__typeset_error);
KV_DECLARE_SCRIPT(__typeset_class_font);
KV_DECLARE_SCRIPT(typeset_font_add_from_sprite);

namespace {

constexpr int32_t kAssetSprite = 1;
constexpr int32_t kAssetFont = 7;
constexpr int32_t kBufferText = 13;
constexpr double kArraySpanLimit = 300;  // max - min
constexpr double kArrayHoleShare = 0.5;
const char* const kGlyphKeys[] = {"character", "x", "y", "w", "h", "offset", "shift"};

// The glyph objects of the description, in list order (list layout) or in the object's walking
// order; false, reported, when "glyphs" holds none or an entry is no glyph object.
bool GlyphObjects(ksl::Context& ksl, const ksl::Value& json, const ksl::Value& path, std::vector<ksl::Value>* out) {
  if (ksl.Call(f_ds_map_exists, json, "mvc").Truth()) {
    if (ksl.Call(f_ds_map_is_list, json, "glyphs").Truth()) {
      ksl::Value list = ksl.Call(f_ds_map_find_value, json, "glyphs");
      const int32_t n = ksl.Call(f_ds_list_size, list).Int();
      for (int32_t i = 0; i < n; ++i) {
        ksl::Value entry = ksl.Call(f_ds_list_find_value, list, i);
        if (!ksl.Call(f_ds_list_is_map, list, i).Truth() || !ksl.Call(f_ds_map_is_map, entry, "Value").Truth()) {
          ksl.Call(ksl_Script___typeset_error, "Glyph ", i, " in \"", path, "\" is not a glyph object");
          return false;
        }
        out->push_back(ksl.Call(f_ds_map_find_value, entry, "Value"));
      }
    }
  } else if (ksl.Call(f_ds_map_is_map, json, "glyphs").Truth()) {
    ksl::Value map = ksl.Call(f_ds_map_find_value, json, "glyphs");
    ksl::Value key = ksl.Call(f_ds_map_find_first, map);
    const int32_t n = ksl.Call(f_ds_map_size, map).Int();
    out->reserve(size_t(std::max(n, 0)));
    for (int32_t i = 0; i < n; ++i) {
      if (!ksl.Call(f_ds_map_is_map, map, key).Truth()) {
        ksl.Call(ksl_Script___typeset_error, "Glyph \"", key, "\" in \"", path, "\" is not a glyph object");
        return false;
      }
      out->push_back(ksl.Call(f_ds_map_find_value, map, key));
      key = ksl.Call(f_ds_map_find_next, map, key);
    }
  }
  if (out->empty()) {
    ksl.Call(ksl_Script___typeset_error, "No glyphs found in \"", path, "\"");
    return false;
  }
  return true;
}

struct GlyphFacts {
  double character, x, y, w, h, offset, shift;
};

// The seven keys as script strings, made once a font rather than once a lookup.
struct GlyphKeys {
  ksl::Value names[std::size(kGlyphKeys)];
  GlyphKeys() {
    for (size_t k = 0; k < std::size(kGlyphKeys); ++k) names[k] = kGlyphKeys[k];
  }
};

// Reads the seven numbers of a glyph object; false, reported with the file and the glyph, when
// one is missing or not a number.
bool ReadGlyph(ksl::Context& ksl, const GlyphKeys& keys, const ksl::Value& glyph, int32_t position,
               const ksl::Value& path, GlyphFacts* out) {
  double* fields[] = {&out->character, &out->x, &out->y, &out->w, &out->h, &out->offset, &out->shift};
  for (size_t k = 0; k < std::size(kGlyphKeys); ++k) {
    ksl::Value v = ksl.Call(f_ds_map_find_value, glyph, keys.names[k]);
    if (!ksl.Call(f_is_numeric, v).Truth()) {
      ksl.Call(ksl_Script___typeset_error, "Glyph ", position, " in \"", path, "\" has no number for \"", kGlyphKeys[k],
               "\"");
      return false;
    }
    *fields[k] = v.Real();
  }
  return true;
}

struct PageMapping {
  ksl::Value texture;
  double left, top, texelWidth, texelHeight;
};

ksl::Value MakeGlyph(ksl::Context& ksl, const GlyphFacts& g, const PageMapping& page) {
  using namespace typeset;
  ksl::Value glyph = NewArray(ksl, kGlyphSlotCount, 0);
  const double u0 = g.x * page.texelWidth + page.left, v0 = g.y * page.texelHeight + page.top;
  const ksl::Value slots[kGlyphSlotCount] = {
      ksl.Call(f_chr, g.character), g.character, g.w, g.h, g.offset, 0, g.shift, page.texture,
      u0, v0, u0 + g.w * page.texelWidth, v0 + g.h * page.texelHeight};
  for (int32_t i = 0; i < kGlyphSlotCount; ++i) SetElement(glyph, i, slots[i]);
  return glyph;
}

// The glyphs into the record's table, in the form their density calls for.
void FillGlyphTable(ksl::Context& ksl, const ksl::Value& record, const std::vector<GlyphFacts>& glyphs,
                    const PageMapping& page) {
  ksl::Scope font(record.Object());
  double min = glyphs[0].character, max = min;
  std::set<double> codes;
  for (const GlyphFacts& g : glyphs) {
    codes.insert(g.character);
    if (g.character < min) min = g.character;
    if (g.character > max) max = g.character;
  }
  font[v_glyph_min] = min;
  font[v_glyph_max] = max;
  const double count = 1 + max - min;
  const double holes = count - double(codes.size());
  if (max - min <= kArraySpanLimit && holes / count <= kArrayHoleShare) {
    ksl::Value table = typeset::NewArray(ksl, int32_t(count), ksl::Value());
    for (const GlyphFacts& g : glyphs) typeset::SetElement(table, int32_t(g.character - min), MakeGlyph(ksl, g, page));
    font[v_glyphs_array] = table;
    return;
  }
  ksl::Value map = ksl.Call(f_ds_map_create);
  font[v_glyphs_map] = map;
  for (const GlyphFacts& g : glyphs) {
    ksl::Value glyph = MakeGlyph(ksl, g, page);
    ksl.Call(f_ds_map_set, map, ksl.Call(f_ord, typeset::Element(glyph, typeset::kGlyphString)), glyph);
  }
}

// The font name is refused (already registered, not a string, not a font asset); true when the
// call is to stop. A sprite's name is handed on to the sprite-font loader through `handOver`.
bool RefusedName(ksl::Context& ksl, const ksl::Value& font, bool* handOver) {
  if (typeset::AlreadyDefined(ksl, font)) return true;
  if (!ksl.Call(f_is_string, font).Truth()) {
    ksl::Value name = font.IsNumber() ? ksl.Call(f_font_get_name, font) : ksl::Value();
    if (!name.IsUndefined() && ksl.Call(f_asset_get_type, name) == ksl::Value(kAssetFont)) {
      ksl.Call(ksl_Script___typeset_error, "Fonts should be initialised using their name as a string.\n(Input was \"",
               font, "\", which might be font \"", name, "\")");
    } else {
      ksl.Call(ksl_Script___typeset_error,
               "Fonts should be initialised using their name as a string.\n(Input was an invalid datatype)");
    }
    return true;
  }
  const ksl::Value type = ksl.Call(f_asset_get_type, font);
  if (type == ksl::Value(kAssetSprite)) {
    ksl.Call(ksl_Script___typeset_error, "To add a spritefont, please use typeset_font_add_from_sprite()");
    *handOver = true;
    return true;
  }
  if (type != ksl::Value(kAssetFont)) {
    ksl.Call(ksl_Script___typeset_error, "Font \"", font, "\" not found in the project.\nTypeset font \"", font,
             "\" will not be available");
    return true;
  }
  return false;
}

}  // namespace

KV_SCRIPT(typeset_font_add) {
  const ksl::Value font = args[0];
  ksl::Value path = args.Count() > 1 ? args[1] : ksl::Value();
  const ksl::Value texture = args.Count() > 2 ? args[2] : ksl::Value();
  ksl.Call(ksl_Script___typeset_init);
  bool handOver = false;
  if (RefusedName(ksl, font, &handOver)) {
    return handOver ? ksl.Call(ksl_Script_typeset_font_add_from_sprite, font) : ksl::Value();
  }
  if (path.IsUndefined()) path = font + ksl::Value(".kv");
  path = ksl.global[v___typeset_font_directory].Get() + path;
  if (!ksl.Call(f_file_exists, path).Truth()) {
    ksl.Call(ksl_Script___typeset_error, "Could not find \"", path,
             "\" in Included Files. Please add this file to your project.\nTypeset font \"", font,
             "\" will not be available");
    return ksl::Value();
  }
  if (ksl.global[v___typeset_default_font].Get().IsUndefined()) ksl.global[v___typeset_default_font] = font;
  const ksl::Value record = ksl.Call(ksl_Script___typeset_class_font, font, "standard");

  PageMapping page;
  ksl::Value uvs;
  if (texture.IsUndefined()) {
    const ksl::Value index = ksl.Call(f_asset_get_index, font);
    page.texture = ksl.Call(f_font_get_texture, index);
    uvs = ksl.Call(f_font_get_uvs, index);
  } else {
    page.texture = texture;
    uvs = ksl.Call(f_texture_get_uvs, texture);
  }
  page.left = typeset::Element(uvs, 0).Real();
  page.top = typeset::Element(uvs, 1).Real();
  page.texelWidth = ksl.Call(f_texture_get_texel_width, page.texture).Real();
  page.texelHeight = ksl.Call(f_texture_get_texel_height, page.texture).Real();

  const ksl::Value buffer = ksl.Call(f_buffer_load, path);
  const ksl::Value text = ksl.Call(f_buffer_read, buffer, kBufferText);
  ksl.Call(f_buffer_delete, buffer);
  const ksl::Value json = ksl.Call(f_json_decode, text);

  bool failed = false;
  if (json < ksl::Value(0)) {
    ksl.Call(ksl_Script___typeset_error, "Failed to decode JSON for \"", path, "\"");
    failed = true;
  }
  if (failed || !ksl.Call(f_ds_map_exists, json, "glyphs").Truth()) {
    ksl.Call(ksl_Script___typeset_error, "Failed to find \"glyphs\" key for \"", path, "\"");
    failed = true;
  }
  std::vector<ksl::Value> objects;
  std::vector<GlyphFacts> glyphs;
  if (!failed) failed = !GlyphObjects(ksl, json, path, &objects);
  const GlyphKeys keys;
  glyphs.reserve(objects.size());
  for (size_t i = 0; !failed && i < objects.size(); ++i) {
    GlyphFacts g;
    failed = !ReadGlyph(ksl, keys, objects[i], int32_t(i), path, &g);
    glyphs.push_back(g);
  }
  if (!failed) FillGlyphTable(ksl, record, glyphs, page);
  if (json >= ksl::Value(0)) ksl.Call(f_ds_map_destroy, json);
  if (failed) ksl.Call(f_ds_map_delete, ksl.global[v___typeset_font_data].Get(), font);
  return ksl::Value();
}
