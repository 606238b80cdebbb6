// A draw whose every vertex is opaque, or opaque white, drawn through a pixel stage that writes
// the vertex colour as it is, blends exactly as a simpler state does: a factor of the source's
// alpha (or colour) is one, one minus it zero, and a blend that then keeps the source over
// nothing is no blend at all. On a software rasteriser an unblended fill, or one that reads no
// source, costs a third to a half less (a layer of lights: discs drawn white, opaque). And
// vertices of one colour draw through the pair's flat form (Program::flatName): nothing to
// interpolate, the same colour at every pixel.
#pragma once
#include <cstddef>
#include <cstdint>

#include "host/gpu/GpuBuiltinShaders.h"
#include "host/gpu/GpuTypes.h"

namespace host::gpu {

struct InputLayout;

constexpr uint8_t kOpaqueVertices = 1;  // every vertex's alpha is one
constexpr uint8_t kWhiteVertices = 2;   // and its colour white
constexpr uint8_t kOneColour = 4;       // every vertex of one colour (Program::flatName draws it)

// What the vertices (`size` bytes, `stride` apart) tell of their colour: kOneColour; and, of the
// colour a pixel stage that passes `passed` of it writes, kOpaqueVertices, with kWhiteVertices
// where it passes all of it. 0 when the layout gives no colour of four normalised bytes.
uint8_t VertexColourFacts(const InputLayout* layout, PassedColour passed, const uint8_t* bytes, size_t size,
                          uint32_t stride);

// `blend` as a draw of those facts blends, on targets of eight bits a channel.
BlendDesc FoldBlend(const BlendDesc& blend, uint8_t facts);

}  // namespace host::gpu
