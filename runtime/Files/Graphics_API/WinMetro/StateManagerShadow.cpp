// The device layer's shadow of the engine's states, its saved copy, the device light state and
// the marks that say which record or constant buffer must be sent again.
#include "runtime/Files/Graphics_API/WinMetro/GraphicsHooks.h"
#include "runtime/Files/Graphics_API/WinMetro/RenderStateManager.h"
#include "runtime/Files/Graphics_API/WinMetro/StateManager.h"
#include "runtime/Files/Graphics_API/WinMetro/TexturePage.h"

// Records the engine's state changes and marks what they affect, without touching the device.
// Setters write g_StateShadow or g_DeviceLights and OR a bit into g_StateManager.dirty; the flush
// before a draw rebuilds the marked parts from them, so several changes between draws cost one
// rebuild. Setters do not compare with the old value, so setting the same value still marks. The
// g_Device copies below repeat four shadow fields and must change whenever those do.
StateShadow g_StateShadow;
StateManager g_StateManager;
DeviceLightState g_DeviceLights;
uint8_t g_DeviceDepthEnable = 0;
uint8_t g_DeviceLightingEnable = 0;
uint8_t g_DeviceFogEnable = 0;
int32_t g_DeviceCullMode = 0;

namespace {

// A single copy, not a stack: a second save overwrites the first. Lights and dirty bits are not
// part of it.
StateShadow g_SavedShadow;

// Needed after the shadow is changed without StateManager_SetRenderState, which updates these
// copies itself.
void RefreshSelectionCopies() {
  g_DeviceDepthEnable = g_StateShadow.depthEnable;
  g_DeviceLightingEnable = g_StateShadow.lightingEnable;
  g_DeviceFogEnable = g_StateShadow.fogEnable;
  g_DeviceCullMode = g_StateShadow.cullMode;
}

// Data files of the first generation set depth writes together with the depth test.
bool DepthTestAlsoWrites() {
  // Without the hook the answer is false, and the depth test leaves depth writes alone.
  return g_GraphicsHooks.layoutGeneration2 && !g_GraphicsHooks.layoutGeneration2();
}

// Compares before narrowing: 256 becomes 1, where a plain cast to uint8_t would give 0.
uint8_t Flag(int32_t value) { return value != 0 ? 1 : 0; }

}  // namespace

// Stores one value in the shadow and picks the bit of the record or constant buffer built from it.
// A new state needs both, or the device keeps the old value until something else marks the same
// record.
void StateManager_SetRenderState(int32_t id, int32_t value) {
  StateShadow& s = g_StateShadow;
  uint32_t bit = 0;
  switch (id) {
    case kRenderStateDepthTest:
      s.depthEnable = g_DeviceDepthEnable = Flag(value);
      // Here the order of calls matters: test on and then write off leaves writes off, while write
      // off and then test on turns them back on.
      if (DepthTestAlsoWrites()) s.depthWrite = Flag(value);
      bit = kDirtyDepthStencil;
      break;
    case kRenderStateFillMode:
      s.fillMode = value;
      bit = kDirtyRasterizer;
      break;
    case kRenderStateDepthWrite:
      s.depthWrite = Flag(value);
      bit = kDirtyDepthStencil;
      break;
    case kRenderStateAlphaTest:
      s.alphaTestEnable = Flag(value);
      bit = kDirtyPixelMaterial;
      break;
    case kRenderStateSourceBlend:
      s.colourSource = value;
      bit = kDirtyBlend;
      break;
    case kRenderStateDestBlend:
      s.colourDest = value;
      bit = kDirtyBlend;
      break;
    case kRenderStateSourceBlendAlpha:
      s.alphaSource = value;
      bit = kDirtyBlend;
      break;
    case kRenderStateDestBlendAlpha:
      s.alphaDest = value;
      bit = kDirtyBlend;
      break;
    case kRenderStateCullMode:
      s.cullMode = g_DeviceCullMode = value;
      bit = kDirtyRasterizer;
      break;
    case kRenderStateDepthFunc:
      s.depthFunc = value;
      bit = kDirtyDepthStencil;
      break;
    case kRenderStateAlphaRef:
      s.alphaRef = value;
      bit = kDirtyPixelMaterial;
      break;
    case kRenderStateBlendEnable:
      s.blendEnable = Flag(value);
      bit = kDirtyBlend;
      break;
    case kRenderStateFogEnable:
      s.fogEnable = g_DeviceFogEnable = Flag(value);
      // The flag is a field of both material buffers, so both must be sent again.
      bit = kDirtyPixelMaterial | kDirtyVertexMaterial;
      break;
    case kRenderStateFogColour:
      s.fogColour = static_cast<uint32_t>(value);
      bit = kDirtyPixelMaterial;
      break;
    case kRenderStateFogStart:
      // Fractional values arrive in an int32_t argument and go through RenderState_ToFloat, as the
      // sampler's LOD values do.
      s.fogStart = RenderState_ToFloat(value);
      bit = kDirtyVertexMaterial;
      break;
    case kRenderStateFogEnd:
      s.fogEnd = RenderState_ToFloat(value);
      bit = kDirtyVertexMaterial;
      break;
    case kRenderStateLighting:
      s.lightingEnable = g_DeviceLightingEnable = Flag(value);
      bit = kDirtyVertexMaterial;
      break;
    case kRenderStateColourWrite:
      // Keeps the low eight bits; StateManager_DescribeBlend later narrows them to four.
      s.colourWriteMask = static_cast<uint8_t>(value);
      bit = kDirtyBlend;
      break;
    case kRenderStateStencilEnable:
      s.stencilEnable = Flag(value);
      bit = kDirtyDepthStencil;
      break;
    case kRenderStateStencilFail:
      s.stencilFail = value;
      bit = kDirtyDepthStencil;
      break;
    case kRenderStateStencilDepthFail:
      s.stencilDepthFail = value;
      bit = kDirtyDepthStencil;
      break;
    case kRenderStateStencilPass:
      s.stencilPass = value;
      bit = kDirtyDepthStencil;
      break;
    case kRenderStateStencilFunc:
      s.stencilFunc = value;
      bit = kDirtyDepthStencil;
      break;
    case kRenderStateStencilRef:
      // The reference is not part of the depth-stencil record but an argument of
      // SetDepthStencilState, so it travels under the same bit.
      s.stencilRef = value;
      bit = kDirtyDepthStencil;
      break;
    case kRenderStateStencilReadMask:
      s.stencilReadMask = value;
      bit = kDirtyDepthStencil;
      break;
    case kRenderStateStencilWriteMask:
      s.stencilWriteMask = value;
      bit = kDirtyDepthStencil;
      break;
    default:
      // An unknown id changes nothing and marks nothing.
      return;
  }
  g_StateManager.dirty |= bit;
}

void StateManager_SetSamplerState(int32_t stage, int32_t id, int32_t value) {
  // The cast turns a negative stage into a huge number, so one comparison rejects both -1 and 8.
  if (static_cast<uint32_t>(stage) >= 8) return;
  StateShadow& s = g_StateShadow;
  switch (id) {
    case kSamplerMagFilter:
      s.magFilter[stage] = value;
      break;
    case kSamplerMinFilter:
      s.minFilter[stage] = value;
      break;
    case kSamplerAddressU:
      s.addressU[stage] = value;
      break;
    case kSamplerAddressV:
      s.addressV[stage] = value;
      break;
    case kSamplerMipFilter:
      s.mipFilter[stage] = value;
      break;
    case kSamplerMinMip:
      s.minLod[stage] = RenderState_ToFloat(value);
      break;
    case kSamplerMaxMip:
      s.maxLod[stage] = RenderState_ToFloat(value);
      break;
    case kSamplerMipBias:
      s.lodBias[stage] = RenderState_ToFloat(value);
      break;
    case kSamplerMaxAniso:
      s.maxAnisotropy[stage] = value;
      break;
    default:
      return;
  }
  // A stage without a texture gets its record when a texture comes onto it.
  if (g_TextureStages[stage]) g_StateManager.dirty |= kDirtySamplerStage0 << stage;
}

// Marks the stage whether or not it holds a texture. GR_SetTextureStage comes here through the
// hook when an empty stage receives a page, which picks up sampler values set while it was empty.
void StateManager_MarkSamplerDirty(int32_t stage) {
  if (static_cast<uint32_t>(stage) < 8) g_StateManager.dirty |= kDirtySamplerStage0 << stage;
}

// Puts back only the fields named here; depth function, stencil, fog and sampler values stay as
// they were. Cull mode 0 culls nothing and fill mode 3 is solid in
// StateManager_DescribeRasterizer.
void StateManager_Reset() {
  StateShadow& s = g_StateShadow;
  s.colourSource = s.alphaSource = kBlendOne;
  s.colourDest = s.alphaDest = kBlendZero;
  s.cullMode = 0;
  s.lightingEnable = 1;
  s.blendEnable = 0;
  s.depthEnable = 1;
  s.fillMode = 3;
  RefreshSelectionCopies();
  g_StateManager.dirty |= kDirtyAllObjects;
}

void StateManager_SaveShadow() { g_SavedShadow = g_StateShadow; }

void StateManager_RestoreShadow() {
  g_StateShadow = g_SavedShadow;
  RefreshSelectionCopies();
  // The device still has the records sent before the restore, so they must be built again from the
  // restored shadow.
  g_StateManager.dirty |= kDirtyAllObjects;
}

// Sends nothing itself. A flush without constants keeps the constant-buffer bits set for a later
// built-in draw.
void StateManager_MarkAllDirty() { g_StateManager.dirty |= kDirtyEverything; }

// Leaves the enabled flag alone, so a light can be described before or after it is switched on.
// For a type other than 1, the position goes out as a directional record and the range is not
// used.
void StateManager_SetLight(int32_t index, int32_t type, const float colour[4],
                           const float position[3], float range) {
  if (static_cast<uint32_t>(index) >= 8) return;
  DeviceLight& light = g_DeviceLights.lights[index];
  light.type = type;
  for (int i = 0; i < 4; ++i) light.colour[i] = colour[i];
  for (int i = 0; i < 3; ++i) light.position[i] = position[i];
  light.range = range;
  g_StateManager.dirty |= kDirtyLights;
}

void StateManager_SetLightEnabled(int32_t index, bool enabled) {
  if (static_cast<uint32_t>(index) >= 8) return;
  // Switching off keeps the light's description, so switching on again needs no new
  // StateManager_SetLight; meanwhile the slot is sent blank.
  g_DeviceLights.lights[index].enabled = enabled ? 1 : 0;
  g_StateManager.dirty |= kDirtyLights;
}

void StateManager_SetAmbient(const float colour[4]) {
  for (int i = 0; i < 4; ++i) g_DeviceLights.ambient[i] = colour[i];
  g_StateManager.dirty |= kDirtyLights;
}

// Other graphics code reaches this layer through these hooks, and callers such as
// GR_SetTextureStage skip a hook that is null. Until this has run, their marks are lost.
void StateManager_InstallHooks() {
  g_GraphicsHooks.resetDeviceLayer = StateManager_Reset;
  g_GraphicsHooks.markDeviceLayerDirty = StateManager_MarkAllDirty;
  g_GraphicsHooks.saveDeviceLayer = StateManager_SaveShadow;
  g_GraphicsHooks.restoreDeviceLayer = StateManager_RestoreShadow;
  g_GraphicsHooks.releaseStateObjects = StateManager_ReleaseAll;
  g_GraphicsHooks.markSamplerDirty = [](int stage) { StateManager_MarkSamplerDirty(stage); };
  // No setter here changes the transforms, so their own mark arrives through this hook.
  g_GraphicsHooks.markTransformsDirty = [] { g_StateManager.dirty |= kDirtyTransforms; };
}
