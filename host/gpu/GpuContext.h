// The immediate context: binds state and resources, draws, clears and moves data. State set
// here stays until changed; a draw uses whatever is bound at that moment.
#pragma once
#include "host/gpu/GpuTypes.h"

namespace host::gpu {

// Up to 4 colour targets and one depth-stencil target (each may be null).
void OMSetRenderTargets(DeviceContext* context, uint32_t count, RenderTargetView* const* views,
                        DepthStencilView* depthView);
void ClearRenderTargetView(DeviceContext* context, RenderTargetView* view, const float rgba[4]);
void ClearDepthStencilView(DeviceContext* context, DepthStencilView* view, uint32_t flags,
                           float depth, uint8_t stencil);
void RSSetViewport(DeviceContext* context, const Viewport& viewport);
void RSSetScissorRect(DeviceContext* context, const Rect& rect);
void SetBlendState(DeviceContext* context, const BlendDesc& desc);
void SetDepthStencilState(DeviceContext* context, const DepthStencilDesc& desc,
                          uint32_t stencilRef = 0);
void SetRasterizerState(DeviceContext* context, const RasterizerDesc& desc);
// Sampling state of stages start .. start + count - 1 (a stage never given one samples its
// texture's nearest texel, clamped).
void PSSetSamplers(DeviceContext* context, uint32_t start, uint32_t count,
                   const SamplerDesc* samplers);

// Stages 0..7; null unbinds.
void PSSetShaderResource(DeviceContext* context, uint32_t stage, ShaderResourceView* view);
void SetProgram(DeviceContext* context, Program* program);
void VSSetConstantBuffer(DeviceContext* context, uint32_t slot, Buffer* buffer);
void PSSetConstantBuffer(DeviceContext* context, uint32_t slot, Buffer* buffer);
void IASetInputLayout(DeviceContext* context, InputLayout* layout);
void IASetVertexBuffer(DeviceContext* context, Buffer* buffer, uint32_t stride, uint32_t offset);
void IASetPrimitiveTopology(DeviceContext* context, PrimitiveTopology topology);
// Runs before each draw that reaches the device (null: nothing), so that the engine can note
// which targets the draw writes; one for the process.
void SetDrawListener(void (*listener)());
void Draw(DeviceContext* context, uint32_t vertexCount, uint32_t startVertex);

// Staging textures map for reading (rows top first, `rowPitch` bytes apart); dynamic buffers map
// for writing with WriteDiscard (the old contents are dropped) or WriteNoOverwrite (the caller
// writes only where no pending draw reads).
HRESULT Map(DeviceContext* context, Texture2D* texture, MapType type, MappedSubresource* mapped);
void Unmap(DeviceContext* context, Texture2D* texture);
HRESULT Map(DeviceContext* context, Buffer* buffer, MapType type, MappedSubresource* mapped);
void Unmap(DeviceContext* context, Buffer* buffer);

// Writes a box of one mip level (the whole level when `box` is null) from rows `rowPitch`
// bytes apart (for block-compressed formats: rows of 4 x 4 blocks).
void UpdateSubresource(DeviceContext* context, Texture2D* texture, uint32_t level, const Box* box,
                       const void* data, uint32_t rowPitch);
// Writes bytes [box->left, box->right) of a default-usage buffer (the whole buffer when null).
void UpdateSubresource(DeviceContext* context, Buffer* buffer, const Box* box, const void* data);
// Copies a box of a source level to (x, y) of a staging texture of the same format.
void CopySubresourceRegion(DeviceContext* context, Texture2D* dest, uint32_t destLevel, uint32_t x,
                           uint32_t y, Texture2D* source, uint32_t sourceLevel, const Box* box);
// Resolves a multisampled texture into a single-sampled one of the same size.
void ResolveSubresource(DeviceContext* context, Texture2D* dest, Texture2D* source,
                        DXGI_FORMAT format);
// Copies every texel of `source` onto the render target `dest` of the same size: the picture of
// one quad drawn texel for texel over the target with the states reset (unblended, unclipped,
// unmasked), without shading a pass of pixels. Nothing when the sizes differ; the bound state
// stays as it was.
void CopyWholeTexture(DeviceContext* context, Texture2D* dest, Texture2D* source);
// Copies `source` stretched over all of the render target `dest` of another size, each texel the
// source texel under its centre: the picture of one quad drawn over the target with the states
// reset sampling the nearest texel, scaled by the processor (GpuStretchCopy.h). False, nothing
// done, where the two cannot be copied so; the bound state stays as it was.
bool CopyTextureStretched(DeviceContext* context, Texture2D* dest, Texture2D* source);
// The same copy within each of `count` rectangles alone, the targets bound once for them all (a
// frame drawn again in part restoring a picture kept aside, in many small pieces).
void CopyTextureWithin(DeviceContext* context, Texture2D* dest, Texture2D* source, const Rect* rects,
                       uint32_t count);
// What a texture holds, as a token (GpuTypes.h); null gives the empty token.
ContentVersion ContentVersionOf(const Texture2D* texture);
void Flush(DeviceContext* context);

// The kept frame: the calls between the two are recorded and, at the end, run unless they equal
// the last frame's and running them again could change nothing (GpuFrameRecord.h). A read-back,
// a texture upload or a flush inside runs what was recorded and ends the recording early.
void BeginFrameRecord(DeviceContext* context);
void EndFrameRecord(DeviceContext* context);
// Tells the recording that the next draw covers each of its colour targets whole, opaque (every
// texel written with all four channels), so that what the targets held before is not read.
void CoverTargetsWithNextDraw(DeviceContext* context, bool covers);
// Frames whose record equalled the last and so ran nothing.
int64_t KeptFrameCount(const DeviceContext* context);
// Whether a changed frame is drawn again only where it differs from the last one (the default),
// or whole (for measuring one against the other); either way the next changed frame is looked at.
void DrawChangedFramesInPart(bool inPart);
// Changed frames drawn again only where they differ from the last frame drawn.
int64_t RedrawnInPartFrameCount(const DeviceContext* context);
// Surfaces drawn anew that changed frames drew only where the frame read them, the rest drawn
// only when something could see it.
int64_t SurfacesDrawnWhereReadCount(const DeviceContext* context);
// Looks at changed frames that found anew where some of their draws lie (their outputs
// captured, or computed on the processor).
int64_t LookCaptureCount(const DeviceContext* context);
// Off-screen frames whose drawing was left out, since later frames covered all it drew before
// anything showed it; and those of which only some was left out.
int64_t LeftOutFrameCount(const DeviceContext* context);
int64_t PartlyLeftOutFrameCount(const DeviceContext* context);
// What made the waiting off-screen frames run whole before later frames could leave anything of
// them out: a read-back (or a resolve), a texture upload, a call that runs at once (a state
// change or a draw outside a frame), a flush (or anything that sets the whole state again).
// Repeat: a frame the same as the newest waiting one that could not stand for both (what it draws
// over depends on what was there), so the one kept and run whole can tell when it is settled.
enum class WaitingRun : uint8_t { ReadBack, Upload, Immediate, Flush, Repeat };
constexpr int kWaitingRunReasons = 5;
// Times the waiting frames ran for `why`.
int64_t WaitingFrameRuns(const DeviceContext* context, WaitingRun why);
// Drops the waiting off-screen frames without drawing them, for the end of a run: nothing can
// read what they drew any more. Nothing while a frame is being recorded.
void DropWaitingFrames(DeviceContext* context);

}  // namespace host::gpu
