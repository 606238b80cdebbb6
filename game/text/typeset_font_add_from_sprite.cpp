// typeset_font_add_from_sprite(font, mapstring, separation, space width, [proportional]): a font
// whose glyphs are a sprite's frames, frame i the image of the mapstring's character i + 1. All
// frames share the texture of frame 0; each glyph takes its frame's place on the page. The space
// glyph is made when the mapstring lacks one (its height is the sprite's in any case), and a
// space width given overrides its width and advance.
#include <string>

#include "game/text/TypesetGlyphs.h"

// Registers a sprite-based font by checking the arguments, creating the font record and its glyph
// map, and filling that map one mapstring character at a time. Refused does the checking and
// reports the reason itself, so the script body can simply return. The map is attached to the
// record before it is filled, and the loop adds to it through the same handle. The space glyph is
// settled after the loop, because only then is it known whether the mapstring supplied one.
KV_GLOBAL(__typeset_default_font);
KV_VARIABLE(space_width);
KV_VARIABLE(mapstring);
KV_VARIABLE(separation);
KV_VARIABLE(glyphs_map);
KV_FUNCTION(ds_map_exists);
KV_FUNCTION(ds_map_find_value);
KV_FUNCTION(ds_map_create);
KV_FUNCTION(ds_map_set);
KV_FUNCTION(is_string);
KV_FUNCTION(sprite_get_name);
KV_FUNCTION(asset_get_type);
KV_FUNCTION(asset_get_index);
KV_FUNCTION(sprite_get_number);
KV_FUNCTION(sprite_get_xoffset);
KV_FUNCTION(sprite_get_yoffset);
KV_FUNCTION(sprite_get_width);
KV_FUNCTION(sprite_get_height);
KV_FUNCTION(sprite_get_bbox_left);
KV_FUNCTION(sprite_get_bbox_right);
KV_FUNCTION(sprite_get_texture);
KV_FUNCTION(sprite_get_uvs);
KV_FUNCTION(string_length);
KV_FUNCTION(string_char_at);
KV_FUNCTION(ord);

KV_DECLARE_SCRIPT(__typeset_init);
KV_DECLARE_SCRIPT(__typeset_trace);
KV_DECLARE_SCRIPT(__typeset_error);
KV_DECLARE_SCRIPT(__typeset_class_font);

namespace {

constexpr int32_t kAssetSprite = 1;
constexpr int32_t kAssetFont = 7;
constexpr int32_t kSpaceCode = 32;

// The checks before anything is made; true when the call is to stop (after an error).
bool Refused(ksl::Context& ksl, const ksl::Value& name, const ksl::Value& mapstring) {
  if (typeset::AlreadyDefined(ksl, name)) return true;
  if (!ksl.Call(f_is_string, name).Truth()) {
    // A number may be a sprite index passed in place of its name, so its name is looked up to make
    // the error more helpful. The call is refused either way.
    const ksl::Value sprite = name.IsNumber() ? ksl.Call(f_sprite_get_name, name) : ksl::Value();
    if (!sprite.IsUndefined() && ksl.Call(f_asset_get_type, sprite) == ksl::Value(kAssetSprite)) {
      ksl.Call(ksl_Script___typeset_error, "Fonts should be initialised using their name as a string.\n(Input to script was \"",
               name, "\", which might be sprite \"", sprite, "\")");
    } else {
      ksl.Call(ksl_Script___typeset_error,
               "Fonts should be initialised using their name as a string.\n(Input to script was an invalid datatype)");
    }
    return true;
  }
  const ksl::Value type = ksl.Call(f_asset_get_type, name);
  if (type == ksl::Value(kAssetFont)) {
    ksl.Call(ksl_Script___typeset_error, "To add a normal font, please use typeset_add_font()");
    return true;
  }
  // Any remaining asset type ends here, so a name that belongs to some other kind of asset is also
  // reported as not found.
  if (type != ksl::Value(kAssetSprite)) {
    ksl.Call(ksl_Script___typeset_error, "Sprite \"", name, "\" not found in the project");
    return true;
  }
  const ksl::Value sprite = ksl.Call(f_asset_get_index, name);
  const ksl::Value frames = ksl.Call(f_sprite_get_number, sprite);
  const ksl::Value length = ksl.Call(f_string_length, mapstring);
  // The loop reads one frame per character, so a longer mapstring would ask for frames that do not
  // exist: 27 characters on 26 frames is refused. With 25 characters the call goes on after a
  // trace, and the last frame stays unused.
  if (length > frames) {
    ksl.Call(ksl_Script___typeset_error, "mapString for \"", name, "\" has more characters (", length,
             ") than the sprite (", frames, ")\nPlease ensure you have one image in your sprite for every character");
    return true;
  }
  if (length < frames) {
    ksl.Call(ksl_Script___typeset_trace, "  WARNING! mapString for \"", name, "\" has fewer characters (", length,
             ") than the sprite (", frames, ")");
  }
  return false;
}

// The slot order is string, code, width, height, x offset, y offset, advance, texture, then left,
// top, right and bottom texture coordinates. The array reference makes a list with too many values
// fail to compile.
ksl::Value Glyph(ksl::Context& ksl, const ksl::Value (&slots)[typeset::kGlyphSlotCount]) {
  ksl::Value glyph = typeset::NewArray(ksl, typeset::kGlyphSlotCount, 0);
  for (int32_t i = 0; i < typeset::kGlyphSlotCount; ++i) typeset::SetElement(glyph, i, slots[i]);
  return glyph;
}

}  // namespace

KV_SCRIPT(typeset_font_add_from_sprite) {
  ksl.Call(ksl_Script___typeset_init);
  const ksl::Value name = args[0], mapstring = args[1], separation = args[2], spaceWidth = args[3];
  const bool proportional = args.Count() > 4 ? args[4].Truth() : true;
  // Must come before the default font and the record are set, so that a refused call registers
  // nothing.
  if (Refused(ksl, name, mapstring)) return ksl::Value();

  // Only fills an unset default, so a font added later does not replace it.
  if (ksl.global[v___typeset_default_font].Get().IsUndefined()) ksl.global[v___typeset_default_font] = name;
  const ksl::Value record = ksl.Call(ksl_Script___typeset_class_font, name, "sprite");
  ksl::Scope font(record.Object());
  font[v_space_width] = spaceWidth;
  font[v_mapstring] = mapstring;
  font[v_separation] = separation;
  const ksl::Value map = ksl.Call(f_ds_map_create);
  font[v_glyphs_map] = map;

  const ksl::Value sprite = ksl.Call(f_asset_get_index, name);
  const ksl::Value texture = ksl.Call(f_sprite_get_texture, sprite, 0);
  const ksl::Value originX = ksl.Call(f_sprite_get_xoffset, sprite), originY = ksl.Call(f_sprite_get_yoffset, sprite);
  const ksl::Value width = ksl.Call(f_sprite_get_width, sprite), height = ksl.Call(f_sprite_get_height, sprite);
  const ksl::Value bboxLeft = ksl.Call(f_sprite_get_bbox_left, sprite);
  const ksl::Value bboxRight = ksl.Call(f_sprite_get_bbox_right, sprite);
  const ksl::Value one = 1, zero = 0;

  const int32_t length = ksl.Call(f_string_length, mapstring).Int();
  int32_t alonePerPage = 0;
  for (int32_t i = 0; i < length; ++i) {
    const ksl::Value c = ksl.Call(f_string_char_at, mapstring, i + 1);
    const ksl::Value code = ksl.Call(f_ord, c);
    // The first occurrence of a repeated character wins, but the repeat still uses up its frame:
    // in "ABA" frame 2 is skipped and the map gets two glyphs.
    if (ksl.Call(f_ds_map_exists, map, code).Truth()) continue;
    if (code == ksl::Value(kSpaceCode) && spaceWidth.IsUndefined()) {
      ksl.Call(ksl_Script___typeset_trace,
               "  WARNING! It is recommended that you do *not* use a space character in your spritefont. Please "
               "override the space character width by using the optional [spaceWidth] argument of "
               "typeset_add_spritefont()");
    }
    const ksl::Value uvs = ksl.Call(f_sprite_get_uvs, sprite, i);
    auto uv = [&](int32_t k) { return typeset::Element(uvs, k); };
    // Counts frames that start at their page's top left corner with nothing trimmed off, the sign
    // of a frame filling a page of its own. The total is judged after the loop.
    if (uv(0) == zero && uv(1) == zero && uv(4) == zero && uv(5) == zero && uv(6) == one && uv(7) == one) {
      ++alonePerPage;
    }
    // Edges are relative to the sprite's origin, and right and bottom are the last pixel inside
    // the frame. With origin 0, width 32, 5 pixels trimmed from the left and half the width kept,
    // left is 5 and right is 5 + 16 - 1 = 20.
    const ksl::Value left = uv(4) - originX, top = uv(5) - originY;
    const ksl::Value right = left + width * uv(6) - one, bottom = top + height * uv(7) - one;
    ksl::Value glyph;
    // A frame with nothing kept has its right edge one pixel before its left, and likewise
    // vertically. It still gets a glyph, one pixel wide with zero texture coordinates, so the
    // character stays in the map.
    if (left > right && top > bottom) {
      ksl.Call(ksl_Script___typeset_trace, "  WARNING! Character ", code, " (", c, ") for spritefont \"", name,
               "\" is empty");
      glyph = Glyph(ksl, {c, code, one, height, zero, zero, one + separation, texture, zero, zero, zero, zero});
    } else {
      // The added one makes up for the inclusive edges: 5 to 20 is 16 pixels. With separation 2, a
      // proportional glyph then advances 18, and a fixed-width one advances 32 + 2 = 34.
      const ksl::Value w = one + right - left, h = one + bottom - top;
      // Proportional glyphs are measured from the left of the sprite's bounding box, which drops
      // the blank margin: left 5 with a box starting at 3 gives offset 2.
      const ksl::Value xOffset = proportional ? left - bboxLeft : left;
      const ksl::Value advance = (proportional ? w : width) + separation;
      glyph = Glyph(ksl, {c, code, w, h, xOffset, top, advance, texture, uv(0), uv(1), uv(2), uv(3)});
    }
    ksl.Call(f_ds_map_set, map, code, glyph);
  }

  ksl::Value space = ksl.Call(f_ds_map_find_value, map, kSpaceCode);
  if (typeset::IsArray(space)) {
    typeset::SetElement(space, typeset::kGlyphHeight, height);
  } else {
    // The bounding box edges are inclusive too, so a box from 3 to 18 gives 16.
    ksl::Value base = proportional ? one + bboxRight - bboxLeft : width;
    if (spaceWidth.IsUndefined()) base = base + separation;
    space = Glyph(ksl, {" ", kSpaceCode, base, height, zero, zero, base + separation, texture, zero, zero, zero, zero});
    ksl.Call(f_ds_map_set, map, kSpaceCode, space);
  }
  // Runs for both a mapstring space and a made one. The given width becomes the whole advance,
  // with no separation added. The array is already in the map and is not stored again, so the edit
  // relies on the map holding this same array.
  if (!spaceWidth.IsUndefined()) {
    typeset::SetElement(space, typeset::kGlyphWidth, spaceWidth);
    typeset::SetElement(space, typeset::kGlyphAdvance, spaceWidth);
  }
  // More than half must match, since a single frame can sit untrimmed in a page's corner by
  // chance: of 5 characters, 3 matches report and 2 do not. The font is already registered and
  // filled by now.
  if (alonePerPage > length / 2.0) {
    ksl.Call(ksl_Script___typeset_error, "Spritefont \"", name,
             "\" appears to be set to Separate Texture Page\nPlease untick Separate Texture Page for this sprite\n \n(Set "
             "TYPESET_WARNING_TEXTURE_PAGE to <false> to turn off this warning)");
  }
  return ksl::Value();
}
