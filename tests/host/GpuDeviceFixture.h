// The off-screen device each GPU device test starts on, and what its tests draw with.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include "host/gpu/GpuBuiltinShaders.h"
#include "host/gpu/GpuContext.h"
#include "host/gpu/GpuDevice.h"
#include "host/gpu/GpuFaults.h"
#include "host/gpu/GpuFrameRecord.h"
#include "host/gpu/GpuInternal.h"
#include "host/gpu/GpuReflection.h"
#include "host/gpu/GpuSwapChain.h"

using namespace host::gpu;

namespace {

// Gives each test a fresh hardware device and context, then small helpers that build a target,
// bind a built-in program and draw known quads into it. A test opens a pass with a Start helper,
// binds what the pass leaves to it, draws, copies the target into bytes with ReadBack, picks
// texels out with PixelAt, and closes the pass with the matching End helper before TearDown
// releases the device. The helpers share the fixture's device and context, so bindings made by one
// stay in force for the next.
constexpr uint32_t kLevels[] = {kFeatureLevel11_1, kFeatureLevel11_0, kFeatureLevel10_0};

// 16 bytes, with the colour at offset 12, as the input layout in StartColourPass states. The
// colour is read as R8G8B8A8, so red is the lowest byte: 0xFF0000FF is opaque red and 0xFFFF0000
// opaque blue.
struct ColourVertex {
  float x, y, z;
  uint32_t colour;
};

// 24 bytes with the texture coordinates first, the colour at 8 and the position at 12. The offsets
// in StartTexturedQuadPass must change along with this order.
struct TexturedVertex {
  float u, v;
  uint32_t colour;
  float x, y, z;
};

class GpuDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Cleared before the device is made, since creation itself obeys injected faults.
    Faults() = FaultInjection{};
    ASSERT_EQ(CreateDevice(DriverType::Hardware, kLevels, 3, nullptr, &device, &level, &context),
              S_OK);
  }
  // Leaves Faults() alone, so a test can set a fault first and have the new device start under it.
  // Pointers copied from the old device or context are stale afterwards.
  void RecreateDevice() {
    Release(context);
    Release(device);
    ASSERT_EQ(CreateDevice(DriverType::Hardware, kLevels, 3, nullptr, &device, &level, &context),
              S_OK);
  }
  void TearDown() override {
    Faults() = FaultInjection{};
    // A test may have asked for the device to be kept. Switching that off before the releases
    // stops the setting from reaching the next test.
    KeepOffscreenDevice(false);
    Release(context);
    Release(device);
  }

  // The caller owns the result. A failed creation is only recorded, because ASSERT cannot be used
  // in a function that returns a value.
  Texture2D* MakeTexture(uint32_t w, uint32_t h, DXGI_FORMAT format, uint32_t bind,
                         uint32_t mips = 1, uint32_t samples = 1) {
    Texture2DDesc d;
    d.width = w;
    d.height = h;
    d.mipLevels = mips;
    d.format = format;
    d.sampleCount = samples;
    d.bindFlags = bind;
    Texture2D* t = nullptr;
    EXPECT_EQ(CreateTexture2D(device, d, &t), S_OK);
    return t;
  }

  // Reads a level into bytes through a staging texture.
  std::vector<uint8_t> ReadBack(Texture2D* source, uint32_t level = 0) {
    Texture2DDesc d;
    GetDesc(source, &d);
    // Each level halves the size and stops at 1: level 1 of a 4 x 4 texture is 2 x 2, and a width
    // of 5 at level 3 shifts to 0 and is raised to 1.
    d.width = std::max(1u, d.width >> level);
    d.height = std::max(1u, d.height >> level);
    d.mipLevels = 1;
    d.sampleCount = 1;
    d.usage = Usage::Staging;
    d.bindFlags = 0;
    d.cpuAccessFlags = kCpuAccessRead;
    Texture2D* staging = nullptr;
    EXPECT_EQ(CreateTexture2D(device, d, &staging), S_OK);
    CopySubresourceRegion(context, staging, 0, 0, 0, source, level, nullptr);
    MappedSubresource m{};
    EXPECT_EQ(Map(context, staging, MapType::Read, &m), S_OK);
    // Whole mapped rows are taken, and this must happen before Unmap ends access to them. PixelAt
    // indexes by width alone, so it relies on rows that follow each other without padding.
    std::vector<uint8_t> bytes(static_cast<const uint8_t*>(m.data),
                               static_cast<const uint8_t*>(m.data) + m.rowPitch * d.height);
    Unmap(context, staging);
    Release(staging);
    return bytes;
  }

  // For four-byte texels only. In a picture 4 wide, (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
  uint32_t PixelAt(const std::vector<uint8_t>& rgba, uint32_t width, uint32_t x, uint32_t y) {
    uint32_t p;
    std::memcpy(&p, &rgba[(y * width + x) * 4], 4);
    return p;
  }

  // Identity transforms and blank material constants for the built-in programs.
  void BindBuiltin(BuiltinProgram which, Program** program, Buffer** constants) {
    uint32_t count = 0;
    const ProgramBinding* bindings = BuiltinProgramBindings(&count);
    char log[512] = {};
    ASSERT_EQ(CreateProgram(device, BuiltinVertexSource(which), BuiltinPixelSource(which), bindings,
                            count, program, log, sizeof log),
              S_OK)
        << log;
    float matrices[48] = {};
    // Steps of 5 walk the diagonal of a 4 x 4 matrix: the second matrix gets its ones at 16, 21,
    // 26 and 31. The three matrices make 48 floats, the 192 bytes of the buffer below.
    for (int m = 0; m < 3; ++m)
      for (int i = 0; i < 4; ++i) matrices[m * 16 + i * 5] = 1.0f;
    BufferDesc cb{192, Usage::Default, kBindConstantBuffer, 0};
    ASSERT_EQ(CreateBuffer(device, cb, matrices, &constants[0]), S_OK);
    // Serves both buffers below; the 16-byte one reads just its first half.
    uint8_t zeros[32] = {};
    ASSERT_EQ(
        CreateBuffer(device, {16, Usage::Default, kBindConstantBuffer, 0}, zeros, &constants[1]),
        S_OK);
    ASSERT_EQ(
        CreateBuffer(device, {32, Usage::Default, kBindConstantBuffer, 0}, zeros, &constants[2]),
        S_OK);
    SetProgram(context, *program);
    VSSetConstantBuffer(context, 0, constants[0]);
    VSSetConstantBuffer(context, 1, constants[1]);
    PSSetConstantBuffer(context, 0, constants[2]);
  }

  // Viewport and scissor are set together, as a smaller scissor box left by an earlier draw would
  // still cut off the new area.
  void SetTargetArea(uint32_t w, uint32_t h) {
    RSSetViewport(context, {0, 0, float(w), float(h), 0, 1});
    RSSetScissorRect(context, {0, 0, int32_t(w), int32_t(h)});
  }

  // A w x h target whose whole area one textured quad of the built-in program covers, reading
  // stage 0; the test binds its texture and draws with Draw(context, 4, 0).
  struct TexturedQuadPass {
    Texture2D* target = nullptr;
    RenderTargetView* rtv = nullptr;
    Program* program = nullptr;
    Buffer* constants[3] = {};
    InputLayout* layout = nullptr;
    Buffer* vb = nullptr;
  };
  // A failed ASSERT returns from this helper alone, so a test that must stop there wraps the call
  // in ASSERT_NO_FATAL_FAILURE.
  void StartTexturedQuadPass(uint32_t w, uint32_t h, TexturedQuadPass* pass) {
    pass->target = MakeTexture(w, h, DXGI_FORMAT_R8G8B8A8_UNORM, kBindRenderTarget | kBindShaderResource);
    ASSERT_EQ(CreateRenderTargetView(device, pass->target, &pass->rtv), S_OK);
    OMSetRenderTargets(context, 1, &pass->rtv, nullptr);
    SetTargetArea(w, h);
    BindBuiltin(BuiltinProgram::Textured, &pass->program, pass->constants);
    const InputElementDesc elements[] = {{"TEXCOORD", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 0},
                                         {"COLOR", 0, DXGI_FORMAT_R8G8B8A8_UNORM, 0, 8},
                                         {"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 12}};
    ASSERT_EQ(CreateInputLayout(device, elements, 3, &pass->layout), S_OK);
    // Strip order: top left, top right, bottom left, bottom right. Coordinate v = 0 sits at clip y
    // = 1, so the texture's first row lands on the target's top row, and white vertices leave the
    // texels' colours unchanged.
    const TexturedVertex quad[4] = {{0, 0, 0xFFFFFFFF, -1, 1, 0},
                                    {1, 0, 0xFFFFFFFF, 1, 1, 0},
                                    {0, 1, 0xFFFFFFFF, -1, -1, 0},
                                    {1, 1, 0xFFFFFFFF, 1, -1, 0}};
    ASSERT_EQ(CreateBuffer(device, {sizeof quad, Usage::Default, kBindVertexBuffer, 0}, quad, &pass->vb), S_OK);
    IASetInputLayout(context, pass->layout);
    IASetVertexBuffer(context, pass->vb, sizeof(TexturedVertex), 0);
    IASetPrimitiveTopology(context, PrimitiveTopology::TriangleStrip);
  }
  void EndTexturedQuadPass(TexturedQuadPass* pass) {
    // The texture bound here belongs to the test, which releases it itself; the pass only unbinds
    // it.
    PSSetShaderResource(context, 0, nullptr);
    OMSetRenderTargets(context, 0, nullptr, nullptr);
    for (Buffer* b : pass->constants) Release(b);
    Release(pass->program);
    Release(pass->vb);
    Release(pass->layout);
    Release(pass->rtv);
    Release(pass->target);
  }

  // A w x h target with the built-in colour program bound and a dynamic vertex buffer of
  // `vertexBytes` for the test's own coloured vertices (position, colour).
  struct ColourPass {
    Texture2D* target = nullptr;
    RenderTargetView* rtv = nullptr;
    Program* program = nullptr;
    Buffer* constants[3] = {};
    InputLayout* layout = nullptr;
    Buffer* vb = nullptr;
  };
  // Leaves the target, viewport, input layout and vertex buffer unbound: the test sets the target
  // and area, and BindColourQuads does the rest for quads.
  void StartColourPass(uint32_t w, uint32_t h, uint32_t vertexBytes, ColourPass* pass) {
    pass->target = MakeTexture(w, h, DXGI_FORMAT_R8G8B8A8_UNORM, kBindRenderTarget | kBindShaderResource);
    ASSERT_EQ(CreateRenderTargetView(device, pass->target, &pass->rtv), S_OK);
    BindBuiltin(BuiltinProgram::Colour, &pass->program, pass->constants);
    const InputElementDesc elements[] = {{"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0},
                                         {"COLOR", 0, DXGI_FORMAT_R8G8B8A8_UNORM, 0, 12}};
    ASSERT_EQ(CreateInputLayout(device, elements, 2, &pass->layout), S_OK);
    ASSERT_EQ(CreateBuffer(device, {vertexBytes, Usage::Dynamic, kBindVertexBuffer, kCpuAccessWrite}, nullptr, &pass->vb),
              S_OK);
  }
  // The pass's layout and vertex buffer bound, as a strip, for DrawColourQuad.
  void BindColourQuads(const ColourPass& pass) {
    IASetInputLayout(context, pass.layout);
    IASetPrimitiveTopology(context, PrimitiveTopology::TriangleStrip);
    IASetVertexBuffer(context, pass.vb, sizeof(ColourVertex), 0);
  }
  // A quad of one colour over the whole target area, from the pass's vertex buffer (bound, with
  // its layout, as a strip).
  void DrawColourQuad(const ColourPass& pass, uint32_t colour) {
    MappedSubresource m{};
    // Discarding lets the quad go to the start of the buffer each time without disturbing vertices
    // an earlier draw still reads. The buffer needs at least 64 bytes, four vertices of 16.
    ASSERT_EQ(Map(context, pass.vb, MapType::WriteDiscard, &m), S_OK);
    const ColourVertex quad[4] = {{-1, 1, 0, colour}, {1, 1, 0, colour}, {-1, -1, 0, colour}, {1, -1, 0, colour}};
    std::memcpy(m.data, quad, sizeof quad);
    Unmap(context, pass.vb);
    Draw(context, 4, 0);
  }
  void EndColourPass(ColourPass* pass) {
    OMSetRenderTargets(context, 0, nullptr, nullptr);
    SetProgram(context, nullptr);
    for (Buffer* b : pass->constants) Release(b);
    Release(pass->program);
    Release(pass->vb);
    Release(pass->layout);
    Release(pass->rtv);
    Release(pass->target);
  }

  // Writes the vertices into the dynamic buffer `ring` at `*at` (at its start where they would
  // not fit there, `*at` set back to 0).
  void PlaceInRing(Buffer* ring, uint32_t* at, const std::vector<TexturedVertex>& v) {
    const uint32_t bytes = uint32_t(v.size() * sizeof(TexturedVertex));
    // With a ring of 65536 bytes and `*at` at 65000, 24 vertices take 576 bytes and would end at
    // 65576, so they go to 0. A batch ending exactly at the end stays. The batch must itself fit
    // in the ring.
    if (*at + bytes > ring->desc.byteWidth) *at = 0;
    MappedSubresource m{};
    // Past the start, earlier draws may still read the bytes before `*at`, so the map promises not
    // to touch them. `*at` is not moved past the new vertices: the caller draws from it, then adds
    // their size.
    ASSERT_EQ(Map(context, ring, *at == 0 ? MapType::WriteDiscard : MapType::WriteNoOverwrite, &m), S_OK);
    if (bytes > 0) std::memcpy(static_cast<uint8_t*>(m.data) + *at, v.data(), bytes);  // none: no data
    Unmap(context, ring);
  }

  Device* device = nullptr;
  DeviceContext* context = nullptr;
  // The feature level the device was actually given, out of those in kLevels.
  uint32_t level = 0;
};

}  // namespace
