// Registration of the matrix built-ins (matrix_*) and the light built-ins (draw_set_lighting,
// draw_light_*), which belong to the "3D" group of built-ins.
#pragma once

void Matrix_RegisterBuiltins();
void Light_RegisterBuiltins();
