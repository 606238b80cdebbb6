// The text vertex program of both text shaders. A vertex carries its corner (x, y), the packed
// index (character x 1000 + line), the offset to its quad's centre, sprite data, effect bits,
// colour, texture coordinate and distance scale. Effects move the corner about the quad's centre;
// the typewriter fades characters in by their index.
layout(location = 0) in vec3 in_Position;
layout(location = 3) in vec3 in_Normal;
layout(location = 1) in vec4 in_Colour;
layout(location = 4) in vec2 in_TextureCoord;
layout(location = 2) in vec2 in_Colour2;

uniform mat4 kw_Matrices[5];
uniform float u_fTime;
uniform vec4 u_vColourBlend;
uniform vec4 u_vFog;
uniform float u_aDataFields[20];
uniform float u_aBezier[6];
uniform float u_fBlinkState;
uniform int u_iTypewriterMethod;
uniform int u_iTypewriterCharMax;
uniform float u_fTypewriterWindowArray[8];
uniform float u_fTypewriterSmoothness;
uniform vec2 u_vTypewriterStartPos;
uniform vec2 u_vTypewriterStartScale;
uniform float u_fTypewriterStartRotation;
uniform float u_fTypewriterAlphaDuration;
uniform vec2 u_vOutputSize;

out vec4 v_Colour;
out vec2 v_TexCoord;
out float v_ScaleDist;

const float kPi = 3.14159265;

bool Effect(float flags, int bit) { return mod(floor(flags / exp2(float(bit))), 2.0) >= 1.0; }

vec2 Rotate(vec2 p, float degrees) {
  float r = radians(degrees);
  return vec2(cos(r) * p.x - sin(r) * p.y, sin(r) * p.x + cos(r) * p.y);
}

vec3 Hue(float h) {
  return clamp(abs(mod(h * 6.0 + vec3(0.0, 4.0, 2.0), 6.0) - 3.0) - 1.0, 0.0, 1.0);
}

vec2 BezierPoint(float t) {
  float u = 1.0 - t;
  return 3.0 * u * u * t * vec2(u_aBezier[0], u_aBezier[1]) + 3.0 * u * t * t * vec2(u_aBezier[2], u_aBezier[3]) +
         t * t * t * vec2(u_aBezier[4], u_aBezier[5]);
}

// How far the typewriter has revealed a character: 1 shown, 0 hidden. Behind a window's tail a
// character is whole; between tail and head it fades in over the smoothness. Every entry of the
// window array is read, so the program keeps all eight. Methods from 16 on fade out.
float Reveal(float index) {
  if (u_iTypewriterMethod == 0) return 1.0;
  if (u_iTypewriterCharMax > 0) index = float(u_iTypewriterCharMax) - index;
  float shown = 0.0;
  for (int i = 0; i < 8; i += 2) {
    float head = u_fTypewriterWindowArray[i], tail = u_fTypewriterWindowArray[i + 1];
    float s = index < tail ? 1.0 : clamp((head - index) / max(u_fTypewriterSmoothness, 0.001), 0.0, 1.0);
    shown = max(shown, s);
  }
  return u_iTypewriterMethod > 15 ? 1.0 - shown : shown;
}

void main() {
  float index = floor(in_Position.z / 1000.0);
  float flags = in_Normal.z;
  vec2 centre = in_Position.xy + vec2(in_Normal.x, in_Colour2.y);
  vec2 corner = in_Position.xy - centre;
  vec4 colour = in_Colour;

  if (Effect(flags, 4)) corner = Rotate(corner, u_aDataFields[7] * sin(u_aDataFields[8] * u_fTime));
  if (Effect(flags, 5)) corner *= 1.0 + u_aDataFields[9] * (0.5 + 0.5 * sin(u_aDataFields[10] * u_fTime + index));
  if (Effect(flags, 6)) centre.y += u_aDataFields[11] * sin(u_aDataFields[13] * u_fTime + u_aDataFields[12] * index);
  if (Effect(flags, 1)) centre.y += u_aDataFields[0] * sin(u_aDataFields[2] * u_fTime + index * kPi * 2.0 / u_aDataFields[1]);
  if (Effect(flags, 2) || Effect(flags, 8)) {
    float seed = fract(sin(index * 12.9898 + floor(u_fTime * (u_aDataFields[4] + u_aDataFields[19]))) * 43758.5453);
    centre += (vec2(seed, fract(seed * 7.31)) - 0.5) * 2.0 * (Effect(flags, 2) ? u_aDataFields[3] : u_aDataFields[17]);
    if (Effect(flags, 8)) corner *= mix(1.0, u_aDataFields[18], seed);
  }
  if (Effect(flags, 3)) colour.rgb *= Hue(u_aDataFields[5] * index * 0.1 + u_aDataFields[6] * u_fTime);
  if (Effect(flags, 7)) colour.rgb = mix(colour.rgb, Hue(u_aDataFields[14] * u_fTime + index * 0.1),
                                         u_aDataFields[16] / 255.0) * (u_aDataFields[15] / 180.0);
  if (Effect(flags, 9)) colour.a *= u_fBlinkState;

  float shown = Reveal(index);
  float eased = 1.0 - shown;
  corner = Rotate(corner * mix(vec2(1.0), u_vTypewriterStartScale, eased), u_fTypewriterStartRotation * eased);
  centre += u_vTypewriterStartPos * eased;
  colour.a *= clamp(shown / max(u_fTypewriterAlphaDuration, 0.001), 0.0, 1.0);

  if (u_aBezier[4] != 0.0 || u_aBezier[5] != 0.0) centre = BezierPoint(in_Position.x) + vec2(0.0, centre.y - in_Position.y);

  colour *= u_vColourBlend;
  colour.rgb = mix(colour.rgb, u_vFog.rgb, u_vFog.a);
  vec4 p = vec4(centre + corner, 0.0, 1.0) * kw_Matrices[4];
  if (u_vOutputSize.x > 0.0 && u_vOutputSize.y > 0.0) p.xy = floor(p.xy / p.w * u_vOutputSize * 0.5 + 0.5) / (u_vOutputSize * 0.5) * p.w;
  gl_Position = KV_CLIP(p);
  v_Colour = colour;
  v_TexCoord = in_TextureCoord;
  v_ScaleDist = in_Colour2.x;
}
