// The "3D" group of built-ins: the GPU state built-ins (gpu_get_*, gpu_set_*, the state stack and
// the ds_map form), draw_flush and draw_texture_flush, then the matrix and light built-ins.
#pragma once

// Registers the group's 100 names in their fixed order.
void GpuState_RegisterBuiltins();

// The render-state and sampler-state rows, registered in that order by the routine above.
void GpuState_RegisterRenderBuiltins();
void GpuState_RegisterSamplerBuiltins();
