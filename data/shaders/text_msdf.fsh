// The distance-field text fragment: the median of the three channels is the distance to the
// glyph's edge; the range (scaled by the quad's distance scale) turns it into coverage, with a
// border around the glyph and a shadow sampled at an offset behind it.
in vec4 v_Colour;
in vec2 v_TexCoord;
in float v_ScaleDist;

uniform sampler2D kw_BaseTexture;
uniform vec2 u_vTexel;
uniform float u_fMSDFRange;
uniform vec4 u_vShadowColour;
uniform vec2 u_vShadowOffset;
uniform vec3 u_vBorderColour;
uniform float u_fBorderThickness;

out vec4 o_Colour;

float Distance(vec2 uv) {
  vec3 s = texture(kw_BaseTexture, uv).rgb;
  return max(min(s.r, s.g), min(max(s.r, s.g), s.b)) - 0.5;
}

void main() {
  float range = max(u_fMSDFRange * v_ScaleDist, 0.001);
  float d = Distance(v_TexCoord) * range;
  float fill = clamp(d + 0.5, 0.0, 1.0);
  float border = clamp(d + u_fBorderThickness + 0.5, 0.0, 1.0);
  float shadow = clamp(Distance(v_TexCoord - u_vShadowOffset * u_vTexel) * range + u_fBorderThickness + 0.5, 0.0, 1.0);
  vec4 c = vec4(mix(u_vBorderColour, v_Colour.rgb, fill), border * v_Colour.a);
  vec4 s = vec4(u_vShadowColour.rgb, shadow * u_vShadowColour.a * v_Colour.a);
  o_Colour = mix(s, c, c.a);
}
