// The dice palette shader: a die's grey levels pick their colour from a row of the palette
// texture (u_row), shifted by u_coord; the texel's alpha and the vertex colour stay.
in vec4 v_Colour;
in vec2 v_TexCoord;

uniform sampler2D kw_BaseTexture;
uniform sampler2D u_palette;
uniform float u_row;
uniform vec2 u_coord;

out vec4 o_Colour;

void main() {
  vec4 base = texture(kw_BaseTexture, v_TexCoord);
  vec4 colour = texture(u_palette, vec2(base.r, u_row) + u_coord);
  o_Colour = vec4(colour.rgb, base.a) * v_Colour;
}
