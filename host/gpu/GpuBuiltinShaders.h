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
#include <cstdint>
#include <string>

#include "host/gpu/GpuTypes.h"

namespace host::gpu {

enum class BuiltinProgram { Colour, Textured };

// What a pixel stage does beyond its colour and texture, each read from the pixel constants
// where the variant has it; the engine draws with the variant of just the features in force.
constexpr uint32_t kBuiltinAlphaTest = 0x1;
constexpr uint32_t kBuiltinFog = 0x2;
constexpr uint32_t kBuiltinAllFeatures = kBuiltinAlphaTest | kBuiltinFog;
constexpr uint32_t kBuiltinVariantCount = kBuiltinAllFeatures + 1;

const char* BuiltinVertexSource(BuiltinProgram program);
// Every feature by default: that variant draws right whatever the constants say.
const char* BuiltinPixelSource(BuiltinProgram program, uint32_t features = kBuiltinAllFeatures);
// True for the textured pair: its pixel stage reads stage 0 at the texture coordinate its vertex
// stage gives ("v_TexCoord") and nowhere else.
bool IsBuiltinTextured(const char* vertexSource, const char* pixelSource);
// What a program's pixel stage writes of the vertex colour just as the vertex gives it: its
// alpha (the colour pair: its alpha test only discards), or all of it (the colour pair without
// fog, which moves the colour towards the fog's).
enum class PassedColour : uint8_t { None, Alpha, All };
PassedColour PassedVertexColour(const char* vertexSource, const char* pixelSource);
// Either pair's stage (as given to the compiler) with its vertex colour flat, not interpolated:
// the same picture wherever a draw's vertices share one colour, for a software rasteriser a
// cheaper pixel stage. False, `text` as it was, when the stage declares no vertex colour.
bool MakeVertexColourFlat(std::string* text);
// True when `vertexSource` is the vertex stage of either pair (`which`).
bool IsBuiltinVertex(const char* vertexSource, BuiltinProgram* which);
// False when `bindings` bind either vertex block of the pairs elsewhere than where the engine
// fills it (vertex slots 0 and 1); `bindsBoth`: also false unless they bind both there.
bool KeepsBuiltinVertexBlocks(const ProgramBinding* bindings, uint32_t count, bool bindsBoth);
// The bindings that CreateProgram needs for either pair.
const ProgramBinding* BuiltinProgramBindings(uint32_t* count);

}  // namespace host::gpu
