// Shared between the vertex builder's files: the ring of device buffers and the draw of a vertex
// range with the pipeline chosen for its format.
#pragma once
#include <cstdint>

#include "runtime/Files/Graphics_API/WinMetro/VertexBuilder.h"

extern VertexBuilderStats g_VertexBuilderStats;
extern int64_t g_VertexBuilderFrame;

// A ring buffer with room for `bytes` at its write offset (aligned to `stride`), made when none
// is free; null when none could be made.
DeviceVertexBuffer* VertexRing_Acquire(int32_t bytes, uint32_t format, int32_t stride);
void VertexRing_ReleaseAll();

// Binds `page` at the base stage and draws `count` vertices of `buffer` from byte `offset`: the
// shader and layout for the format, the state objects, then the draw. Counts nothing.
void VertexBuilder_DrawRange(int32_t primitive, int32_t count, int32_t offset, uint32_t format,
                             TexturePage* page, host::gpu::Buffer* buffer);
// The texture stage the current shader reads its base texture from (0 with the built-ins).
int32_t VertexBuilder_BaseTextureStage();
void VertexBuilder_ReleasePipelines();
void VertexBuilder_CreatePipelines();
