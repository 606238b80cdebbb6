// The bake's render: the placed glyphs are drawn with their source images, blending off, into a
// clear surface; that surface is drawn through the effect shader into a second one, which becomes
// a new sprite. Both surfaces and the vertex buffer are freed; the sprite stays.
#include "game/text/TypesetBake.h"
#include "game/text/TypesetGlyphs.h"

KV_GLOBAL(__typeset_passthrough_vertex_format);
KV_FUNCTION(vertex_create_buffer);
KV_FUNCTION(vertex_begin);
KV_FUNCTION(vertex_position);
KV_FUNCTION(vertex_colour);
KV_FUNCTION(vertex_texcoord);
KV_FUNCTION(vertex_end);
KV_FUNCTION(vertex_submit);
KV_FUNCTION(vertex_delete_buffer);
KV_FUNCTION(surface_create);
KV_FUNCTION(surface_set_target);
KV_FUNCTION(surface_reset_target);
KV_FUNCTION(surface_get_texture);
KV_FUNCTION(surface_free);
KV_FUNCTION(draw_clear_alpha);
KV_FUNCTION(draw_surface);
KV_FUNCTION(gpu_set_blendenable);
KV_FUNCTION(gpu_get_tex_filter);
KV_FUNCTION(gpu_set_tex_filter);
KV_FUNCTION(shader_set);
KV_FUNCTION(shader_reset);
KV_FUNCTION(shader_get_uniform);
KV_FUNCTION(shader_set_uniform_f);
KV_FUNCTION(texture_get_texel_width);
KV_FUNCTION(texture_get_texel_height);
KV_FUNCTION(sprite_create_from_surface);
KV_FUNCTION(sprite_get_texture);
KV_FUNCTION(sprite_get_uvs);

namespace typeset {

namespace {

constexpr int32_t kWhite = 0xFFFFFF;
constexpr int32_t kTriangleList = 4;

// Appends one vertex. The position, colour, texcoord order has to match the vertex format given to
// vertex_begin, and white at full alpha is the neutral tint.
void Corner(ksl::Context& ksl, const ksl::Value& buffer, double x, double y, const ksl::Value& u, const ksl::Value& v) {
  ksl.Call(f_vertex_position, buffer, x, y);
  ksl.Call(f_vertex_colour, buffer, kWhite, 1);
  ksl.Call(f_vertex_texcoord, buffer, u, v);
}

// Two triangles per placed glyph, its image at the box's corner moved in by the padding.
ksl::Value GlyphQuads(ksl::Context& ksl, const std::vector<ksl::Value>& glyphs,
                      const std::vector<BakePlacement>& placements, const BakePadding& padding) {
  // The caller owns the returned buffer and must delete it once it has been submitted.
  const ksl::Value buffer = ksl.Call(f_vertex_create_buffer);
  ksl.Call(f_vertex_begin, buffer, ksl.global[v___typeset_passthrough_vertex_format].Get());
  for (const BakePlacement& p : placements) {
    const ksl::Value& g = glyphs[size_t(p.glyph)];
    // The far edges are exclusive, so nothing is subtracted. With a box left of 2, a left padding
    // of 3 and a glyph width of 10, the image runs from 5 to 15, and the right padding and the
    // border gap follow it inside the box.
    const double x0 = p.left + padding.left, y0 = p.top + padding.top;
    const double x1 = x0 + Element(g, kGlyphWidth).Real(), y1 = y0 + Element(g, kGlyphHeight).Real();
    const ksl::Value u0 = Element(g, kGlyphU0), v0 = Element(g, kGlyphV0);
    const ksl::Value u1 = Element(g, kGlyphU1), v1 = Element(g, kGlyphV1);
    // The two triangles share the diagonal from top right to bottom left. A triangle list reuses
    // no vertices, so those two corners are written twice.
    Corner(ksl, buffer, x0, y0, u0, v0);
    Corner(ksl, buffer, x1, y0, u1, v0);
    Corner(ksl, buffer, x0, y1, u0, v1);
    Corner(ksl, buffer, x1, y0, u1, v0);
    Corner(ksl, buffer, x1, y1, u1, v1);
    Corner(ksl, buffer, x0, y1, u0, v1);
  }
  ksl.Call(f_vertex_end, buffer);
  return buffer;
}

}  // namespace

// Needs at least one placement, because the source page is read from the last one, and each
// placement's glyph index must refer to this same glyph list.
BakedTexture RenderBake(ksl::Context& ksl, const std::vector<ksl::Value>& glyphs,
                        const std::vector<BakePlacement>& placements, const BakePadding& padding,
                        const ksl::Value& shader, const ksl::Value& smooth, double size) {
  const ksl::Value buffer = GlyphQuads(ksl, glyphs, placements, padding);
  // Every glyph of the source lies on the page of the one placed last.
  const ksl::Value source = Element(glyphs[size_t(placements.back().glyph)], kGlyphTexture);
  const ksl::Value packed = ksl.Call(f_surface_create, size, size);
  const ksl::Value baked = ksl.Call(f_surface_create, size, size);

  ksl.Call(f_surface_set_target, packed);
  ksl.Call(f_draw_clear_alpha, kWhite, 0);
  // With blending off, the glyph's texels replace the clear colour, alpha included. Normal alpha
  // blending would multiply the alpha by itself, turning an edge of 0.5 into 0.25 over the empty
  // surface.
  ksl.Call(f_gpu_set_blendenable, false);
  ksl.Call(f_vertex_submit, buffer, kTriangleList, source);
  ksl.Call(f_gpu_set_blendenable, true);
  ksl.Call(f_surface_reset_target);

  ksl.Call(f_surface_set_target, baked);
  ksl.Call(f_draw_clear_alpha, kWhite, 0);
  // The caller's filter setting is kept here and put back after the draw, since `smooth` is meant
  // for this one pass only. Blending is not saved, just switched on again.
  const ksl::Value filter = ksl.Call(f_gpu_get_tex_filter);
  ksl.Call(f_gpu_set_tex_filter, smooth);
  ksl.Call(f_gpu_set_blendenable, false);
  ksl.Call(f_shader_set, shader);
  const ksl::Value texture = ksl.Call(f_surface_get_texture, packed);
  // The uniform goes to the shader that is currently set, so this has to follow shader_set. It
  // holds the size of one texel in texture coordinates, 1/512 for a 512 pixel texture, which lets
  // the shader step to neighbouring pixels.
  ksl.Call(f_shader_set_uniform_f, ksl.Call(f_shader_get_uniform, shader, "u_vTexel"),
           ksl.Call(f_texture_get_texel_width, texture), ksl.Call(f_texture_get_texel_height, texture));
  ksl.Call(f_draw_surface, packed, 0, 0);
  ksl.Call(f_shader_reset);
  ksl.Call(f_gpu_set_tex_filter, filter);
  ksl.Call(f_gpu_set_blendenable, true);
  ksl.Call(f_surface_reset_target);

  // The sprite takes its own copy of the pixels, so both surfaces can be freed right after. The
  // surface is no longer the render target by this point.
  const ksl::Value sprite = ksl.Call(f_sprite_create_from_surface, baked, 0, 0, size, size, false, false, 0, 0);
  ksl.Call(f_surface_free, packed);
  ksl.Call(f_surface_free, baked);
  ksl.Call(f_vertex_delete_buffer, buffer);
  // The first four entries are left, top, right and bottom. They are read back from the sprite
  // instead of being taken as 0 to 1, because its image may fill only part of its texture page.
  const ksl::Value uvs = ksl.Call(f_sprite_get_uvs, sprite, 0);
  return {ksl.Call(f_sprite_get_texture, sprite, 0), Element(uvs, 0).Real(), Element(uvs, 1).Real(),
          Element(uvs, 2).Real(), Element(uvs, 3).Real()};
}

}  // namespace typeset
