/*
 * Draws four-vertex strips with programs, layouts and buffers of its own, all kept in one shared
 * g_Fixed. Init makes them once a device exists, and the two strip functions return quietly until
 * then. Both strips go through Prepare, which sets the state, uploads the transforms and vertices
 * and issues the draw. Release clears g_Fixed again, so Init can follow it at any time.
 */
#include "runtime/Files/Graphics_API/WinMetro/FixedDraw.h"

#include <cstring>

#include "host/gpu/GpuBuiltinShaders.h"
#include "host/gpu/GpuContext.h"
#include "host/gpu/GpuDevice.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Display.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Functions.h"
#include "runtime/Files/Graphics_API/WinMetro/TexturePage.h"
#include "runtime/Platform/Console.h"

using namespace host::gpu;

namespace {

struct FixedDrawDevice {
  Program* colour = nullptr;
  Program* textured = nullptr;
  InputLayout* colourLayout = nullptr;
  InputLayout* texturedLayout = nullptr;
  Buffer* vertices = nullptr;
  Buffer* transforms = nullptr;      // world, world-view, world-view-projection
  Buffer* vertexMaterial = nullptr;  // lighting and fog off
  Buffer* pixelMaterial = nullptr;   // fog and alpha test off
};

FixedDrawDevice g_Fixed;

// Sized for the larger vertex: 4 * 24 = 96 bytes, so a colour strip of 4 * 16 = 64 bytes fits as
// well.
constexpr uint32_t kVertexBytes = 4 * sizeof(FixedTexturedVertex);

// The zeros are the initial contents, so `bytes` must not exceed 192. The two material buffers are
// not written again, and their zeros are what keeps lighting, fog and the alpha test off.
Buffer* MakeConstants(uint32_t bytes) {
  uint8_t zeros[192] = {};
  Buffer* buffer = nullptr;
  GR_CHECK(CreateBuffer(g_Display.device, {bytes, Usage::Default, kBindConstantBuffer, 0}, zeros,
                        &buffer),
           "GR_D3D_Device->CreateBuffer");
  return buffer;
}

void Prepare(Program* program, InputLayout* layout, uint32_t stride, const void* vertices,
             const FixedDrawState& state) {
  DeviceContext* c = g_Display.context;
  BlendDesc blend;
  blend.enable = state.alphaBlend;
  blend.srcColor = blend.srcAlpha = Blend::SrcAlpha;
  blend.destColor = blend.destAlpha = Blend::InvSrcAlpha;
  blend.writeMask = state.colourWriteMask;
  SetBlendState(c, blend);
  DepthStencilDesc depth;
  // One flag drives test and write together, because Direct3D style depth writes happen only while
  // the depth test is on.
  depth.depthEnable = state.depthAlways;
  depth.depthWrite = state.depthAlways;
  depth.depthFunc = Comparison::Always;
  SetDepthStencilState(c, depth);
  SetRasterizerState(c, RasterizerDesc{});

  // Three 4x4 matrices of 16 floats (64 bytes) each, at float offsets 0, 16 and 32, fill the
  // 192-byte buffer exactly.
  float matrices[48];
  std::memcpy(matrices, g_Transforms[kTransformWorld].m, 64);
  std::memcpy(matrices + 16, g_Transforms[kTransformWorldView].m, 64);
  std::memcpy(matrices + 32, g_Transforms[kTransformWorldViewProjection].m, 64);
  UpdateSubresource(c, g_Fixed.transforms, nullptr, matrices);

  MappedSubresource mapped{};
  // Discarding gives fresh storage, so a strip still queued keeps its vertices. If mapping fails
  // nothing is drawn, but blend, depth and raster state have already changed, so the caller's
  // restore is still needed.
  if (Failed(Map(c, g_Fixed.vertices, MapType::WriteDiscard, &mapped))) return;
  std::memcpy(mapped.data, vertices, 4 * stride);
  Unmap(c, g_Fixed.vertices);

  SetProgram(c, program);
  VSSetConstantBuffer(c, 0, g_Fixed.transforms);
  VSSetConstantBuffer(c, 1, g_Fixed.vertexMaterial);
  PSSetConstantBuffer(c, 0, g_Fixed.pixelMaterial);
  IASetInputLayout(c, layout);
  IASetVertexBuffer(c, g_Fixed.vertices, stride, 0);
  IASetPrimitiveTopology(c, PrimitiveTopology::TriangleStrip);
  // Four strip vertices give two triangles, 0-1-2 and 1-2-3, so the corners must come in zigzag
  // order, not around the edge.
  Draw(c, 4, 0);
}

}  // namespace

void FixedDraw_Init() {
  // Dropping the old objects first keeps a repeated call from leaking them.
  FixedDraw_Release();
  if (!g_Display.device) return;
  // Its own constants keep fog and the alpha test off: the variants without them.
  g_Fixed.colour = GR_CreateBuiltinProgram(BuiltinProgram::Colour, 0);
  g_Fixed.textured = GR_CreateBuiltinProgram(BuiltinProgram::Textured, 0);
  // Offsets follow FixedColourVertex: three floats take 12 bytes, then the colour. The textured
  // layout below follows its struct likewise, with colour at 8 and position at 12.
  const InputElementDesc colour[] = {{"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0},
                                     {"COLOR", 0, DXGI_FORMAT_R8G8B8A8_UNORM, 0, 12}};
  const InputElementDesc textured[] = {{"TEXCOORD", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 0},
                                       {"COLOR", 0, DXGI_FORMAT_R8G8B8A8_UNORM, 0, 8},
                                       {"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 12}};
  GR_CHECK(CreateInputLayout(g_Display.device, colour, 2, &g_Fixed.colourLayout),
           "GR_D3D_Device->CreateInputLayout");
  GR_CHECK(CreateInputLayout(g_Display.device, textured, 3, &g_Fixed.texturedLayout),
           "GR_D3D_Device->CreateInputLayout");
  GR_CHECK(CreateBuffer(g_Display.device,
                        {kVertexBytes, Usage::Dynamic, kBindVertexBuffer, kCpuAccessWrite}, nullptr,
                        &g_Fixed.vertices),
           "GR_D3D_Device->CreateBuffer");
  g_Fixed.transforms = MakeConstants(192);
  g_Fixed.vertexMaterial = MakeConstants(16);
  g_Fixed.pixelMaterial = MakeConstants(32);
}

Program* FixedDraw_Program(BuiltinProgram which) {
  return which == BuiltinProgram::Colour ? g_Fixed.colour : g_Fixed.textured;
}

void FixedDraw_Release() {
  Release(g_Fixed.colour);
  Release(g_Fixed.textured);
  Release(g_Fixed.colourLayout);
  Release(g_Fixed.texturedLayout);
  Release(g_Fixed.vertices);
  Release(g_Fixed.transforms);
  Release(g_Fixed.vertexMaterial);
  Release(g_Fixed.pixelMaterial);
  // Null pointers are what the strip functions test before drawing.
  g_Fixed = FixedDrawDevice{};
}

void FixedDraw_ColourStrip(const FixedColourVertex vertices[4], const FixedDrawState& state) {
  if (!g_Display.device || !g_Fixed.colour || !g_Fixed.vertices) return;
  Prepare(g_Fixed.colour, g_Fixed.colourLayout, sizeof(FixedColourVertex), vertices, state);
}

void FixedDraw_TexturedStrip(TexturePage* page, const FixedTexturedVertex vertices[4],
                             const FixedDrawState& state) {
  if (!g_Display.device || !g_Fixed.textured || !g_Fixed.vertices) return;
  // Bound after the guard, so a skipped draw leaves stage 0 alone; Prepare itself touches no
  // texture.
  GR_SetTexture(0, page);
  Prepare(g_Fixed.textured, g_Fixed.texturedLayout, sizeof(FixedTexturedVertex), vertices, state);
}
