// The dice palette shader: a die's sprite is drawn in grey levels, and each level takes its
// colour from the palette sprite: column = the level (the red channel, in 16 steps), row = the
// die's colour (u_row). u_coord is the palette's left-top texture coordinate on its page; the
// palette is read texel by texel, so no filtering blends two colours. The texel's alpha and the
// vertex colour stay.
in vec4 v_Colour;
in vec2 v_TexCoord;

uniform sampler2D kw_BaseTexture;
uniform sampler2D u_palette;
uniform float u_row;
uniform vec2 u_coord;

out vec4 o_Colour;

const float kLevels = 16.0;

void main() {
  vec4 base = texture(kw_BaseTexture, v_TexCoord);
  ivec2 origin = ivec2(floor(u_coord * vec2(textureSize(u_palette, 0)) + 0.5));
  ivec2 cell = ivec2(int(base.r * (kLevels - 1.0) + 0.5), int(u_row + 0.5));
  vec4 colour = texelFetch(u_palette, origin + cell, 0);
  o_Colour = vec4(colour.rgb, base.a) * v_Colour;
}
