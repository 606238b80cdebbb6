// Draws a few vertices straight on the device with the engine's built-in programs, outside the
// vertex batch: the frame-target copy, clears of part of a target, page copies and the splash.
// It sets the device's blend, depth and raster state for its own draw and uses the current
// transforms, viewport and targets; the caller brackets it with the device layer's save and
// restore, so the next batched draw sets its own state again.
#pragma once
#include <cstdint>

#include "host/gpu/GpuBuiltinShaders.h"

struct TexturePage;

struct FixedColourVertex {  // the 16-byte position-and-colour vertex
  float x, y, z;
  uint32_t colour;
};

struct FixedTexturedVertex {  // the 24-byte textured vertex
  float u, v;
  uint32_t colour;
  float x, y, z;
};

struct FixedDrawState {
  uint8_t colourWriteMask = 0xF;
  bool depthAlways = false;  // depth test on, always passing, depth written
  bool alphaBlend = false;   // source alpha over the target
};

// Made with the device and released with it (also on a lost device).
void FixedDraw_Init();
void FixedDraw_Release();
// The fixed draws' built-in program (without alpha test or fog), not a new reference; null
// without a device.
host::gpu::Program* FixedDraw_Program(host::gpu::BuiltinProgram which);
void FixedDraw_ColourStrip(const FixedColourVertex vertices[4], const FixedDrawState& state);
void FixedDraw_TexturedStrip(TexturePage* page, const FixedTexturedVertex vertices[4],
                             const FixedDrawState& state);
