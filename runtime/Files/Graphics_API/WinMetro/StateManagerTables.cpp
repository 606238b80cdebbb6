// How the engine's numbers map onto the device's: blend factors, comparisons, stencil operations
// and sampler filters, and the state records built from the shadow.
#include <cfloat>

#include "runtime/Files/Graphics_API/WinMetro/StateManager.h"

using namespace host::gpu;

// Translates the shadow's engine numbers into device values and assembles them into the records
// that the flush sends. The functions keep no state: the result depends on the arguments alone.
// Numbers outside a known range get a fixed fallback (Zero for blend factors, Always for
// comparisons, Keep for stencil operations), so an unchecked value stored by a setter never
// reaches the device as an invalid enum.
Blend StateManager_ColourBlendFactor(int32_t v) {
  // The engine numbers are the device's own, apart from the two it has no colour factor for.
  if ((v >= 2 && v <= 11) || v == 14 || v == 15) return static_cast<Blend>(v);
  // Takes 1, 12, 13 and everything outside 2 to 15.
  return Blend::Zero;
}

// Factor 3 keeps its number in the colour part but becomes SrcAlpha here, and 9 becomes DestAlpha.
Blend StateManager_AlphaBlendFactor(int32_t v) {
  // Colour factors read the alpha channel for the alpha part.
  switch (v) {
    case 2:
      return Blend::One;
    case 3:
    case 5:
      return Blend::SrcAlpha;
    case 4:
    case 6:
      return Blend::InvSrcAlpha;
    case 7:
    case 9:
      return Blend::DestAlpha;
    case 8:
    case 10:
      return Blend::InvDestAlpha;
    case 11:
      return Blend::SrcAlphaSat;
    case 14:
      return Blend::BlendFactor;
    case 15:
      return Blend::InvBlendFactor;
    default:
      return Blend::Zero;
  }
}

Comparison StateManager_Comparison(int32_t v) {
  // Both 0 and 8 give Always.
  return v >= 1 && v <= 7 ? static_cast<Comparison>(v) : Comparison::Always;
}

StencilOp StateManager_StencilOp(int32_t v) {
  return v >= 2 && v <= 8 ? static_cast<StencilOp>(v) : StencilOp::Keep;
}

uint32_t StateManager_SamplerFilter(int32_t magFilter, int32_t minFilter, int32_t mipFilter) {
  // Mip filter 2 overrides the minification and magnification settings.
  if (mipFilter == 2) return kFilterAnisotropic;
  // The three choices combine as bits: min 1, mag 0, mip 1 gives kFilterMinLinear |
  // kFilterMipLinear.
  uint32_t filter = 0;
  if (minFilter == 1) filter |= kFilterMinLinear;
  if (magFilter == 1) filter |= kFilterMagLinear;
  if (mipFilter == 1) filter |= kFilterMipLinear;
  return filter;
}

BlendDesc StateManager_DescribeBlend(const StateShadow& s) {
  BlendDesc d;
  d.enable = s.blendEnable != 0;
  d.srcColor = StateManager_ColourBlendFactor(s.colourSource);
  d.destColor = StateManager_ColourBlendFactor(s.colourDest);
  d.srcAlpha = StateManager_AlphaBlendFactor(s.alphaSource);
  d.destAlpha = StateManager_AlphaBlendFactor(s.alphaDest);
  d.writeMask = s.colourWriteMask & 0xF;
  return d;
}

DepthStencilDesc StateManager_DescribeDepthStencil(const StateShadow& s) {
  DepthStencilDesc d;
  d.depthEnable = s.depthEnable != 0;
  d.depthWrite = s.depthWrite != 0;
  d.depthFunc = StateManager_Comparison(s.depthFunc);
  d.stencilEnable = s.stencilEnable != 0;
  // The masks keep their low eight bits, the width of the stencil buffer: 0xFFFFFFFF becomes 0xFF.
  d.stencilReadMask = static_cast<uint8_t>(s.stencilReadMask);
  d.stencilWriteMask = static_cast<uint8_t>(s.stencilWriteMask);
  StencilFaceDesc face;
  face.fail = StateManager_StencilOp(s.stencilFail);
  face.depthFail = StateManager_StencilOp(s.stencilDepthFail);
  face.pass = StateManager_StencilOp(s.stencilPass);
  face.func = StateManager_Comparison(s.stencilFunc);
  // The shadow has one set of stencil operations, so both faces share it.
  d.front = d.back = face;
  return d;
}

RasterizerDesc StateManager_DescribeRasterizer(const StateShadow& s) {
  RasterizerDesc d;
  d.wireframe = s.fillMode == 1 || s.fillMode == 2;
  d.cull = s.cullMode == 1 ? CullMode::Front : s.cullMode == 2 ? CullMode::Back : CullMode::None;
  // Clockwise triangles are the front faces, so cull mode 1 drops the clockwise ones and 2 the
  // others.
  d.frontCounterClockwise = false;
  // Scissoring is on whatever the shadow holds, so drawing is limited by the scissor rectangle set
  // on the context.
  d.scissorEnable = true;
  return d;
}

SamplerDesc StateManager_DescribeSampler(const StateShadow& s, int32_t stage, bool limitedMaxLod) {
  SamplerDesc d;
  d.filter = StateManager_SamplerFilter(s.magFilter[stage], s.minFilter[stage], s.mipFilter[stage]);
  d.addressU = s.addressU[stage] != 0 ? TextureAddress::Clamp : TextureAddress::Wrap;
  d.addressV = s.addressV[stage] != 0 ? TextureAddress::Clamp : TextureAddress::Wrap;
  d.mipLodBias = s.lodBias[stage];
  // Zero and negative values become 1, since the cast would turn -1 into a huge number.
  d.maxAnisotropy = s.maxAnisotropy[stage] > 0 ? static_cast<uint32_t>(s.maxAnisotropy[stage]) : 1;
  d.minLod = s.minLod[stage];
  // Feature levels up to 9_3 accept no other maximum, so the stage's own maxLod is ignored there.
  d.maxLod = limitedMaxLod ? FLT_MAX : s.maxLod[stage];
  return d;
}
