// The engine's own programs, in GLSL: the colour pair (position and colour) and the textured
// pair (position, colour and texture coordinate) that draw whenever no program of the game is
// set. Their constant blocks keep the byte layout the engine fills:
//   vertex slot 0 "ModelViewProjectionConstantBuffer": worldmat, worldviewmat, worldviewprojmat
//     (three 4 x 4 float matrices, rows in order, applied to row vectors), 192 bytes;
//   vertex slot 1 "VertexMaterialConstantBuffer": int lightingenable, int fogenable,
//     float fogstart, float rcpfogrange, 16 bytes;
//   pixel slot 0 "PixelMaterialConstantBuffer": int fogenable, float fogcol[3],
//     int alphatestenable, float alpharef (0..1), 8 bytes of padding, 32 bytes;
//   texture stage 0 "simpleTexture".
#pragma once
#include "host/gpu/GpuTypes.h"

namespace host::gpu {

enum class BuiltinProgram { Colour, Textured };

const char* BuiltinVertexSource(BuiltinProgram program);
const char* BuiltinPixelSource(BuiltinProgram program);
// The bindings that CreateProgram needs for either pair.
const ProgramBinding* BuiltinProgramBindings(uint32_t* count);

}  // namespace host::gpu
