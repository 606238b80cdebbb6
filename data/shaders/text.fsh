// The standard text fragment: the glyph's texel tinted by the vertex colour.
in vec4 v_Colour;
in vec2 v_TexCoord;
in float v_ScaleDist;

uniform sampler2D kw_BaseTexture;

out vec4 o_Colour;

void main() { o_Colour = texture(kw_BaseTexture, v_TexCoord) * v_Colour; }
