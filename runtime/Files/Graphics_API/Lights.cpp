/*
 * Keeps the table of lights, the ambient colour and the lighting switch, and passes settings on to
 * the device layer. The define, enable and switch functions write g_Lights first and then call the
 * state manager or render state. The gather functions go the other way and flatten the table into
 * float arrays for shader uniforms.
 */
#include "runtime/Files/Graphics_API/Lights.h"

#include <cmath>
#include <cstring>

#include "runtime/Files/Graphics_API/WinMetro/RenderStateManager.h"
#include "runtime/Files/Graphics_API/WinMetro/StateManager.h"

// The same values that Light_ResetAll sets, so the table is usable before the first reset.
LightTable g_Lights = {{}, 0xFFFFFFFFu, 0};

namespace {

// Channels of a colour value / 255, alpha 1.
void ColourFloats(uint32_t colour, float out[4]) {
  // The colour's own top byte is overridden: 0x000000FF gives 1, 0, 0, 1.
  colour |= 0xFF000000u;
  for (int c = 0; c < 4; ++c) out[c] = static_cast<float>((colour >> (8 * c)) & 0xFF) / 255.0f;
}

bool InRange(int32_t index) { return index >= 0 && index < kLightCount; }

}  // namespace

void Light_ResetAll() {
  std::memset(g_Lights.lights, 0, sizeof g_Lights.lights);
  g_Lights.ambient = 0xFFFFFFFFu;
  g_Lights.lightingOn = 0;
}

bool Light_DefineDirection(int32_t index, float dx, float dy, float dz, uint32_t colour) {
  if (!InRange(index)) return false;
  // A zero vector is not guarded: its direction is not a number.
  float length = std::sqrt(dx * dx + dy * dy + dz * dz);
  float n[3] = {dx / length, dy / length, dz / length};
  LightEntry& light = g_Lights.lights[index];
  // The enabled flag is left alone, so redefining a lit light keeps it lit.
  light.type = kLightDirectional;
  // The table holds the vector towards the light, while the state manager below gets n as given.
  light.direction[0] = -n[0];
  light.direction[1] = -n[1];
  light.direction[2] = -n[2];
  light.direction[3] = 1.0f;
  std::memset(light.positionRange, 0, sizeof light.positionRange);
  ColourFloats(colour, light.colour);
  StateManager_SetLight(index, kLightDirectional, light.colour, n, 0.0f);
  return true;
}

bool Light_DefinePoint(int32_t index, float x, float y, float z, float range, uint32_t colour) {
  if (!InRange(index)) return false;
  LightEntry& light = g_Lights.lights[index];
  light.type = kLightPoint;
  // Clears what an earlier directional definition left, because both arrays are gathered for
  // shaders whatever the type.
  std::memset(light.direction, 0, sizeof light.direction);
  light.positionRange[0] = x;
  light.positionRange[1] = y;
  light.positionRange[2] = z;
  light.positionRange[3] = range;
  ColourFloats(colour, light.colour);
  StateManager_SetLight(index, kLightPoint, light.colour, light.positionRange, range);
  return true;
}

bool Light_Enable(int32_t index, bool enable) {
  if (!InRange(index)) return false;
  // Kept as a float because Light_GatherColours multiplies by it.
  g_Lights.lights[index].enabled = enable ? 1.0f : 0.0f;
  StateManager_SetLightEnabled(index, enable);
  return true;
}

void Light_DefineAmbient(uint32_t colour) {
  g_Lights.ambient = colour;
  float ambient[4];
  ColourFloats(colour, ambient);
  StateManager_SetAmbient(ambient);
}

void Light_SetLighting(bool on) {
  g_Lights.lightingOn = on ? 1 : 0;
  GR_SetLightingEnable(g_Lights.lightingOn);
}

uint32_t Light_ColourValue(const LightEntry& light) {
  uint32_t value = 0;
  for (int c = 0; c < 4; ++c) {
    float scaled = light.colour[c] * 255.0f;
    // Bounds the value before the cast, since converting a float outside the integer's range is
    // undefined; NaN fails the first test and becomes 0.
    uint32_t byte = scaled > 0.0f ? static_cast<uint32_t>(scaled < 255.0f ? scaled : 255.0f) : 0;
    value += byte << (8 * c);
  }
  return value;
}

// The 16 bytes are four floats, so light 2 starts at out[8].
void Light_GatherDirections(float out[32]) {
  for (int i = 0; i < kLightCount; ++i) std::memcpy(out + 4 * i, g_Lights.lights[i].direction, 16);
}

void Light_GatherPositionRanges(float out[32]) {
  for (int i = 0; i < kLightCount; ++i)
    std::memcpy(out + 4 * i, g_Lights.lights[i].positionRange, 16);
}

void Light_GatherColours(float out[32]) {
  for (int i = 0; i < kLightCount; ++i) {
    // A disabled light gives four zeros, alpha included.
    for (int c = 0; c < 4; ++c)
      out[4 * i + c] = g_Lights.lights[i].colour[c] * g_Lights.lights[i].enabled;
  }
}

// Alpha comes from the stored value here, whereas Light_DefineAmbient sends the device alpha 1.
void Light_AmbientFloats(float out[4]) {
  for (int c = 0; c < 4; ++c)
    out[c] = static_cast<float>((g_Lights.ambient >> (8 * c)) & 0xFF) / 255.0f;
}
