// The outline bake: every glyph of the packed texture laid over a rim of the outline colour. A
// pixel's rim coverage is the largest alpha within u_iOutlineSize texels of it, looked up on
// u_iOutlineSamples evenly turned directions at each whole distance; the glyph's own pixel is
// composited over the rim, so the rim shows only where the glyph is not opaque.
in vec4 v_Colour;
in vec2 v_TexCoord;

uniform sampler2D kw_BaseTexture;
uniform vec2 u_vTexel;
uniform int u_iOutlineSize;
uniform int u_iOutlineSamples;
uniform vec3 u_vOutlineColor;

out vec4 o_Colour;

const float kTurn = 6.28318531;

void main() {
  vec4 glyph = texture(kw_BaseTexture, v_TexCoord) * v_Colour;
  int directions = max(u_iOutlineSamples, 1);
  float rim = 0.0;
  for (int d = 1; d <= u_iOutlineSize; ++d) {
    for (int k = 0; k < directions; ++k) {
      float angle = kTurn * float(k) / float(directions);
      vec2 at = v_TexCoord + vec2(cos(angle), sin(angle)) * float(d) * u_vTexel;
      rim = max(rim, texture(kw_BaseTexture, at).a);
    }
  }
  float under = rim * (1.0 - glyph.a);
  float alpha = glyph.a + under;
  vec3 rgb = alpha > 0.0 ? (glyph.rgb * glyph.a + u_vOutlineColor * under) / alpha : u_vOutlineColor;
  o_Colour = vec4(rgb, alpha);
}
