// The eight simple lights (directional or point), the ambient colour and the lighting switch of
// 3-D style drawing. Every change is copied into the device layer's light state, which feeds the
// built-in programs; game shaders read the table through their built-in light uniforms.
// Main thread only.
#pragma once
#include <cstdint>

constexpr int32_t kLightCount = 8;
constexpr int32_t kLightDirectional = 0;
constexpr int32_t kLightPoint = 1;

struct LightEntry {
  int32_t type;
  float enabled;           // 0 or 1
  float direction[4];      // directional: the normalised direction negated, w = 1; else zero
  float positionRange[4];  // point: x, y, z, range; else zero
  float colour[4];         // channels / 255, alpha 1
};

struct LightTable {
  LightEntry lights[kLightCount];
  uint32_t ambient;  // colour value, red in the low byte
  uint8_t lightingOn;
};

extern LightTable g_Lights;

// Every light zeroed (directional, disabled, black), ambient 0xFFFFFFFF, lighting off.
void Light_ResetAll();
// False, changing nothing, for an index outside 0..7.
bool Light_DefineDirection(int32_t index, float dx, float dy, float dz, uint32_t colour);
bool Light_DefinePoint(int32_t index, float x, float y, float z, float range, uint32_t colour);
bool Light_Enable(int32_t index, bool enable);
void Light_DefineAmbient(uint32_t colour);
// Sets the switch and the lighting render state.
void Light_SetLighting(bool on);
// The light's colour as r + g x 256 + b x 65536 + a x 16777216 of its channels x 255 (truncated).
uint32_t Light_ColourValue(const LightEntry& light);

// What the built-in light uniforms of a game shader receive: 8 vectors of 4 floats each.
void Light_GatherDirections(float out[32]);
void Light_GatherPositionRanges(float out[32]);
// Colours of the enabled lights (black for the others).
void Light_GatherColours(float out[32]);
void Light_AmbientFloats(float out[4]);
