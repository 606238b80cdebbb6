// The item tint shader: the sprite multiplied by the tint u_color (red, green, blue in 0..1, white
// for no gem). u_flash is how much of the sprite shows: 1 for a normal draw, falling towards 0 as
// the figure flashes white (a hurt's first frames, an item being deleted). The sprite's own alpha
// stays.
in vec4 v_Colour;
in vec2 v_TexCoord;

uniform sampler2D kw_BaseTexture;
uniform vec3 u_color;
uniform float u_flash;

out vec4 o_Colour;

void main() {
  vec4 base = texture(kw_BaseTexture, v_TexCoord) * v_Colour;
  o_Colour = vec4(mix(vec3(1.0), base.rgb * u_color, clamp(u_flash, 0.0, 1.0)), base.a);
}
