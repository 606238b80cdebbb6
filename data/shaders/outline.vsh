// The vertex program of the outline bake and of the distortion, dice palette and item tint
// shaders: position through the world-view-projection transform, colour and texture coordinate
// passed on.
layout(location = 0) in vec3 in_Position;
layout(location = 1) in vec4 in_Colour;
layout(location = 4) in vec2 in_TextureCoord;

uniform mat4 kw_Matrices[5];

out vec4 v_Colour;
out vec2 v_TexCoord;

void main() {
  gl_Position = KV_CLIP(vec4(in_Position, 1.0) * kw_Matrices[4]);
  v_Colour = in_Colour;
  v_TexCoord = in_TextureCoord;
}
