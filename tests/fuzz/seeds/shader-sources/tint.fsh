in vec4 v_Colour;
out vec4 o_Colour;
uniform vec4 u_tint;
void main() { o_Colour = v_Colour * u_tint; }
