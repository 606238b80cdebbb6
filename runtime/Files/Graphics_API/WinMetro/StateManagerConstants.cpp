// The byte images of the built-in programs' constant buffers, filled from the transforms, the
// shadow and the device light state.
#include <cstring>

#include "runtime/Files/Graphics_API/WinMetro/Graphics_Functions.h"
#include "runtime/Files/Graphics_API/WinMetro/StateManager.h"

// Turns the device layer's CPU-side state into the bytes the built-in shaders read. Each fill
// function writes its whole struct, padding included, because the flush compares it by memcmp with
// what was last sent and uploads on any difference. The asserted sizes catch a layout change at
// build time; each is a multiple of 16, as Direct3D asks of constant buffers.
static_assert(sizeof(TransformConstants) == 192);
static_assert(sizeof(VertexMaterialConstants) == 16);
static_assert(sizeof(LightConstants) == 528);
static_assert(sizeof(PixelMaterialConstants) == 32);

namespace {

// What an unused light slot sends: pointing up, black.
constexpr LightRecord kBlankLight = {0, 1, 0, 1, 0, 0, 0, 0};

}  // namespace

void StateManager_FillTransforms(TransformConstants* out) {
  Matrix4 worldViewProjection;
  Matrix_Multiply(&worldViewProjection, &g_Transforms[kTransformWorldView],
                  &g_Transforms[kTransformProjection]);
  std::memcpy(out->world, g_Transforms[kTransformWorld].m, sizeof out->world);
  std::memcpy(out->worldView, g_Transforms[kTransformWorldView].m, sizeof out->worldView);
  std::memcpy(out->worldViewProjection, worldViewProjection.m, sizeof out->worldViewProjection);
}

void StateManager_FillVertexMaterial(const StateShadow& s, VertexMaterialConstants* out) {
  out->lightingEnable = s.lightingEnable;
  out->fogEnable = s.fogEnable;
  out->fogStart = s.fogStart;
  float range = s.fogEnd - s.fogStart;
  // Start 100 and end 300 give 1/200 = 0.005. An empty or reversed range takes 1, which avoids
  // dividing by zero.
  out->fogScale = range > 0.0f ? 1.0f / range : 1.0f;
}

void StateManager_FillLights(const DeviceLightState& lights, LightConstants* out) {
  std::memcpy(out->ambient, lights.ambient, sizeof out->ambient);
  for (int i = 0; i < 8; ++i) {
    const DeviceLight& light = lights.lights[i];
    // Both slots are blanked first, so a light fills one array and stays black in the other: light
    // 3 of type 1 lands in point[3] while directional[3] is blank.
    out->directional[i] = out->point[i] = kBlankLight;
    if (!light.enabled) continue;
    LightRecord record = {light.position[0], light.position[1], light.position[2], 1.0f,
                          light.colour[0],   light.colour[1],   light.colour[2],   light.colour[3]};
    if (light.type == 1) {
      record.w = light.range;
      out->point[i] = record;
    } else {
      out->directional[i] = record;
    }
  }
}

void StateManager_FillPixelMaterial(const StateShadow& s, PixelMaterialConstants* out) {
  out->fogEnable = s.fogEnable;
  // The lowest byte comes first: 0x00FF8040 gives about 0.25, 0.50 and 1.0, and the top byte is
  // ignored.
  for (int c = 0; c < 3; ++c)
    out->fogColour[c] = static_cast<float>((s.fogColour >> (8 * c)) & 0xFF) / 255.0f;
  out->alphaTestEnable = s.alphaTestEnable;
  out->alphaRef = static_cast<float>(s.alphaRef) / 255.0f;
  out->pad[0] = out->pad[1] = 0.0f;
}
