in vec3 in_Position;
in vec4 in_Colour;
out vec4 v_Colour;
uniform mat4 kw_Matrices[5];
void main() { v_Colour = in_Colour; gl_Position = kw_Matrices[4] * vec4(in_Position, 1.0); }
