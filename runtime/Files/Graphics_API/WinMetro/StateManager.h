// The device layer between the engine's numbered states (RenderStateManager.h) and the GPU
// device. The device has no single render states, only whole state records (blend,
// depth-stencil, rasterizer, one sampler per stage) and constant buffers; this layer keeps a
// shadow of every state in device terms, marks which record or constant buffer a change touches,
// and just before each draw rebuilds the marked records and uploads the marked constants of the
// engine's built-in programs (whose alpha test is a discard in their pixel stage).
//
// Invariants: a dirty bit is set whenever the shadow changed since its record or buffer was last
// sent; after a flush without constants (a game shader draws) the constant bits stay set, so the
// built-in constants go out with the next built-in draw. Main thread only.
#pragma once
#include <cstdint>

#include "host/gpu/GpuTypes.h"

// The engine's states in device terms (field per render or sampler state).
struct StateShadow {
  int32_t colourSource, colourDest, alphaSource, alphaDest;  // states 6, 7, 34, 35
  uint8_t colourWriteMask;                                   // 24
  uint8_t blendEnable;                                       // 12
  uint8_t depthEnable;                                       // 1
  int32_t depthFunc;                                         // 9
  uint8_t depthWrite;                                        // 4
  uint8_t lightingEnable;                                    // 21
  int32_t cullMode;                                          // 8
  int32_t fillMode;                                          // 2
  int32_t magFilter[8], minFilter[8], mipFilter[8], addressU[8], addressV[8];
  float minLod[8], maxLod[8], lodBias[8];
  int32_t maxAnisotropy[8];
  uint8_t alphaTestEnable;                             // 5
  int32_t alphaRef;                                    // 10
  uint8_t fogEnable;                                   // 13
  uint32_t fogColour;                                  // 15
  float fogStart, fogEnd;                              // 17, 18
  uint8_t stencilEnable;                               // 25
  int32_t stencilRef;                                  // 30
  int32_t stencilReadMask, stencilWriteMask;           // 31, 32 (low byte used)
  int32_t stencilFunc;                                 // 29
  int32_t stencilFail, stencilDepthFail, stencilPass;  // 26, 27, 28
};

// Dirty bits of the device layer.
constexpr uint32_t kDirtyTransforms = 0x1;
constexpr uint32_t kDirtyBlend = 0x2;
constexpr uint32_t kDirtyDepthStencil = 0x4;
constexpr uint32_t kDirtyRasterizer = 0x8;
constexpr uint32_t kDirtySamplerStage0 = 0x10;  // << stage
constexpr uint32_t kDirtySamplers = 0xFF0;
constexpr uint32_t kDirtyPixelMaterial = 0x1000;
constexpr uint32_t kDirtyVertexMaterial = 0x2000;
constexpr uint32_t kDirtyLights = 0x4000;
constexpr uint32_t kDirtyConstants =
    kDirtyTransforms | kDirtyPixelMaterial | kDirtyVertexMaterial | kDirtyLights;
constexpr uint32_t kDirtyAllObjects = 0x3FFE;  // everything but transforms and lights
constexpr uint32_t kDirtyEverything = 0x7FFF;

// The device's light state, fed to the built-in programs' light buffer.
struct DeviceLight {
  int32_t type;       // 0 directional, 1 point
  float colour[4];    // channels / 255, alpha 1
  float position[3];  // direction of a directional light, position of a point light
  float range;
  uint8_t enabled;
};
struct DeviceLightState {
  DeviceLight lights[8];
  float ambient[4];
};

// The constant buffers of the built-in programs, byte for byte.
struct TransformConstants {  // vertex slot 0, 192 bytes
  float world[16], worldView[16], worldViewProjection[16];
};
struct VertexMaterialConstants {  // vertex slot 1, 16 bytes
  int32_t lightingEnable, fogEnable;
  float fogStart, fogScale;  // fogScale = 1 / (end - start), 1 when that is not positive
};
struct LightRecord {
  float x, y, z, w, r, g, b, a;
};
struct LightConstants {  // vertex slot 2, 528 bytes
  float ambient[4];
  LightRecord directional[8];
  LightRecord point[8];
};
struct PixelMaterialConstants {  // pixel slot 0, 32 bytes
  int32_t fogEnable;
  float fogColour[3];
  int32_t alphaTestEnable;
  float alphaRef;  // 0..1
  float pad[2];
};

struct StateManager {
  uint32_t dirty = kDirtyEverything;
  // The records last sent to the device (meaningful once built).
  host::gpu::BlendDesc blend;
  host::gpu::DepthStencilDesc depthStencil;
  host::gpu::RasterizerDesc rasterizer;
  host::gpu::SamplerDesc samplers[8];
  bool blendBuilt = false, depthStencilBuilt = false, rasterizerBuilt = false;
  uint32_t samplersBuilt = 0;               // bit per stage
  host::gpu::Buffer* transforms = nullptr;  // made on first use
  host::gpu::Buffer* lights = nullptr;
  host::gpu::Buffer* pixelMaterial = nullptr;
  host::gpu::Buffer* vertexMaterial = nullptr;
  // What each buffer was last filled with (meaningful once it is made).
  TransformConstants sentTransforms;
  LightConstants sentLights;
  PixelMaterialConstants sentPixelMaterial;
  VertexMaterialConstants sentVertexMaterial;
};

extern StateShadow g_StateShadow;
extern StateManager g_StateManager;
extern DeviceLightState g_DeviceLights;
// Copies that choose the built-in program (lit or unlit) and depth handling of a draw.
extern uint8_t g_DeviceDepthEnable;
extern uint8_t g_DeviceLightingEnable;
extern uint8_t g_DeviceFogEnable;
extern int32_t g_DeviceCullMode;

// --- Setting states ----------------------------------------------------------------------------

// Render states without a shadow field are ignored.
void StateManager_SetRenderState(int32_t id, int32_t value);
// Stages outside 0..7 and ids above 8 are ignored; the stage's bit is set only while a texture
// is bound to it.
void StateManager_SetSamplerState(int32_t stage, int32_t id, int32_t value);
// The stage's sampler record is to be built before the next draw (a texture came onto it).
void StateManager_MarkSamplerDirty(int32_t stage);
// Builds the marked records and, `withConstants` (a built-in program draws), uploads and binds
// the marked constant buffers. Nothing without a device.
void StateManager_Flush(bool withConstants);
void StateManager_Reset();
void StateManager_SaveShadow();
void StateManager_RestoreShadow();
// Forgets every record and releases the constant buffers (device loss, shut-down).
void StateManager_ReleaseAll();
void StateManager_MarkAllDirty();

// --- Lights ------------------------------------------------------------------------------------

void StateManager_SetLight(int32_t index, int32_t type, const float colour[4],
                           const float position[3], float range);
void StateManager_SetLightEnabled(int32_t index, bool enabled);
void StateManager_SetAmbient(const float colour[4]);

// --- Mapping onto the device (StateManagerTables.cpp) -----------------------------------------

host::gpu::Blend StateManager_ColourBlendFactor(int32_t engineValue);
host::gpu::Blend StateManager_AlphaBlendFactor(int32_t engineValue);
host::gpu::Comparison StateManager_Comparison(int32_t engineValue);
host::gpu::StencilOp StateManager_StencilOp(int32_t engineValue);
// The device filter of a stage's magnification, minification and mip filter states.
uint32_t StateManager_SamplerFilter(int32_t magFilter, int32_t minFilter, int32_t mipFilter);

host::gpu::BlendDesc StateManager_DescribeBlend(const StateShadow& shadow);
host::gpu::DepthStencilDesc StateManager_DescribeDepthStencil(const StateShadow& shadow);
host::gpu::RasterizerDesc StateManager_DescribeRasterizer(const StateShadow& shadow);
host::gpu::SamplerDesc StateManager_DescribeSampler(const StateShadow& shadow, int32_t stage,
                                                    bool limitedMaxLod);

// --- The built-in constants (StateManagerConstants.cpp) ---------------------------------------

void StateManager_FillTransforms(TransformConstants* out);
void StateManager_FillVertexMaterial(const StateShadow& shadow, VertexMaterialConstants* out);
void StateManager_FillLights(const DeviceLightState& lights, LightConstants* out);
void StateManager_FillPixelMaterial(const StateShadow& shadow, PixelMaterialConstants* out);

// Sets the device-layer entries of the graphics hooks (GraphicsHooks.h).
void StateManager_InstallHooks();
