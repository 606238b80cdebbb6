// The distortion shader of the map's lava zone: the picture sampled at places pushed about by the
// distortion texture, which drifts with `time`.
in vec4 v_Colour;
in vec2 v_TexCoord;

uniform sampler2D kw_BaseTexture;
uniform sampler2D distort_tex;
uniform float time;

out vec4 o_Colour;

void main() {
  vec2 drift = texture(distort_tex, v_TexCoord + vec2(time, time * 0.5)).rg - 0.5;
  o_Colour = texture(kw_BaseTexture, v_TexCoord + drift * 0.01) * v_Colour;
}
