// The item tint shader: the sprite tinted by u_color and brightened towards white by u_flash.
in vec4 v_Colour;
in vec2 v_TexCoord;

uniform sampler2D kw_BaseTexture;
uniform vec4 u_color;
uniform float u_flash;

out vec4 o_Colour;

void main() {
  vec4 base = texture(kw_BaseTexture, v_TexCoord) * v_Colour;
  o_Colour = vec4(mix(base.rgb * u_color.rgb, vec3(1.0), u_flash), base.a * u_color.a);
}
