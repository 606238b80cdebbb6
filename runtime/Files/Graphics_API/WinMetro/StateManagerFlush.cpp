// The device layer's flush before a draw: the marked state records go to the device, and for the
// built-in programs the marked constant buffers are uploaded and bound.
#include <cstring>

#include "host/gpu/GpuContext.h"
#include "host/gpu/GpuDevice.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Display.h"
#include "runtime/Files/Graphics_API/WinMetro/StateManager.h"

using namespace host::gpu;

namespace {

constexpr uint32_t kVertexSlotTransforms = 0, kVertexSlotMaterial = 1, kVertexSlotLights = 2;
constexpr uint32_t kPixelSlotMaterial = 0;

// Fills a constant buffer with `bytes`, making the buffer on first use; false when it could not
// be made (the draw goes on without it).
bool Upload(Buffer** buffer, const void* bytes, uint32_t size) {
  if (!*buffer) {
    GR_CHECK(CreateBuffer(g_Display.device, {size, Usage::Default, kBindConstantBuffer, 0}, bytes,
                          buffer),
             "GR_D3D_Device->CreateBuffer");
    return *buffer != nullptr;
  }
  UpdateSubresource(g_Display.context, *buffer, nullptr, bytes);
  return true;
}

// Uploads `fresh` unless the buffer holds it already (`sent`: what it was last filled with), as
// it does when a matrix was set and set back, or a game shader's draw took the slots between two
// built-in draws; false when there is no buffer.
template <typename T>
bool Send(Buffer** buffer, T* sent, const T& fresh) {
  if (*buffer && std::memcmp(sent, &fresh, sizeof fresh) == 0) return true;
  if (!Upload(buffer, &fresh, sizeof fresh)) return false;
  *sent = fresh;
  return true;
}

void SendConstants(uint32_t dirty) {
  DeviceContext* c = g_Display.context;
  StateManager& m = g_StateManager;
  if (dirty & kDirtyTransforms) {
    TransformConstants t;
    StateManager_FillTransforms(&t);
    if (Send(&m.transforms, &m.sentTransforms, t))
      VSSetConstantBuffer(c, kVertexSlotTransforms, m.transforms);
  }
  if (dirty & kDirtyVertexMaterial) {
    VertexMaterialConstants v;
    StateManager_FillVertexMaterial(g_StateShadow, &v);
    if (Send(&m.vertexMaterial, &m.sentVertexMaterial, v))
      VSSetConstantBuffer(c, kVertexSlotMaterial, m.vertexMaterial);
  }
  if (dirty & kDirtyLights) {
    LightConstants l;
    StateManager_FillLights(g_DeviceLights, &l);
    if (Send(&m.lights, &m.sentLights, l)) VSSetConstantBuffer(c, kVertexSlotLights, m.lights);
  }
  if (dirty & kDirtyPixelMaterial) {
    PixelMaterialConstants p;
    StateManager_FillPixelMaterial(g_StateShadow, &p);
    if (Send(&m.pixelMaterial, &m.sentPixelMaterial, p))
      PSSetConstantBuffer(c, kPixelSlotMaterial, m.pixelMaterial);
  }
}

void SendSamplers(uint32_t dirty) {
  StateManager& m = g_StateManager;
  bool limitedMaxLod = g_Display.featureLevel <= kFeatureLevel9_3;
  int highest = -1;
  for (int stage = 0; stage < 8; ++stage) {
    if (!(dirty & (kDirtySamplerStage0 << stage))) continue;
    m.samplers[stage] = StateManager_DescribeSampler(g_StateShadow, stage, limitedMaxLod);
    m.samplersBuilt |= 1u << stage;
    highest = stage;
  }
  if (highest >= 0) PSSetSamplers(g_Display.context, 0, uint32_t(highest + 1), m.samplers);
}

}  // namespace

void StateManager_Flush(bool withConstants) {
  StateManager& m = g_StateManager;
  if (m.dirty == 0 || !g_Display.context) return;
  DeviceContext* c = g_Display.context;
  if (withConstants) SendConstants(m.dirty);
  if (m.dirty & kDirtyBlend) {
    m.blend = StateManager_DescribeBlend(g_StateShadow);
    m.blendBuilt = true;
    SetBlendState(c, m.blend);
  }
  if (m.dirty & kDirtyDepthStencil) {
    m.depthStencil = StateManager_DescribeDepthStencil(g_StateShadow);
    m.depthStencilBuilt = true;
    SetDepthStencilState(c, m.depthStencil, static_cast<uint32_t>(g_StateShadow.stencilRef));
  }
  if (m.dirty & kDirtyRasterizer) {
    m.rasterizer = StateManager_DescribeRasterizer(g_StateShadow);
    m.rasterizerBuilt = true;
    SetRasterizerState(c, m.rasterizer);
  }
  if (m.dirty & kDirtySamplers) SendSamplers(m.dirty);
  // A game shader's draw leaves the built-in constants to the next built-in draw.
  m.dirty = withConstants ? 0 : (m.dirty & kDirtyConstants);
}

void StateManager_ReleaseAll() {
  StateManager& m = g_StateManager;
  Release(m.transforms);
  Release(m.lights);
  Release(m.pixelMaterial);
  Release(m.vertexMaterial);
  m = StateManager{};
}
