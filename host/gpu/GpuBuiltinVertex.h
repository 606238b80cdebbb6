// The vertex stage of the engine's own programs (GpuBuiltinShaders.cpp) run on the processor:
// what a look at a changed frame would otherwise capture of a draw through them, in the
// capture's layout (CapturedOutputs): for the textured pair the clip-space position, the texture
// coordinate, the colour and the fog; for the colour pair the position, the colour and the fog.
#pragma once
#include <cstdint>

#include "host/gpu/GpuInternal.h"

namespace host::gpu {

constexpr uint32_t kBuiltinColourFloats = 9;
constexpr uint32_t kBuiltinTexturedFloats = 11;
// The bytes the stage reads of its two blocks: three 4 x 4 matrices; the vertex material.
constexpr uint32_t kBuiltinTransformBytes = 192;
constexpr uint32_t kBuiltinMaterialBytes = 16;

// The locations of the stage's inputs: in_Position, in_Colour, in_TexCoord.
constexpr GLuint kBuiltinInputLocations[3] = {0, 1, 4};
constexpr GLuint kBuiltinColourLocation = kBuiltinInputLocations[1];

// The layout's attribute that feeds `location` (the last of the layout's for it, as pointed);
// null: none, the input then reads (0, 0, 0, 1).
const VertexAttribute* AttributeFeeding(const InputLayout* layout, GLuint location);

// A draw through either pair, of vertices in memory.
struct BuiltinVertexDraw {
  const uint8_t* vertices;
  uint32_t vertexCount, stride;
  const InputLayout* layout;
  const uint8_t* transforms;  // kBuiltinTransformBytes: worldmat, worldviewmat, worldviewprojmat
  const uint8_t* material;    // kBuiltinMaterialBytes: lightingenable, fogenable, fogstart, rcpfogrange
  GLenum topology;            // as drawn
  bool textured;
  bool clipControl;           // else the stage flips y and maps depth itself
};

// True when each attribute the stage reads comes whole from within a vertex's `stride`, as a
// float the GPU reads it as (not an integer attribute).
bool CanRunBuiltinVertex(const InputLayout* layout, uint32_t stride);

// Writes the outputs of the `captured` vertices the capture of the draw gives (its primitives
// as triangles or lines, in the order transform feedback writes them).
void RunBuiltinVertex(const BuiltinVertexDraw& draw, uint32_t captured, float* out);

}  // namespace host::gpu
