// typeset_font_add_msdf(font, sprite, file): a distance-field font. The glyph images lie in frame 0
// of the atlas sprite; the JSON description (relative to the font directory) gives the atlas's
// pixels per em and distance range, the line height and, per glyph, its code, advance and its
// boxes in ems (plane, y up from the baseline) and in atlas pixels (y up from the atlas's bottom).
// The description is checked before anything is registered: a missing file, a text that is no
// JSON, or a missing number is an error naming the file.
#include <cmath>
#include <string>

#include "game/text/TypesetGlyphs.h"

KV_GLOBAL(__typeset_font_directory);
KV_GLOBAL(__typeset_default_font);
KV_VARIABLE(msdf_range);
KV_VARIABLE(glyphs_map);
KV_FUNCTION(ds_map_exists);
KV_FUNCTION(ds_map_find_value);
KV_FUNCTION(ds_map_create);
KV_FUNCTION(ds_map_set);
KV_FUNCTION(ds_map_destroy);
KV_FUNCTION(ds_map_is_map);
KV_FUNCTION(ds_map_is_list);
KV_FUNCTION(ds_list_size);
KV_FUNCTION(ds_list_find_value);
KV_FUNCTION(ds_list_is_map);
KV_FUNCTION(is_numeric);
KV_FUNCTION(file_exists);
KV_FUNCTION(buffer_load);
KV_FUNCTION(buffer_read);
KV_FUNCTION(buffer_delete);
KV_FUNCTION(json_decode);
KV_FUNCTION(sprite_get_width);
KV_FUNCTION(sprite_get_height);
KV_FUNCTION(sprite_get_uvs);
KV_FUNCTION(sprite_get_texture);
KV_FUNCTION(round);
KV_FUNCTION(chr);

KV_DECLARE_SCRIPT(__typeset_init);
KV_DECLARE_SCRIPT(__typeset_error);
KV_DECLARE_SCRIPT(__typeset_class_font);

namespace {

constexpr int32_t kBufferText = 13;
constexpr int32_t kSpaceCode = 32;

// Reads the description's numbers, reporting the first one missing with the file's path.
struct Reader {
  ksl::Context& ksl;
  const ksl::Value& path;
  bool failed = false;

  // The map stored under `key` of `map`; undefined (reported) when there is none.
  ksl::Value Map(const ksl::Value& map, const char* key, const std::string& where) {
    if (failed) return ksl::Value();
    if (ksl.Call(f_ds_map_is_map, map, key).Truth()) return ksl.Call(f_ds_map_find_value, map, key);
    Fail(where + key);
    return ksl::Value();
  }
  double Number(const ksl::Value& map, const char* key, const std::string& where) {
    if (failed) return 0;
    const ksl::Value v = ksl.Call(f_ds_map_find_value, map, key);
    if (ksl.Call(f_is_numeric, v).Truth()) return v.Real();
    Fail(where + key);
    return 0;
  }
  void Fail(const std::string& key) {
    failed = true;
    ksl.Call(ksl_Script___typeset_error, "MSDF description \"", path, "\" has no \"", key.c_str(), "\"");
  }
};

struct FrameRange {
  double width, height, uLeft, vTop, uRight, vBottom;
};

double Lerp(double a, double b, double t) { return a + (b - a) * t; }

ksl::Value MsdfGlyph(ksl::Context& ksl, Reader& read, const ksl::Value& entry, const std::string& where, double size,
                     const FrameRange& f, const ksl::Value& texture) {
  const double code = read.Number(entry, "unicode", where);
  const double advance = read.Number(entry, "advance", where);
  double l = 0, t = 0, r = 0, b = 0, xOffset = 0, yOffset = 0;
  if (ksl.Call(f_ds_map_is_map, entry, "atlasBounds").Truth()) {
    const ksl::Value box = ksl.Call(f_ds_map_find_value, entry, "atlasBounds");
    const std::string at = where + "atlasBounds/";
    l = read.Number(box, "left", at) + 1;
    t = f.height - read.Number(box, "top", at) + 1;
    r = read.Number(box, "right", at) - 1;
    b = f.height - read.Number(box, "bottom", at) - 1;
  }
  if (ksl.Call(f_ds_map_is_map, entry, "planeBounds").Truth()) {
    const ksl::Value box = ksl.Call(f_ds_map_find_value, entry, "planeBounds");
    const std::string at = where + "planeBounds/";
    xOffset = size * read.Number(box, "left", at);
    yOffset = size - size * read.Number(box, "top", at);
  }
  if (read.failed) return ksl::Value();
  ksl::Value glyph = typeset::NewArray(ksl, typeset::kGlyphSlotCount, ksl::Value());
  const ksl::Value slots[typeset::kGlyphSlotCount] = {
      ksl.Call(f_chr, code), code, r - l, b - t, xOffset, yOffset, ksl.Call(f_round, size * advance), texture,
      Lerp(f.uLeft, f.uRight, l / f.width), Lerp(f.vTop, f.vBottom, t / f.height),
      Lerp(f.uLeft, f.uRight, r / f.width), Lerp(f.vTop, f.vBottom, b / f.height)};
  for (int32_t i = 0; i < typeset::kGlyphSlotCount; ++i) typeset::SetElement(glyph, i, slots[i]);
  return glyph;
}

// The decoded description, or a negative value after the error naming the file.
ksl::Value LoadDescription(ksl::Context& ksl, const ksl::Value& path) {
  if (!ksl.Call(f_file_exists, path).Truth()) {
    ksl.Call(ksl_Script___typeset_error, "Could not find MSDF description \"", path, "\"");
    return -1;
  }
  const ksl::Value buffer = ksl.Call(f_buffer_load, path);
  const ksl::Value text = ksl.Call(f_buffer_read, buffer, kBufferText);
  ksl.Call(f_buffer_delete, buffer);
  const ksl::Value json = ksl.Call(f_json_decode, text);
  if (json < ksl::Value(0)) ksl.Call(ksl_Script___typeset_error, "Failed to decode JSON for \"", path, "\"");
  return json;
}

}  // namespace

KV_SCRIPT(typeset_font_add_msdf) {
  ksl.Call(ksl_Script___typeset_init);
  const ksl::Value name = args[0], sprite = args[1];
  if (typeset::AlreadyDefined(ksl, name)) return ksl::Value();
  const ksl::Value path = ksl.global[v___typeset_font_directory].Get() + args[2];
  const ksl::Value json = LoadDescription(ksl, path);
  if (json < ksl::Value(0)) return ksl::Value();

  Reader read{ksl, path};
  const ksl::Value atlas = read.Map(json, "atlas", "");
  const double size = read.Number(atlas, "size", "atlas/");
  const double range = read.Number(atlas, "distanceRange", "atlas/");
  const double lineHeight = size * read.Number(read.Map(json, "metrics", ""), "lineHeight", "metrics/");
  if (!read.failed && !ksl.Call(f_ds_map_is_list, json, "glyphs").Truth()) read.Fail("glyphs");
  if (read.failed) {
    ksl.Call(f_ds_map_destroy, json);
    return ksl::Value();
  }

  FrameRange frame;
  frame.width = ksl.Call(f_sprite_get_width, sprite).Real();
  frame.height = ksl.Call(f_sprite_get_height, sprite).Real();
  const ksl::Value uvs = ksl.Call(f_sprite_get_uvs, sprite, 0);
  frame.uLeft = typeset::Element(uvs, 0).Real();
  frame.vTop = typeset::Element(uvs, 1).Real();
  frame.uRight = typeset::Element(uvs, 2).Real();
  frame.vBottom = typeset::Element(uvs, 3).Real();
  const ksl::Value texture = ksl.Call(f_sprite_get_texture, sprite, 0);

  // Every glyph is read before the font is registered, so a faulty one leaves nothing behind.
  const ksl::Value list = ksl.Call(f_ds_map_find_value, json, "glyphs");
  const int32_t count = ksl.Call(f_ds_list_size, list).Int();
  const ksl::Value map = ksl.Call(f_ds_map_create);
  for (int32_t i = 0; i < count && !read.failed; ++i) {
    const std::string where = "glyphs/" + std::to_string(i) + "/";
    if (!ksl.Call(f_ds_list_is_map, list, i).Truth()) {
      read.Fail(where);
      break;
    }
    const ksl::Value glyph = MsdfGlyph(ksl, read, ksl.Call(f_ds_list_find_value, list, i), where, size, frame, texture);
    if (!read.failed) ksl.Call(f_ds_map_set, map, typeset::Element(glyph, typeset::kGlyphCode), glyph);
  }
  ksl.Call(f_ds_map_destroy, json);
  if (read.failed) {
    ksl.Call(f_ds_map_destroy, map);
    return ksl::Value();
  }

  if (ksl.global[v___typeset_default_font].Get().IsUndefined()) ksl.global[v___typeset_default_font] = name;
  const ksl::Value record = ksl.Call(ksl_Script___typeset_class_font, name, "msdf");
  ksl::Scope font(record.Object());
  font[v_msdf_range] = range;
  font[v_glyphs_map] = map;
  const ksl::Value space = ksl.Call(f_ds_map_find_value, map, kSpaceCode);
  if (!typeset::IsArray(space)) {
    ksl.Call(ksl_Script___typeset_error, "Space character not found in character string for MSDF font \"", name, "\"");
    return ksl::Value();
  }
  typeset::SetElement(space, typeset::kGlyphWidth, typeset::Element(space, typeset::kGlyphAdvance));
  typeset::SetElement(space, typeset::kGlyphHeight, lineHeight);
  return ksl::Value();
}
