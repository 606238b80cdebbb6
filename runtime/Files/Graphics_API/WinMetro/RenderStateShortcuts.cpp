// Shortcuts over the render-state cache: blend presets, the lighting switch, filtering of all
// stages, and the cache's entries in the graphics hooks.
#include "runtime/Files/Graphics_API/WinMetro/GraphicsHooks.h"
#include "runtime/Files/Graphics_API/WinMetro/RenderStateManager.h"

namespace {

// Changes groups of cached states with one call and exposes the cache through the graphics hooks.
// The setters here write pending values in g_RenderStateManager, so the device layer sees a change
// at the next Flush; the applyAllRenderStates hook flushes at once. SetBlendPair gives colour and
// alpha the same factors, which keeps each preset to one pair.
void SetBlendPair(int32_t source, int32_t dest) {
  g_RenderStateManager.SetRenderState(kRenderStateSourceBlend, source);
  g_RenderStateManager.SetRenderState(kRenderStateSourceBlendAlpha, source);
  g_RenderStateManager.SetRenderState(kRenderStateDestBlend, dest);
  g_RenderStateManager.SetRenderState(kRenderStateDestBlendAlpha, dest);
}

}  // namespace

void RenderStateManager_SetBlendPreset(int32_t mode) {
  switch (mode) {
    case 1:  // additive
      SetBlendPair(kBlendSourceAlpha, kBlendOne);
      break;
    case 2:
      SetBlendPair(kBlendSourceAlpha, kBlendInverseSourceColour);
      break;
    case 3:  // subtractive
      SetBlendPair(kBlendZero, kBlendInverseSourceColour);
      break;
    // Mode 0 and unknown numbers such as 7 land here, so no mode is refused.
    default:
      SetBlendPair(kBlendSourceAlpha, kBlendInverseSourceAlpha);
      break;
  }
}

void GR_SetLightingEnable(uint8_t on) {
  // The byte is stored as given, not reduced to 0 or 1, so the cache treats 1 and 2 as different
  // values.
  g_RenderStateManager.SetRenderState(kRenderStateLighting, on);
}

void GR_SetInterpolationAll(bool linear) {
  for (int32_t stage = 0; stage < kSamplerStageCount; ++stage) {
    // The mip filter (id 4) is left as it was.
    g_RenderStateManager.SetSamplerState(stage, kSamplerMagFilter, linear ? 1 : 0);
    g_RenderStateManager.SetSamplerState(stage, kSamplerMinFilter, linear ? 1 : 0);
  }
}

bool GR_GetInterpolation() {
  // Speaks for the other stages only while all stages are set together.
  return g_RenderStateManager.GetSamplerState(0, kSamplerMagFilter) == 1;
}

void RenderStateManager_InstallHooks() {
  g_GraphicsHooks.setRenderStateDefaults = [] { g_RenderStateManager.SetDefaults(); };
  g_GraphicsHooks.applyAllRenderStates = [] { g_RenderStateManager.ApplyAll(); };
  g_GraphicsHooks.setRenderState = [](int id, int value) {
    g_RenderStateManager.SetRenderState(id, value);
  };
  // Gives the applied value: between a setter and the next Flush this is still the old one.
  g_GraphicsHooks.appliedSamplerState = [](int stage, int id) {
    return g_RenderStateManager.GetAppliedSamplerState(stage, id);
  };
  g_GraphicsHooks.setInterpolationAll = GR_SetInterpolationAll;
}
