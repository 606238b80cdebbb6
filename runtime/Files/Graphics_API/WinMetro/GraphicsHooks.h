// Calls from the display, texture and transform code into the graphics parts that sit beside
// it: the batching vertex builder, the render-state cache, the device layer's state objects,
// shaders, surfaces, the texture table, the image decoders and the debug overlay. Each part sets
// its entries when it starts; an entry left null is skipped (a query answers as noted), so this
// code runs on its own.
#pragma once
#include <cstddef>
#include <cstdint>

struct Matrix4;
struct TexturePage;

// What takes a page image band by band (decodePageRows).
struct PageRowsSink {
  virtual ~PageRowsSink() = default;
  virtual bool Begin(int width, int height) = 0;  // false: stop before any band
  virtual void Rows(const uint8_t* rgba, int top, int count) = 0;
};

struct GraphicsHooks {
  // Batching vertex builder.
  void (*flushBatch)() = nullptr;            // VertexBuilder_Flush
  void (*frameReset)() = nullptr;            // VertexBuilder_FrameReset, at scene begin
  void (*initVertexDevice)() = nullptr;      // VertexBuilder_InitDevice
  void (*releaseVertexDevice)() = nullptr;   // VertexBuilder_ReleaseDevice
  void (*closeBatchStatistics)() = nullptr;  // at scene end

  // Render-state cache.
  void (*setRenderStateDefaults)() = nullptr;  // RenderStateManager::SetDefaults
  void (*applyAllRenderStates)() = nullptr;    // RenderStateManager::ApplyAll
  void (*setRenderState)(int id, int value) = nullptr;
  // RenderStateManager::GetAppliedSamplerState; null answers the defaults ("mipenable" 2).
  int (*appliedSamplerState)(int stage, int id) = nullptr;
  void (*setInterpolationAll)(bool linear) = nullptr;  // GR_SetInterpolationAll

  // Device layer (state objects and constants).
  void (*resetDeviceLayer)() = nullptr;      // StateManager_Reset
  void (*markDeviceLayerDirty)() = nullptr;  // every state object to be built again
  void (*saveDeviceLayer)() = nullptr;       // StateManager_SaveShadow
  void (*restoreDeviceLayer)() = nullptr;    // StateManager_RestoreShadow
  void (*releaseStateObjects)() = nullptr;   // StateManager_ReleaseAll
  void (*markSamplerDirty)(int stage) = nullptr;
  void (*markTransformsDirty)() = nullptr;  // dirty bit 0x1

  // Shaders.
  void (*createShaderDevice)() = nullptr;  // device objects of every shader
  void (*releaseShaderDevice)() = nullptr;
  // The five transforms for the current shader's "kw_Matrices" uniform.
  void (*uploadShaderMatrices)(const Matrix4* matrices, int count) = nullptr;
  void (*suspendShader)() = nullptr;  // take the current shader away (built-ins draw)
  void (*resumeShader)() = nullptr;

  // Surfaces and script vertex buffers.
  void (*freeAllSurfaces)() = nullptr;  // Surface_FreeAll
  void (*releaseScriptVertexBuffers)() = nullptr;

  // Texture table and texture groups.
  void (*emptyTextureTable)() = nullptr;
  // Texture_CreateFromImage: a table index, -1 on failure (null: no white texture is made).
  int (*createTextureFromImage)(int width, int height, const void* data, size_t size) = nullptr;
  void* (*getTextureEntry)(int index) = nullptr;  // Texture_Get
  void (*freeTexture)(int index) = nullptr;       // Texture_Free
  // The owning entry learns that its page's device objects appeared (true) or went (false).
  void (*textureDeviceChanged)(int textureIndex, TexturePage* page, bool present) = nullptr;
  int (*textureDebugLevel)() = nullptr;                                // 0 (off) when null
  const char* (*textureGroupName)(const TexturePage* page) = nullptr;  // null: no group

  // Image decoders of the page formats (PNG, "fioq", "2zoq"). The size reader fills the image
  // size; the decoder returns a memory-manager block of RGBA pixels, halved to fit the largest
  // texture unless `fullSize`. Both answer false for data they cannot read.
  bool (*readPageImageSize)(const uint8_t* data, uint32_t size, int* width, int* height) = nullptr;
  bool (*decodePageImage)(const uint8_t* data, uint32_t size, bool fullSize, uint8_t** pixels,
                          int* width, int* height) = nullptr;
  // A page image decoded a band of rows at a time (the compact formats only; others answer false
  // at once): the sink hears the decoded size, then each band in order. False when the data
  // cannot be read so, the sink refused the size, or the stream is damaged part-way.
  bool (*decodePageRows)(const uint8_t* data, uint32_t size, PageRowsSink* sink) = nullptr;

  // Debug overlay.
  void (*overlayInit)() = nullptr;
  void (*overlayBeginFrame)() = nullptr;
  void (*overlayDraw)() = nullptr;

  // Shell: a message box (null: the text goes to the output console) and keeping the window on
  // a visible display after a windowed mode change (Window_KeepOnScreen).
  void (*messageBox)(const char* text) = nullptr;
  void (*keepWindowOnScreen)() = nullptr;
  // The data file's header is of the newer generation (major version 2 or more).
  bool (*layoutGeneration2)() = nullptr;
};

extern GraphicsHooks g_GraphicsHooks;

// Flushes the pending vertex batch (VertexBuilder_Flush).
inline void GR_FlushBatch() {
  if (g_GraphicsHooks.flushBatch) g_GraphicsHooks.flushBatch();
}

// Shows a message the player must see.
void Graphics_MessageBox(const char* text);
