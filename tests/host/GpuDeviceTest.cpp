// The off-screen GPU device: targets, clears, uploads, read-back, draws and faults.
#include "tests/host/GpuDeviceFixture.h"

namespace {

TEST_F(GpuDeviceTest, OffscreenDeviceReportsItself) {
  EXPECT_FALSE(IsWindowedDevice(device));
  EXPECT_GE(level, kFeatureLevel10_0);
  EXPECT_EQ(GetDeviceRemovedReason(device), S_OK);
  AdapterDesc adapter;
  GetAdapterDesc(device, &adapter);
  EXPECT_GT(std::strlen(adapter.description), 0u);
  Rect rect;
  EXPECT_EQ(GetOutputDesktopRect(device, 0, &rect), DXGI_ERROR_NOT_FOUND);
}

TEST_F(GpuDeviceTest, FeatureLevelFaultsAndDriverChoice) {
  Device* d = nullptr;
  DeviceContext* c = nullptr;
  Faults().rejectFeatureLevel11_1 = true;
  EXPECT_EQ(CreateDevice(DriverType::Hardware, kLevels, 3, nullptr, &d, nullptr, &c), E_INVALIDARG);
  EXPECT_EQ(CreateDevice(DriverType::Hardware, kLevels + 1, 2, nullptr, &d, nullptr, &c), S_OK);
  Release(c);
  Release(d);
  Faults() = FaultInjection{};
  Faults().failHardwareDevice = true;
  EXPECT_EQ(CreateDevice(DriverType::Hardware, kLevels, 3, nullptr, &d, nullptr, &c), E_FAIL);
  EXPECT_EQ(d, nullptr);
}

TEST_F(GpuDeviceTest, ClearReadsBackInEveryTargetFormat) {
  struct Case {
    DXGI_FORMAT format;
    float rgba[4];
    std::vector<uint8_t> pixel;
  };
  const Case cases[] = {
      {DXGI_FORMAT_R8G8B8A8_UNORM, {1.0f, 0.0f, 0.5f, 1.0f}, {255, 0, 128, 255}},
      {DXGI_FORMAT_R16_FLOAT, {0.5f, 0, 0, 0}, {0x00, 0x38}},
      {DXGI_FORMAT_R32_FLOAT, {0.25f, 0, 0, 0}, {0x00, 0x00, 0x80, 0x3E}},
      {DXGI_FORMAT_B5G6R5_UNORM, {1.0f, 0.0f, 0.0f, 1.0f}, {0x00, 0xF8}},
  };
  for (const Case& c : cases) {
    Texture2D* t = MakeTexture(5, 3, c.format, kBindRenderTarget | kBindShaderResource);
    RenderTargetView* rtv = nullptr;
    ASSERT_EQ(CreateRenderTargetView(device, t, &rtv), S_OK);
    ClearRenderTargetView(context, rtv, c.rgba);
    std::vector<uint8_t> bytes = ReadBack(t);
    ASSERT_EQ(bytes.size(), 15 * c.pixel.size());
    for (size_t i = 0; i < bytes.size(); ++i)
      EXPECT_EQ(bytes[i], c.pixel[i % c.pixel.size()]) << c.format;
    Release(rtv);
    Release(t);
  }
}

TEST_F(GpuDeviceTest, UploadedBoxReadsBackExactly) {
  Texture2D* t = MakeTexture(4, 4, DXGI_FORMAT_R8G8B8A8_UNORM, kBindShaderResource, 3);
  std::vector<uint32_t> zero(16, 0);
  UpdateSubresource(context, t, 0, nullptr, zero.data(), 16);
  // A 2 x 2 box at (1, 2) from rows 12 bytes apart (the third pixel of each row is not used).
  const uint32_t src[] = {0x11223344, 0x55667788, 0xDEADBEEF, 0x99AABBCC, 0x01020304, 0xDEADBEEF};
  Box box{1, 2, 0, 3, 4, 1};
  UpdateSubresource(context, t, 0, &box, src, 12);
  std::vector<uint8_t> bytes = ReadBack(t);
  EXPECT_EQ(PixelAt(bytes, 4, 1, 2), 0x11223344u);
  EXPECT_EQ(PixelAt(bytes, 4, 2, 2), 0x55667788u);
  EXPECT_EQ(PixelAt(bytes, 4, 1, 3), 0x99AABBCCu);
  EXPECT_EQ(PixelAt(bytes, 4, 2, 3), 0x01020304u);
  EXPECT_EQ(PixelAt(bytes, 4, 0, 2), 0u);
  EXPECT_EQ(PixelAt(bytes, 4, 3, 3), 0u);
  // Level 1 is 2 x 2 and is read on its own.
  const uint32_t level1[] = {1, 2, 3, 4};
  UpdateSubresource(context, t, 1, nullptr, level1, 8);
  std::vector<uint8_t> l1 = ReadBack(t, 1);
  ASSERT_EQ(l1.size(), 16u);
  EXPECT_EQ(PixelAt(l1, 2, 1, 1), 4u);
  Release(t);
}

// A flushed texture page made again takes the storage the flush released; a texture the caller
// does not fill, or of another description, gets storage of its own; a present keeps only the
// newest spares up to the core's budget.
TEST_F(GpuDeviceTest, ATextureToFillTakesReleasedStorageOfItsDescriptionAndHoldsItsUpload) {
  SwapChain* chain = nullptr;
  ASSERT_EQ(CreateSwapChain(device, {16, 16, DXGI_FORMAT_B8G8R8A8_UNORM, 1, nullptr, true}, &chain),
            S_OK);
  Texture2DDesc d;
  d.width = 8;
  d.height = 4;
  d.format = DXGI_FORMAT_R8G8B8A8_UNORM;
  d.bindFlags = kBindShaderResource;
  constexpr size_t kBytes = 8 * 4 * 4;
  const auto pattern = [](uint32_t seed, uint32_t count = 8 * 4) {
    std::vector<uint32_t> texels(count);
    for (uint32_t i = 0; i < texels.size(); ++i) texels[i] = seed * 0x01010101u + i;
    return texels;
  };
  const auto makeFilled = [&](const Texture2DDesc& desc, uint32_t seed, bool toFill) {
    Texture2D* t = nullptr;
    EXPECT_EQ(toFill ? CreateTexture2DToFill(device, desc, &t) : CreateTexture2D(device, desc, &t), S_OK);
    if (t) UpdateSubresource(context, t, 0, nullptr, pattern(seed, desc.width * desc.height).data(), desc.width * 4);
    return t;
  };
  const auto readsBack = [&](Texture2D* t, uint32_t seed) {
    const std::vector<uint32_t> texels = pattern(seed);
    return ReadBack(t) == std::vector<uint8_t>(reinterpret_cast<const uint8_t*>(texels.data()),
                                               reinterpret_cast<const uint8_t*>(texels.data() + texels.size()));
  };
  // Releases a texture of `d`; the GL storage it leaves as a spare.
  const auto releaseOne = [&](uint32_t seed) {
    Texture2D* t = makeFilled(d, seed, false);
    const GLuint storage = t->name;
    Release(t);
    return storage;
  };
  DeviceCore* core = context->core;

  const GLuint storage = releaseOne(1);
  ASSERT_EQ(core->spareTextures.size(), 1u);
  Texture2DDesc target = d;
  target.bindFlags |= kBindRenderTarget;
  Texture2DDesc wider = d;
  wider.width = 16;
  for (Texture2D* other : {makeFilled(d, 2, false), makeFilled(target, 3, true), makeFilled(wider, 4, true)}) {
    EXPECT_NE(other->name, storage);
    Release(other);
  }
  TrimSpareTextures(core, 0);
  const GLuint kept = releaseOne(5);
  EXPECT_EQ(Present(chain, 0, 0), S_OK);
  Texture2D* again = makeFilled(d, 6, true);
  EXPECT_EQ(again->name, kept);
  EXPECT_TRUE(readsBack(again, 6));
  Release(again);

  // Over the budget a present deletes the oldest spares: the newest is the one taken.
  TrimSpareTextures(core, 0);
  core->spareBytesKept = kBytes;
  releaseOne(7);
  const GLuint newest = releaseOne(8);
  EXPECT_EQ(core->spareBytes, 2 * kBytes);
  EXPECT_EQ(Present(chain, 0, 0), S_OK);
  ASSERT_EQ(core->spareTextures.size(), 1u);
  EXPECT_EQ(core->spareBytes, kBytes);
  Texture2D* last = makeFilled(d, 9, true);
  EXPECT_EQ(last->name, newest);
  EXPECT_TRUE(readsBack(last, 9));
  EXPECT_TRUE(core->spareTextures.empty());
  Release(last);
  Release(chain);
}

TEST_F(GpuDeviceTest, RejectsTexturesItCannotMake) {
  Texture2D* t = nullptr;
  Texture2DDesc d;
  d.width = 20000;
  d.height = 10;
  d.format = DXGI_FORMAT_R8G8B8A8_UNORM;
  d.bindFlags = kBindShaderResource;
  EXPECT_EQ(CreateTexture2D(device, d, &t), E_INVALIDARG);
  d.width = 4;
  d.format = DXGI_FORMAT_UNKNOWN;
  EXPECT_EQ(CreateTexture2D(device, d, &t), E_INVALIDARG);
  d.format = DXGI_FORMAT_BC1_UNORM;
  d.bindFlags = kBindRenderTarget;
  EXPECT_EQ(CreateTexture2D(device, d, &t), E_INVALIDARG);
  EXPECT_EQ(t, nullptr);
}

TEST_F(GpuDeviceTest, DrawsDynamicVerticesTopRowFirst) {
  // Both with the device's clip control and with the flip done in the vertex programs.
  for (bool emulated : {false, true}) {
    SCOPED_TRACE(emulated ? "clip flip in programs" : "clip control");
    Faults().ignoreClipControl = emulated;
    RecreateDevice();
    const uint32_t w = 8, h = 8;
    Texture2D* t =
        MakeTexture(w, h, DXGI_FORMAT_R8G8B8A8_UNORM, kBindRenderTarget | kBindShaderResource);
    RenderTargetView* rtv = nullptr;
    ASSERT_EQ(CreateRenderTargetView(device, t, &rtv), S_OK);
    const float black[4] = {0, 0, 0, 1};
    ClearRenderTargetView(context, rtv, black);
    OMSetRenderTargets(context, 1, &rtv, nullptr);
    SetTargetArea(w, h);
    Program* program = nullptr;
    Buffer* constants[3] = {};
    BindBuiltin(BuiltinProgram::Colour, &program, constants);
    const InputElementDesc elements[] = {{"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0},
                                         {"COLOR", 0, DXGI_FORMAT_R8G8B8A8_UNORM, 0, 12}};
    InputLayout* layout = nullptr;
    ASSERT_EQ(CreateInputLayout(device, elements, 2, &layout), S_OK);
    Buffer* vb = nullptr;
    ASSERT_EQ(CreateBuffer(device, {4096, Usage::Dynamic, kBindVertexBuffer, kCpuAccessWrite},
                           nullptr, &vb),
              S_OK);
    IASetInputLayout(context, layout);
    IASetPrimitiveTopology(context, PrimitiveTopology::TriangleStrip);

    // Upper half red (clip y from 0 to 1 is the top of the target).
    MappedSubresource m{};
    ASSERT_EQ(Map(context, vb, MapType::WriteDiscard, &m), S_OK);
    const ColourVertex top[4] = {{-1, 1, 0, 0xFF0000FF},
                                 {1, 1, 0, 0xFF0000FF},
                                 {-1, 0, 0, 0xFF0000FF},
                                 {1, 0, 0, 0xFF0000FF}};
    std::memcpy(m.data, top, sizeof top);
    Unmap(context, vb);
    IASetVertexBuffer(context, vb, sizeof(ColourVertex), 0);
    Draw(context, 4, 0);

    // Then a green square in the lower-left quarter, appended without overwriting.
    ASSERT_EQ(Map(context, vb, MapType::WriteNoOverwrite, &m), S_OK);
    const ColourVertex quarter[4] = {{-1, 0, 0, 0xFF00FF00},
                                     {0, 0, 0, 0xFF00FF00},
                                     {-1, -1, 0, 0xFF00FF00},
                                     {0, -1, 0, 0xFF00FF00}};
    std::memcpy(static_cast<uint8_t*>(m.data) + sizeof top, quarter, sizeof quarter);
    Unmap(context, vb);
    IASetVertexBuffer(context, vb, sizeof(ColourVertex), sizeof top);
    Draw(context, 4, 0);

    // A scissor box keeps a blue square out of everything but column 7, row 7.
    RSSetScissorRect(context, {7, 7, 8, 8});
    ASSERT_EQ(Map(context, vb, MapType::WriteNoOverwrite, &m), S_OK);
    ColourVertex all[4] = {{-1, 1, 0, 0xFFFF0000},
                           {1, 1, 0, 0xFFFF0000},
                           {-1, -1, 0, 0xFFFF0000},
                           {1, -1, 0, 0xFFFF0000}};
    std::memcpy(static_cast<uint8_t*>(m.data) + 2 * sizeof top, all, sizeof all);
    Unmap(context, vb);
    IASetVertexBuffer(context, vb, sizeof(ColourVertex), 2 * sizeof top);
    Draw(context, 4, 0);
    Flush(context);

    std::vector<uint8_t> px = ReadBack(t);
    EXPECT_EQ(PixelAt(px, w, 3, 0), 0xFF0000FFu);
    EXPECT_EQ(PixelAt(px, w, 6, 3), 0xFF0000FFu);
    EXPECT_EQ(PixelAt(px, w, 1, 5), 0xFF00FF00u);
    EXPECT_EQ(PixelAt(px, w, 6, 5), 0xFF000000u);
    EXPECT_EQ(PixelAt(px, w, 7, 7), 0xFFFF0000u);
    EXPECT_EQ(PixelAt(px, w, 6, 7), 0xFF000000u);

    OMSetRenderTargets(context, 0, nullptr, nullptr);
    SetProgram(context, nullptr);
    for (Buffer* b : constants) Release(b);
    Release(program);
    Release(vb);
    Release(layout);
    Release(rtv);
    Release(t);
  }
}

// The draw framebuffer attaches a target only when another is wanted there. A target released
// while attached, with another framebuffer bound, stays attached in OpenGL; a target made after it
// may take its name (drivers differ), and must be attached all the same, or its draws land in the
// released one.
TEST_F(GpuDeviceTest, ATargetGivenTheNameOfOneReleasedWhileAttachedIsDrawnInto) {
  const uint32_t w = 4, h = 4;
  ColourPass pass;
  ASSERT_NO_FATAL_FAILURE(StartColourPass(w, h, 4096, &pass));
  BindColourQuads(pass);
  const auto drawQuad = [&](RenderTargetView* rtv, uint32_t colour) {
    OMSetRenderTargets(context, 1, &rtv, nullptr);
    SetTargetArea(w, h);
    DrawColourQuad(pass, colour);
    Flush(context);
  };
  Texture2D* first = MakeTexture(w, h, DXGI_FORMAT_R8G8B8A8_UNORM, kBindRenderTarget | kBindShaderResource);
  RenderTargetView* firstView = nullptr;
  ASSERT_EQ(CreateRenderTargetView(device, first, &firstView), S_OK);
  ASSERT_NO_FATAL_FAILURE(drawQuad(firstView, 0xFF0000FF));
  // A clear binds a framebuffer of its own: the draw framebuffer is not bound as the name goes.
  const float black[4] = {0, 0, 0, 1};
  ClearRenderTargetView(context, pass.rtv, black);
  OMSetRenderTargets(context, 0, nullptr, nullptr);
  Release(firstView);
  Release(first);
  Texture2D* next = MakeTexture(w, h, DXGI_FORMAT_R8G8B8A8_UNORM, kBindRenderTarget | kBindShaderResource);
  RenderTargetView* nextView = nullptr;
  ASSERT_EQ(CreateRenderTargetView(device, next, &nextView), S_OK);
  ClearRenderTargetView(context, nextView, black);
  ASSERT_NO_FATAL_FAILURE(drawQuad(nextView, 0xFF00FF00));
  EXPECT_EQ(PixelAt(ReadBack(next), w, 1, 1), 0xFF00FF00u);
  Release(nextView);
  Release(next);
  EndColourPass(&pass);
}

// The first bound target is cleared where the draws attach it; another through a framebuffer of
// the clear's own. Either way the clear reaches its target alone, within the frame's clip, and
// the draws that follow still land on the first target.
TEST_F(GpuDeviceTest, AClearOfABoundTargetReachesItAloneAndTheDrawsAfterItLand) {
  const uint32_t w = 4, h = 4;
  ColourPass pass;
  ASSERT_NO_FATAL_FAILURE(StartColourPass(w, h, 4096, &pass));
  BindColourQuads(pass);
  Texture2D* second = MakeTexture(w, h, DXGI_FORMAT_R8G8B8A8_UNORM, kBindRenderTarget | kBindShaderResource);
  RenderTargetView* secondView = nullptr;
  ASSERT_EQ(CreateRenderTargetView(device, second, &secondView), S_OK);
  const float blue[4] = {0, 0, 1, 1}, red[4] = {1, 0, 0, 1}, white[4] = {1, 1, 1, 1};
  ClearRenderTargetView(context, secondView, blue);
  OMSetRenderTargets(context, 1, &pass.rtv, nullptr);
  SetTargetArea(w, h);
  ASSERT_NO_FATAL_FAILURE(DrawColourQuad(pass, 0xFF00FF00));
  // The program writes the first target alone: what it leaves on a second is not known.
  RenderTargetView* both[2] = {pass.rtv, secondView};
  OMSetRenderTargets(context, 2, both, nullptr);
  const Rect middle{1, 1, 3, 3};
  SetDrawClip(context, &middle);
  ClearRenderTargetView(context, pass.rtv, red);
  SetDrawClip(context, nullptr);
  std::vector<uint8_t> first = ReadBack(pass.target);
  EXPECT_EQ(PixelAt(first, w, 1, 1), 0xFF0000FFu);
  EXPECT_EQ(PixelAt(first, w, 2, 2), 0xFF0000FFu);
  EXPECT_EQ(PixelAt(first, w, 0, 0), 0xFF00FF00u);
  EXPECT_EQ(PixelAt(first, w, 3, 2), 0xFF00FF00u);
  EXPECT_EQ(PixelAt(ReadBack(second), w, 1, 1), 0xFFFF0000u);
  // The second target through the clear's framebuffer, then a draw on the first again.
  ClearRenderTargetView(context, secondView, white);
  EXPECT_EQ(PixelAt(ReadBack(second), w, 2, 1), 0xFFFFFFFFu);
  EXPECT_EQ(PixelAt(ReadBack(pass.target), w, 2, 1), 0xFF0000FFu);
  ASSERT_NO_FATAL_FAILURE(DrawColourQuad(pass, 0xFF804020));
  Flush(context);
  EXPECT_EQ(PixelAt(ReadBack(pass.target), w, 2, 1), 0xFF804020u);
  EXPECT_EQ(PixelAt(ReadBack(pass.target), w, 0, 3), 0xFF804020u);
  OMSetRenderTargets(context, 0, nullptr, nullptr);
  Release(secondView);
  Release(second);
  EndColourPass(&pass);
}

// In a recorded frame a clear of the target the last call cleared leaves that target in its own
// colour (the two are filled once); a draw or a copy between, or a clear of another target, keeps
// each call where it was.
TEST_F(GpuDeviceTest, ClearsInARowOfOneTargetLeaveTheLastsColourAndTheCallsBetweenTheirOwn) {
  const uint32_t w = 4, h = 4;
  ColourPass pass;
  ASSERT_NO_FATAL_FAILURE(StartColourPass(w, h, 4096, &pass));
  Texture2D* other = MakeTexture(w, h, DXGI_FORMAT_R8G8B8A8_UNORM, kBindRenderTarget | kBindShaderResource);
  RenderTargetView* otherView = nullptr;
  ASSERT_EQ(CreateRenderTargetView(device, other, &otherView), S_OK);
  const float red[4] = {1, 0, 0, 1}, blue[4] = {0, 0, 1, 1}, clear[4] = {0, 0, 0, 0};
  enum class Between { Nothing, HalfDrawn, OtherCleared, CopiedOut };
  const struct Case {
    const char* name;
    Between between;
    uint32_t left, right, other;  // the first target's halves and the other target after the frame
  } cases[] = {
      {"two clears in a row", Between::Nothing, 0xFFFF0000u, 0xFFFF0000u, 0u},
      {"a draw over half between", Between::HalfDrawn, 0xFFFF0000u, 0xFFFF0000u, 0u},
      {"another target cleared between", Between::OtherCleared, 0xFFFF0000u, 0xFFFF0000u, 0xFF0000FFu},
      {"copied out between", Between::CopiedOut, 0xFFFF0000u, 0xFFFF0000u, 0xFF0000FFu},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int frame = 0; frame < 2; ++frame) {
      ClearRenderTargetView(context, otherView, clear);
      BeginFrameRecord(context);
      BindColourQuads(pass);
      OMSetRenderTargets(context, 1, &pass.rtv, nullptr);
      SetTargetArea(w, h);
      ClearRenderTargetView(context, pass.rtv, clear);
      ClearRenderTargetView(context, pass.rtv, red);
      if (c.between == Between::HalfDrawn) {
        RSSetViewport(context, {0, 0, float(w) / 2, float(h), 0, 1});
        ASSERT_NO_FATAL_FAILURE(DrawColourQuad(pass, 0xFF00FF00u));
        SetTargetArea(w, h);
      }
      if (c.between == Between::OtherCleared) ClearRenderTargetView(context, otherView, red);
      if (c.between == Between::CopiedOut) CopyWholeTexture(context, other, pass.target);
      ClearRenderTargetView(context, pass.rtv, blue);
      EndFrameRecord(context);
      const std::vector<uint8_t> first = ReadBack(pass.target);
      EXPECT_EQ(PixelAt(first, w, 0, 1), c.left) << "frame " << frame;
      EXPECT_EQ(PixelAt(first, w, 3, 2), c.right) << "frame " << frame;
      EXPECT_EQ(PixelAt(ReadBack(other), w, 1, 1), c.other) << "frame " << frame;
    }
  }
  OMSetRenderTargets(context, 0, nullptr, nullptr);
  Release(otherView);
  Release(other);
  EndColourPass(&pass);
}

// Draws of dynamic vertices that fill the context's ring many times over, while it grows and
// after, some of them larger than it is, each leave their picture.
TEST_F(GpuDeviceTest, DynamicVerticesThroughTheRingManyTimesOverAllDraw) {
  // 300 KB a draw, every fifth 1.5 MB from the first on: zero-area triangles, then a quad over
  // one column.
  constexpr uint32_t kVertices = 19200, kMostVertices = 98304;
  const uint32_t w = 8, h = 8;
  ColourPass pass;
  ASSERT_NO_FATAL_FAILURE(StartColourPass(w, h, kMostVertices * sizeof(ColourVertex), &pass));
  const float black[4] = {0, 0, 0, 1};
  ClearRenderTargetView(context, pass.rtv, black);
  OMSetRenderTargets(context, 1, &pass.rtv, nullptr);
  SetTargetArea(w, h);
  IASetInputLayout(context, pass.layout);
  IASetPrimitiveTopology(context, PrimitiveTopology::TriangleList);
  IASetVertexBuffer(context, pass.vb, sizeof(ColourVertex), 0);
  constexpr int kDraws = 48;  // some 25 MB through the ring
  for (int i = 0; i < kDraws; ++i) {
    const uint32_t count = i % 5 == 0 ? kMostVertices : kVertices;
    MappedSubresource m{};
    ASSERT_EQ(Map(context, pass.vb, MapType::WriteDiscard, &m), S_OK);
    auto* v = static_cast<ColourVertex*>(m.data);
    std::memset(v, 0, count * sizeof(ColourVertex));
    const float left = -1.0f + 0.25f * float(i % 8), right = left + 0.25f;
    const uint32_t colour = 0xFF000000u | uint32_t(4 * i + 40);
    const ColourVertex quad[6] = {{left, 1, 0, colour},  {right, 1, 0, colour},  {left, -1, 0, colour},
                                  {right, 1, 0, colour}, {right, -1, 0, colour}, {left, -1, 0, colour}};
    std::memcpy(v + count - 6, quad, sizeof quad);
    Unmap(context, pass.vb);
    Draw(context, count, 0);
    if (i == 0) {
      Flush(context);
      EXPECT_EQ(PixelAt(ReadBack(pass.target), w, 0, 4), colour) << "the first draw, larger than the ring starts";
    }
  }
  Flush(context);
  const std::vector<uint8_t> px = ReadBack(pass.target);
  for (uint32_t column = 0; column < w; ++column) {
    const int last = kDraws - 8 + int(column);
    EXPECT_EQ(PixelAt(px, w, column, 4), 0xFF000000u | uint32_t(4 * last + 40)) << "column " << column;
  }
  EndColourPass(&pass);
}

TEST_F(GpuDeviceTest, SamplesBlockCompressedTexture) {
  const uint32_t w = 4, h = 4;
  TexturedQuadPass pass;
  ASSERT_NO_FATAL_FAILURE(StartTexturedQuadPass(w, h, &pass));
  Texture2D* bc1 = MakeTexture(4, 4, DXGI_FORMAT_BC1_UNORM, kBindShaderResource);
  // One block: both end colours pure red (5:6:5), every index 0.
  const uint8_t block[8] = {0x00, 0xF8, 0x00, 0xF8, 0, 0, 0, 0};
  UpdateSubresource(context, bc1, 0, nullptr, block, 8);
  ShaderResourceView* srv = nullptr;
  ASSERT_EQ(CreateShaderResourceView(device, bc1, &srv), S_OK);
  PSSetShaderResource(context, 0, srv);
  Draw(context, 4, 0);
  std::vector<uint8_t> px = ReadBack(pass.target);
  EXPECT_EQ(PixelAt(px, w, 0, 0), 0xFF0000FFu);
  EXPECT_EQ(PixelAt(px, w, 3, 3), 0xFF0000FFu);
  EndTexturedQuadPass(&pass);
  Release(srv);
  Release(bc1);
}

// A stage's sampler reaches OpenGL only when its description changes; a change back to an
// earlier description is a change too.
TEST_F(GpuDeviceTest, SamplerChangesReachTheDrawAndRepeatsAreKept) {
  const uint32_t w = 4, h = 1;
  TexturedQuadPass pass;
  ASSERT_NO_FATAL_FAILURE(StartTexturedQuadPass(w, h, &pass));
  Texture2D* texture = MakeTexture(2, 1, DXGI_FORMAT_R8G8B8A8_UNORM, kBindShaderResource);
  const uint32_t texels[2] = {0xFF000000u, 0xFFFFFFFFu};  // black, white
  UpdateSubresource(context, texture, 0, nullptr, texels, 8);
  ShaderResourceView* srv = nullptr;
  ASSERT_EQ(CreateShaderResourceView(device, texture, &srv), S_OK);
  PSSetShaderResource(context, 0, srv);
  SamplerDesc nearest, linear;
  linear.filter = kFilterMinLinear | kFilterMagLinear | kFilterMipLinear;
  // The second texel column of the target lies a quarter of the way from black to white.
  const struct {
    const SamplerDesc* sampler;
    bool blended;
  } steps[] = {{&nearest, false}, {&linear, true}, {&linear, true}, {&nearest, false}, {&nearest, false}};
  for (const auto& step : steps) {
    PSSetSamplers(context, 0, 1, step.sampler);
    Draw(context, 4, 0);
    const uint32_t red = PixelAt(ReadBack(pass.target), w, 1, 0) & 0xFF;
    EXPECT_EQ(red > 0 && red < 0xFF, step.blended) << red;
  }
  EndTexturedQuadPass(&pass);
  Release(srv);
  Release(texture);
}

// A frame recorded like the last one is kept (nothing runs) only when running it again could not
// change the picture; every frame's picture equals the one drawn without any recording.
TEST_F(GpuDeviceTest, AFrameRecordedLikeTheLastIsKeptOnlyWhenItsPictureCannotChange) {
  const struct Case {
    const char* name;
    bool cleared;        // the frame clears its target first
    bool moves;          // the quad moves one texel every frame
    bool writtenOutside;  // the target is cleared green between frames
    bool kept;           // some frames are kept
  } cases[] = {
      {"cleared, then the same half-clear quad", true, false, false, true},
      {"the quad blended over what the last frame left", false, false, false, false},
      {"the quad moving", true, true, false, false},
      {"the target written between frames", true, false, true, false},
  };
  const uint32_t w = 8, h = 8;
  ColourPass pass;
  ASSERT_NO_FATAL_FAILURE(StartColourPass(w, h, 4096, &pass));
  Texture2D* const t = pass.target;
  RenderTargetView* rtv = pass.rtv;
  InputLayout* const layout = pass.layout;
  Buffer* const vb = pass.vb;
  const float black[4] = {0, 0, 0, 1}, green[4] = {0, 1, 0, 1};
  const BlendDesc blend{true, Blend::SrcAlpha, Blend::InvSrcAlpha, Blend::One, Blend::InvSrcAlpha, 0xF};

  // One frame: a half-transparent red quad over the left columns, at a place in the buffer that
  // moves on, as the engine's ring of vertices does.
  auto drawFrame = [&](const Case& c, int frame, bool recorded) {
    if (recorded) BeginFrameRecord(context);
    OMSetRenderTargets(context, 1, &rtv, nullptr);
    SetTargetArea(w, h);
    if (c.cleared) ClearRenderTargetView(context, rtv, black);
    SetBlendState(context, blend);
    IASetInputLayout(context, layout);
    IASetPrimitiveTopology(context, PrimitiveTopology::TriangleStrip);
    const float right = -0.5f + (c.moves ? 0.25f * float(frame) : 0.0f);
    const ColourVertex quad[4] = {{-1, 1, 0, 0x800000FF}, {right, 1, 0, 0x800000FF},
                                  {-1, -1, 0, 0x800000FF}, {right, -1, 0, 0x800000FF}};
    const uint32_t at = uint32_t(frame % 8) * sizeof quad;
    MappedSubresource m{};
    ASSERT_EQ(Map(context, vb, at == 0 ? MapType::WriteDiscard : MapType::WriteNoOverwrite, &m), S_OK);
    std::memcpy(static_cast<uint8_t*>(m.data) + at, quad, sizeof quad);
    Unmap(context, vb);
    IASetVertexBuffer(context, vb, sizeof(ColourVertex), at);
    Draw(context, 4, 0);
    if (recorded) EndFrameRecord(context);
    if (c.writtenOutside) ClearRenderTargetView(context, rtv, green);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::vector<uint8_t>> expected;
    ClearRenderTargetView(context, rtv, black);
    for (int frame = 0; frame < 6; ++frame) {
      drawFrame(c, frame, false);
      expected.push_back(ReadBack(t));
    }
    ClearRenderTargetView(context, rtv, black);
    const int64_t keptBefore = KeptFrameCount(context);
    for (int frame = 0; frame < 6; ++frame) {
      drawFrame(c, frame, true);
      EXPECT_EQ(ReadBack(t), expected[size_t(frame)]) << "frame " << frame;
    }
    EXPECT_EQ(KeptFrameCount(context) > keptBefore, c.kept);
  }
  EndColourPass(&pass);
}

// Off-screen, frames that draw a quad over part of what their target held, the same calls every
// frame: what each leaves depends on what was there, so a repeat cannot stand for the frame
// before it untold. The waiting frames run, the newest one whole and kept: once it leaves the
// target as it found it the repeats are kept (the first start's notice draws so on a surface it
// never clears); while it changes the target, every frame's drawing reaches the picture.
TEST_F(GpuDeviceTest, OffScreenFramesDrawingOverWhatTheyFoundAreKeptOnceTheyLeaveItSo) {
  const struct Case {
    const char* name;
    uint32_t colour;  // the quad's, blended over the target
    int frames;
    bool kept;  // all but the first few frames are kept
  } cases[] = {
      {"an opaque quad over the left half", 0xFF0000FFu, 12, true},
      {"a faint quad over the left half, the picture changing frame by frame", 0x200000FFu, 6, false},
  };
  const uint32_t w = 8, h = 8;
  ColourPass pass;
  ASSERT_NO_FATAL_FAILURE(StartColourPass(w, h, 4096, &pass));
  RenderTargetView* rtv = pass.rtv;
  const float grey[4] = {0.5f, 0.5f, 0.5f, 1};
  const BlendDesc blend{true, Blend::SrcAlpha, Blend::InvSrcAlpha, Blend::One, Blend::InvSrcAlpha, 0xF};
  const auto drawFrame = [&](const Case& c, int frame, bool recorded) {
    if (recorded) BeginFrameRecord(context);
    OMSetRenderTargets(context, 1, &rtv, nullptr);
    SetTargetArea(w, h);
    SetBlendState(context, blend);
    IASetInputLayout(context, pass.layout);
    IASetPrimitiveTopology(context, PrimitiveTopology::TriangleStrip);
    const ColourVertex quad[4] = {{-1, 1, 0, c.colour}, {0, 1, 0, c.colour}, {-1, -1, 0, c.colour}, {0, -1, 0, c.colour}};
    const uint32_t at = uint32_t(frame % 8) * sizeof quad;
    MappedSubresource m{};
    ASSERT_EQ(Map(context, pass.vb, at == 0 ? MapType::WriteDiscard : MapType::WriteNoOverwrite, &m), S_OK);
    std::memcpy(static_cast<uint8_t*>(m.data) + at, quad, sizeof quad);
    Unmap(context, pass.vb);
    IASetVertexBuffer(context, pass.vb, sizeof(ColourVertex), at);
    Draw(context, 4, 0);
    if (recorded) EndFrameRecord(context);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearRenderTargetView(context, rtv, grey);
    for (int frame = 0; frame < c.frames; ++frame) drawFrame(c, frame, false);
    const std::vector<uint8_t> expected = ReadBack(pass.target);
    ClearRenderTargetView(context, rtv, grey);
    const int64_t keptBefore = KeptFrameCount(context);
    // No read-back between the frames: they wait, as off-screen frames do until something reads.
    for (int frame = 0; frame < c.frames; ++frame) drawFrame(c, frame, true);
    EXPECT_EQ(ReadBack(pass.target), expected);
    const int64_t kept = KeptFrameCount(context) - keptBefore;
    if (c.kept) {
      EXPECT_GE(kept, c.frames - 3);
    } else {
      EXPECT_EQ(kept, 0);
    }
  }
  EndColourPass(&pass);
}

// Recorded frames of draws one after another on the same target, each sampling its own texture
// or the last one's: a texture written between frames, whichever draw samples it, has the next
// frame run again and show it; unwritten, the frame is kept.
TEST_F(GpuDeviceTest, ATextureWrittenBetweenFramesShowsWhicheverOfTheDrawsInARowSamplesIt) {
  const uint32_t w = 4, h = 2;
  TexturedQuadPass quad;
  ASSERT_NO_FATAL_FAILURE(StartTexturedQuadPass(w, h, &quad));
  Texture2D* textures[3] = {};
  ShaderResourceView* views[3] = {};
  const uint32_t colours[3] = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u};
  const float black[4] = {0, 0, 0, 1};
  for (int i = 0; i < 3; ++i) {
    textures[i] = MakeTexture(w, h, DXGI_FORMAT_R8G8B8A8_UNORM, kBindShaderResource);
    ASSERT_EQ(CreateShaderResourceView(device, textures[i], &views[i]), S_OK);
  }
  const auto fill = [&](int i, uint32_t colour) {
    const std::vector<uint32_t> texels(w * h, colour);
    UpdateSubresource(context, textures[i], 0, nullptr, texels.data(), w * 4);
  };
  // Column by column: textures 0, 1, 1, 2 (the third draw binds what the second bound).
  const int sampled[4] = {0, 1, 1, 2};
  const auto frame = [&] {
    BeginFrameRecord(context);
    OMSetRenderTargets(context, 1, &quad.rtv, nullptr);
    ClearRenderTargetView(context, quad.rtv, black);
    for (uint32_t x = 0; x < w; ++x) {
      RSSetScissorRect(context, {int32_t(x), 0, int32_t(x) + 1, int32_t(h)});
      PSSetShaderResource(context, 0, views[sampled[x]]);
      Draw(context, 4, 0);
    }
    EndFrameRecord(context);
  };
  const auto expect = [&](const uint32_t* now, const char* what) {
    const std::vector<uint8_t> shown = ReadBack(quad.target);
    for (uint32_t x = 0; x < w; ++x) EXPECT_EQ(PixelAt(shown, w, x, 1), now[sampled[x]]) << what << ", column " << x;
  };
  const struct {
    const char* what;
    int written;  // -1: none
  } cases[] = {{"none written", -1}, {"the first draw's", 0}, {"the one two draws in a row sample", 1}, {"the last draw's", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    uint32_t now[3] = {colours[0], colours[1], colours[2]};
    for (int i = 0; i < 3; ++i) fill(i, now[i]);
    frame();
    frame();
    expect(now, "before");
    const int64_t kept = KeptFrameCount(context);
    if (c.written >= 0) fill(c.written, now[c.written] = 0xFF808080u);
    frame();
    expect(now, "after");
    EXPECT_EQ(KeptFrameCount(context) - kept, c.written < 0 ? 1 : 0);
  }
  for (int i = 0; i < 3; ++i) {
    Release(views[i]);
    Release(textures[i]);
  }
  EndTexturedQuadPass(&quad);
}

// A texture copied whole onto a target of its size leaves the texels that one unblended quad
// drawn texel for texel over the target leaves, whatever blending and clipping are bound (the
// bound state stays for the next draw); inside recorded frames the copy is kept while its
// source is unchanged and runs again once the source is written.
TEST_F(GpuDeviceTest, ATextureCopiedWholeOntoATargetLeavesWhatTheUnblendedQuadLeaves) {
  const uint32_t w = 4, h = 3;
  Texture2D* source = MakeTexture(w, h, DXGI_FORMAT_R8G8B8A8_UNORM, kBindShaderResource);
  ShaderResourceView* srv = nullptr;
  ASSERT_EQ(CreateShaderResourceView(device, source, &srv), S_OK);
  std::vector<uint32_t> texels(w * h);
  for (uint32_t i = 0; i < w * h; ++i) texels[i] = 0x00102030u * (i + 1) | (0xFFu - 20u * i) << 24;
  UpdateSubresource(context, source, 0, nullptr, texels.data(), w * 4);

  TexturedQuadPass quad;
  StartTexturedQuadPass(w, h, &quad);
  PSSetShaderResource(context, 0, srv);
  Draw(context, 4, 0);
  const std::vector<uint8_t> drawn = ReadBack(quad.target);
  ASSERT_EQ(std::memcmp(drawn.data(), texels.data(), w * h * 4), 0) << "the quad draws the texels as they are";

  Texture2D* dest = MakeTexture(w, h, DXGI_FORMAT_R8G8B8A8_UNORM, kBindRenderTarget | kBindShaderResource);
  RenderTargetView* destView = nullptr;
  ASSERT_EQ(CreateRenderTargetView(device, dest, &destView), S_OK);
  Texture2D* wider = MakeTexture(w + 1, h, DXGI_FORMAT_R8G8B8A8_UNORM, kBindRenderTarget);
  const float grey[4] = {0.5f, 0.5f, 0.5f, 0.5f};
  const BlendDesc blend{true, Blend::SrcAlpha, Blend::InvSrcAlpha, Blend::One, Blend::InvSrcAlpha, 0x7};
  const struct Case {
    const char* name;
    bool recorded;
  } cases[] = {{"outside a frame", false}, {"in recorded frames", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearRenderTargetView(context, destView, grey);
    const int64_t keptBefore = KeptFrameCount(context);
    for (int frame = 0; frame < 3; ++frame) {
      if (c.recorded) BeginFrameRecord(context);
      SetBlendState(context, blend);
      RSSetScissorRect(context, {0, 0, 1, 1});
      CopyWholeTexture(context, dest, source);
      if (c.recorded) EndFrameRecord(context);
      EXPECT_EQ(ReadBack(dest), drawn) << "frame " << frame;
    }
    EXPECT_EQ(KeptFrameCount(context) > keptBefore, c.recorded);
    // The source written: the next recorded copy runs again.
    std::vector<uint32_t> other(w * h, 0xFF0000FFu);
    UpdateSubresource(context, source, 0, nullptr, other.data(), w * 4);
    if (c.recorded) BeginFrameRecord(context);
    CopyWholeTexture(context, dest, source);
    if (c.recorded) EndFrameRecord(context);
    EXPECT_EQ(ReadBack(dest), std::vector<uint8_t>(reinterpret_cast<uint8_t*>(other.data()),
                                                   reinterpret_cast<uint8_t*>(other.data()) + w * h * 4));
    UpdateSubresource(context, source, 0, nullptr, texels.data(), w * 4);
  }
  // The blending and the clipping bound before the copy hold for the next draw: only the top-left
  // texel of the quad's target is drawn, and its alpha is masked.
  const float clear[4] = {0, 0, 0, 0};
  ClearRenderTargetView(context, quad.rtv, clear);
  OMSetRenderTargets(context, 1, &quad.rtv, nullptr);
  Draw(context, 4, 0);
  const std::vector<uint8_t> after = ReadBack(quad.target);
  EXPECT_EQ(PixelAt(after, w, 0, 0), texels[0] & 0x00FFFFFFu);
  for (uint32_t i = 1; i < w * h; ++i) EXPECT_EQ(PixelAt(after, w, i % w, i / w), 0u) << "texel " << i;
  // Of another size nothing is copied.
  const std::vector<uint8_t> held = ReadBack(dest);
  CopyWholeTexture(context, dest, wider);
  EXPECT_EQ(ReadBack(dest), held);
  EndTexturedQuadPass(&quad);
  Release(wider);
  Release(destView);
  Release(dest);
  Release(srv);
  Release(source);
}

// A texture stretched over a target of another size leaves what one unblended quad drawn over the
// target sampling the nearest texel leaves (the game's view scaled into the window), whatever is
// bound; a stretch that puts a pixel's centre on a texel's edge is refused, nothing written.
TEST_F(GpuDeviceTest, ATextureStretchedOverATargetLeavesWhatTheNearestQuadLeaves) {
  const struct Case {
    uint32_t sw, sh, dw, dh;
    bool stretches;
  } cases[] = {
      {480, 270, 960, 540, true},   {480, 270, 1280, 720, true}, {480, 270, 1920, 1080, true},
      {48, 27, 128, 72, true},      {7, 5, 3, 2, true},          {480, 270, 1366, 768, false},
      {2, 2, 3, 3, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.sw) + "x" + std::to_string(k.sh) + " over " + std::to_string(k.dw) + "x" +
                 std::to_string(k.dh));
    Texture2D* source = MakeTexture(k.sw, k.sh, DXGI_FORMAT_R8G8B8A8_UNORM, kBindShaderResource | kBindRenderTarget);
    ShaderResourceView* srv = nullptr;
    ASSERT_EQ(CreateShaderResourceView(device, source, &srv), S_OK);
    std::vector<uint32_t> texels(size_t(k.sw) * k.sh);
    for (size_t i = 0; i < texels.size(); ++i) texels[i] = uint32_t(i * 0x9E3779B1u) | (i % 3 ? 0xFF000000u : 0u);
    UpdateSubresource(context, source, 0, nullptr, texels.data(), k.sw * 4);
    TexturedQuadPass quad;
    ASSERT_NO_FATAL_FAILURE(StartTexturedQuadPass(k.dw, k.dh, &quad));
    PSSetShaderResource(context, 0, srv);
    Draw(context, 4, 0);
    const std::vector<uint8_t> drawn = ReadBack(quad.target);
    Texture2D* dest = MakeTexture(k.dw, k.dh, DXGI_FORMAT_R8G8B8A8_UNORM, kBindRenderTarget | kBindShaderResource);
    const std::vector<uint8_t> before = ReadBack(dest);
    SetBlendState(context, {true, Blend::SrcAlpha, Blend::InvSrcAlpha, Blend::One, Blend::InvSrcAlpha, 0x7});
    EXPECT_EQ(CopyTextureStretched(context, dest, source), k.stretches);
    EXPECT_EQ(ReadBack(dest), k.stretches ? drawn : before);
    SetBlendState(context, {});
    EndTexturedQuadPass(&quad);
    Release(dest);
    Release(srv);
    Release(source);
  }
}

// A call drawn again within each of many clip rectangles: by one instanced draw where the core
// can, else once a rectangle. Either way a changed frame leaves what the whole frame leaves.
class GpuDeviceClipsTest : public GpuDeviceTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    GpuDeviceTest::SetUp();
    Faults().ignoreClipsByInstance = !GetParam();
    RecreateDevice();
  }
};
INSTANTIATE_TEST_SUITE_P(ByInstanceOrOneByOne, GpuDeviceClipsTest, ::testing::Bool());

// A frame that differs from the last in part is drawn again only where it differs (the calls
// without a partner in the last frame, old and new, and what is drawn from a texture so
// changed), and leaves the picture the whole frame leaves, texel for texel: a textured scene of
// sprites over a background, blended, through a surface or straight onto the target.
TEST_P(GpuDeviceClipsTest, AChangedFrameDrawnAgainWhereItDiffersLeavesTheWholeFramesPicture) {
  const uint32_t w = 48, h = 32;
  struct Sprite {
    int x, y, width, height;  // texels of the target
    int cell;                 // which 4 x 4 cell of the atlas
    uint32_t colour;          // times the texel (alpha blended)
  };
  struct Scene {
    uint32_t background = 0xFFFFFFFFu;
    std::vector<Sprite> sprites;
    Viewport viewport{0, 0, float(w), float(h), 0, 1};
    std::vector<Sprite> still;  // drawn after the sprites, through the whole target's view
    bool onSurface = false;  // drawn on a surface, copied onto the target, the surface drawn small too
    bool cleared = true;
    bool large = false;      // onto the second, larger target
    bool batched = false;    // the sprites in one draw
    float turn = 0;          // the sprites drawn through a transform that turns them (radians) and shrinks them
    // Drawn last in one draw through a program whose vertex stage alone reads a clock: the glyph
    // right of and below the middle moves left by `sway` texels for each tick of `time`.
    std::vector<Sprite> clocked;
    float time = 0, sway = 0;
    // Before the sprites, the transform set for a small surface aside, a sprite drawn there, and
    // the transform set back: the draws after it draw as in a frame without the detour.
    bool detour = false;
    bool clearedAfter = false;  // the surface cleared once shown, for the next frame, not before
    // After the sprites, a darkness made afresh on the surface in the shade given and laid over
    // the whole target: it changes all of it every frame, the sprites under it only where they do.
    bool overlay = false;
    uint32_t shade = 0;
    // After the sprites, the map's kind of darkness: on one surface flat discs (x, y, radius) in
    // white, on another a black layer that loses half of it under those discs and all of it under
    // discs smaller by `rim`, laid over the whole target; each frame the discs breathe.
    struct Disc {
      float x, y, r;
    };
    std::vector<Disc> lights;
    float rim = 0;
    bool wide = false;  // onto a target four times as wide and high, lights and all
    // Last, the target shown twice its size on a window's picture, as a frame is shown: cleared,
    // then one unblended quad reading it.
    bool shown = false;
    bool stretched = false;  // shown: the picture made by a stretched copy (the reference's by the quad)
    // After the sprites, one small sprite from each of that many textures of their own (a frame
    // that touches far more objects than a few), the eighth in `sheetColour`.
    int sheets = 0;
    uint32_t sheetColour = 0xFFFFFFFFu;
  };
  constexpr int kSheets = 40;
  const std::vector<Sprite> base = {{4, 4, 8, 8, 1, 0xFFFFFFFFu}, {20, 6, 6, 10, 2, 0x80FFFFFFu},
                                    {30, 18, 12, 8, 3, 0xC0FF80FFu}};
  // Glyphs at the target's corners: their one draw reaches all over it.
  const std::vector<Sprite> corners = {{1, 1, 4, 6, 3, 0xFFFFFFFFu}, {43, 2, 4, 6, 6, 0xFFFFFFFFu},
                                       {2, 25, 4, 6, 9, 0xFFFFFFFFu}, {40, 24, 5, 6, 10, 0xC0FFFFFFu}};
  // Sprites at the large view's corners, in one batch that reaches all over it.
  const Viewport wideWhole{0, 0, float(4 * w), float(4 * h), 0, 1};
  const std::vector<Sprite> spread = {{2, 2, 6, 6, 1, 0xFFFFFFFFu}, {182, 3, 6, 6, 2, 0xFFFFFFFFu},
                                      {3, 118, 6, 6, 3, 0xC0FFFFFFu}, {180, 117, 8, 8, 4, 0xFFFFFFFFu}};
  const Sprite comer{90, 60, 8, 8, 5, 0xA0FFFFFFu};
  const auto text = [](int frame) {
    std::vector<Sprite> glyphs;
    const int word = frame < 3 ? 4 : 5;  // a glyph comes in at the fourth frame
    for (int i = 0; i < word; ++i) glyphs.push_back({6 + 5 * i, 22, 4, 6, (i * 3 + (i == 2 ? frame : 0)) % 16, 0xFFFFFFFFu});
    return glyphs;
  };
  const struct Case {
    const char* name;
    std::function<Scene(int)> scene;
    int inPart;  // frames drawn in part of the five after the first: one whose calls mostly changed
                 // runs whole, and so do the next few
    int kept = 0;  // frames left out as the same as the last one
    // Frames that drew the window's picture again over less than three quarters of it (drawn again
    // where the view's rectangles are, it is drawn over four fifths).
    int shownInPart = 0;
    // Looks that captured where some draws lie (-1: not counted): the outlines of draws on a
    // layer drawn again whole would not narrow it, and are captured again only now and then.
    int captures = -1;
  } cases[] = {
      {"one sprite changes colour", [&](int f) { Scene s; s.sprites = base; s.sprites[1].colour = 0x80FF0000u + 0x1000u * uint32_t(f); return s; }, 5},
      {"one sprite of a batch moves", [&](int f) { Scene s; s.sprites = base; s.sprites[1].x = 20 + 3 * f; s.batched = true; return s; }, 5},
      {"a sprite moves over the others", [&](int f) { Scene s; s.sprites = base; s.sprites.push_back({2 + 4 * f, 10, 7, 7, 5, 0xA0FFFFFFu}); return s; }, 5},
      {"a line of text changes and grows", [&](int f) { Scene s; s.sprites = base; auto t = text(f); s.sprites.insert(s.sprites.end(), t.begin(), t.end()); return s; }, 5},
      {"the whole picture changes", [&](int f) { Scene s; s.sprites = base; s.background = 0xFF000000u | uint32_t(40 * f) << 8; return s; }, 5},
      {"the view moves and shrinks", [&](int f) { Scene s; s.sprites = base; s.still = text(0); s.viewport = {float(f), f >= 3 ? 2.0f : 0.0f, float(w) - (f >= 3 ? 12 : 0), float(h) - (f >= 3 ? 8 : 0), 0, 1}; return s; }, 5},
      // A batch that gains or loses a sprite is drawn again, and shown, only where that sprite is.
      {"a sprite comes into the middle of a batch all over a large view, and goes, the view shown", [&](int f) { Scene s; s.wide = true; s.shown = true; s.batched = true; s.viewport = wideWhole; s.sprites = spread; if (f % 2 == 1) s.sprites.insert(s.sprites.begin() + 2, comer); return s; }, 5, 0, 5},
      {"a batch all over a large view gains a sprite at its start, then one at its end, the view shown", [&](int f) { Scene s; s.wide = true; s.shown = true; s.batched = true; s.viewport = wideWhole; s.sprites = spread; if (f >= 2) s.sprites.insert(s.sprites.begin(), comer); if (f >= 4) s.sprites.push_back({120, 30, 8, 8, 6, 0xFFFFFFFFu}); return s; }, 3, 2, 5},
      {"one sprite of a batch moves, the batch turned by its transform", [&](int f) { Scene s; s.sprites = base; s.sprites[1].x = 20 + 2 * f; s.batched = true; s.turn = 0.3f; return s; }, 5},
      {"every call changes", [&](int f) { Scene s; s.sprites = base; s.viewport.x = float(f); return s; }, 0},
      {"a darkness made each frame over the whole view, a sprite under it moving", [&](int f) { Scene s; s.sprites = base; s.overlay = true; s.shade = 0xC0000000u | uint32_t(40 * f); s.still = text(0); if (f >= 3) s.sprites[0].x = 4 + f; return s; }, 5},
      {"lights over the view breathe, the sprites under them still", [&](int f) { Scene s; s.sprites = base; s.still = text(0); s.lights = {{14, 12, 9.5f + 0.15f * float(f)}, {36.2f, 20, 11 - 0.35f * float(f)}}; s.rim = 4; return s; }, 5},
      {"one light of a layer over the view breathes, one stays, a sprite under them moves", [&](int f) { Scene s; s.sprites = base; s.sprites[2].x = 26 + f; s.lights = {{14, 12, 9.5f + 0.5f * float(f)}, {36.2f, 20, 11}}; s.rim = 4; return s; }, 5},
      // Large lights on a large view: a light's inside stays, its rim moves.
      {"large lights over a large view breathe, a sprite under them moves", [&](int f) { Scene s; s.sprites = base; s.sprites[0].x = 4 + f; s.still = text(0); s.wide = true; s.lights = {{60, 50, 40 + 0.15f * float(f)}, {140.3f, 70, 35 - 0.2f * float(f)}, {100, 64, 30}}; s.rim = 8; return s; }, 5},
      {"one of the large lights moves, the others breathe", [&](int f) { Scene s; s.sprites = base; s.wide = true; s.lights = {{60, 50, 40 + 0.3f * float(f)}, {120 + 0.7f * float(f), 70, 35}}; s.rim = 6; return s; }, 5},
      // Every texel of the view is drawn again under the lights, but the window's picture only
      // where the view's differs from its last: along the rims, the one that shrinks too.
      {"large lights breathe, one of them shrinking, the view shown twice its size", [&](int f) { Scene s; s.sprites = base; s.still = text(0); s.wide = true; s.shown = true; s.lights = {{60, 50, 40 + 0.15f * float(f)}, {140.3f, 70, 35 - 0.6f * float(f)}, {100, 64, 30}}; s.rim = 8; return s; }, 5, 0, 4},
      {"a large light shrinks fast and one moves, a sprite under them moves, the view shown", [&](int f) { Scene s; s.sprites = base; s.sprites[0].x = 4 + f; s.wide = true; s.shown = true; s.lights = {{60, 50, 40 - 2.5f * float(f)}, {120 + 0.7f * float(f), 70, 35}}; s.rim = 6; return s; }, 5, 0, 4},
      // Rims all over the layers: they are drawn again whole, their draws' outlines captured once.
      {"many large lights breathe all over the view, the view shown", [&](int f) { Scene s; s.sprites = base; s.wide = true; s.shown = true; for (int i = 0; i < 16; ++i) s.lights.push_back({float(20 + 48 * (i % 4)), float(16 + 32 * (i / 4)), 28 + (i % 2 ? 0.4f : -0.3f) * float(f)}); s.rim = 6; return s; }, 5, 0, 0, 2},
      {"large lights stay, only a sprite under them moves, the view shown", [&](int f) { Scene s; s.sprites = base; s.sprites[0].x = 4 + f; s.wide = true; s.shown = true; s.lights = {{60, 50, 40}, {140.3f, 70, 35}}; s.rim = 8; return s; }, 5, 0, 5},
      // The window's picture made by the processor's stretch of the view: drawn again in part
      // where the quad's would be.
      {"large lights breathe, one of them shrinking, the view stretched twice its size", [&](int f) { Scene s; s.sprites = base; s.still = text(0); s.wide = true; s.shown = true; s.stretched = true; s.lights = {{60, 50, 40 + 0.15f * float(f)}, {140.3f, 70, 35 - 0.6f * float(f)}, {100, 64, 30}}; s.rim = 8; return s; }, 5, 0, 4},
      {"large lights stay, only a sprite under them moves, the view stretched", [&](int f) { Scene s; s.sprites = base; s.sprites[0].x = 4 + f; s.wide = true; s.shown = true; s.stretched = true; s.lights = {{60, 50, 40}, {140.3f, 70, 35}}; s.rim = 8; return s; }, 5, 0, 5},
      {"lights over the view stay, one of them moves", [&](int f) { Scene s; s.sprites = base; s.lights = {{14, 12, 9.5f}, {30 + 0.3f * float(f), 18, 10}}; s.rim = 3; return s; }, 5},
      {"a darkness over the view, the sprites under it changing every frame", [&](int f) { Scene s; s.sprites = base; s.overlay = true; s.shade = 0xC0000000u | uint32_t(40 * f); s.sprites[1].colour = 0x80FF0000u + 0x1000u * uint32_t(f); s.sprites[2].y = 18 - f; return s; }, 5},
      {"through a surface", [&](int f) { Scene s; s.sprites = base; s.sprites[2].x = 26 + f; s.onSurface = true; return s; }, 5},
      {"two sprites far apart move, through a surface", [&](int f) { Scene s; s.sprites = base; s.sprites[0].x = 4 + f; s.sprites[2].x = 26 + f; s.onSurface = true; return s; }, 5},
      {"onto a larger target", [&](int f) { Scene s; s.sprites = base; s.sprites[0].y = 4 + f; s.large = f >= 3; return s; }, 2},
      {"only a vertex-stage clock changes, the outputs stay", [&](int f) { Scene s; s.sprites = base; s.clocked = corners; s.time = float(f); return s; }, 5},
      {"a vertex-stage clock moves one glyph of a draw", [&](int f) { Scene s; s.sprites = base; s.clocked = corners; s.time = float(f); s.sway = 1; return s; }, 5},
      {"blended over the last frame", [&](int f) { Scene s; s.sprites = base; s.sprites[0].x = f; s.cleared = false; return s; }, 0},
      {"a transform set for a surface aside in some frames and set back", [&](int f) { Scene s; s.sprites = base; s.sprites[1].x = 20 + f; s.detour = f % 2 == 1; return s; }, 5},
      // The second frame, run whole, finds that the first left the surface as it found it.
      {"only a clock changes, through a surface cleared once shown", [&](int f) { Scene s; s.sprites = base; s.clocked = corners; s.time = float(f); s.onSurface = true; s.cleared = false; s.clearedAfter = true; return s; }, 4},
      // Once the surface is settled, a frame the same as the last one is left out.
      {"the clock ticks every other frame, through a surface cleared once shown", [&](int f) { Scene s; s.sprites = base; s.clocked = corners; s.time = float(f / 2); s.onSurface = true; s.cleared = false; s.clearedAfter = true; return s; }, 2, 2},
      {"forty textures, one of their sprites changes colour", [&](int f) { Scene s; s.sprites = base; s.sheets = kSheets; s.sheetColour = 0xFF00FF00u + 0x20u * uint32_t(f); return s; }, 5},
      // The first frame starts from the last case's bindings, the second from its own.
      {"forty textures, the same frame again", [&](int) { Scene s; s.sprites = base; s.sheets = kSheets; return s; }, 1, 4},
      {"forty textures blended over the last frame", [&](int f) { Scene s; s.sprites = base; s.sprites[0].x = f; s.sheets = kSheets; s.cleared = false; return s; }, 0},
      {"forty textures blended over the last frame, the same each frame", [&](int) { Scene s; s.sprites = base; s.sheets = kSheets; s.cleared = false; return s; }, 0},
  };

  // A 16 x 16 atlas of 4 x 4 cells, each texel its own colour and some of them see-through.
  Texture2D* atlas = MakeTexture(16, 16, DXGI_FORMAT_R8G8B8A8_UNORM, kBindShaderResource);
  std::vector<uint32_t> texels(256);
  for (uint32_t i = 0; i < 256; ++i) texels[i] = (i * 0x9E3779B1u & 0x00FFFFFFu) | (i % 5 == 0 ? 0x60u : 0xFFu) << 24;
  UpdateSubresource(context, atlas, 0, nullptr, texels.data(), 16 * 4);
  ShaderResourceView* atlasView = nullptr;
  ASSERT_EQ(CreateShaderResourceView(device, atlas, &atlasView), S_OK);
  // The sheets: 2 x 2 textures, each of its own texels.
  Texture2D* sheets[kSheets] = {};
  ShaderResourceView* sheetViews[kSheets] = {};
  for (int i = 0; i < kSheets; ++i) {
    sheets[i] = MakeTexture(2, 2, DXGI_FORMAT_R8G8B8A8_UNORM, kBindShaderResource);
    const uint32_t own[4] = {0xFF000000u | (uint32_t(i) * 0x51A3C7u), 0xFFFFFFFFu, 0xC0000000u | uint32_t(i) * 0x0B0705u,
                             0xFF00FF00u ^ uint32_t(i)};
    UpdateSubresource(context, sheets[i], 0, nullptr, own, 2 * 4);
    ASSERT_EQ(CreateShaderResourceView(device, sheets[i], &sheetViews[i]), S_OK);
  }
  TexturedQuadPass pass;
  ASSERT_NO_FATAL_FAILURE(StartTexturedQuadPass(w, h, &pass));
  Texture2D* large = MakeTexture(w + 16, h + 8, DXGI_FORMAT_R8G8B8A8_UNORM, kBindRenderTarget);
  Texture2D* surface = MakeTexture(w, h, DXGI_FORMAT_R8G8B8A8_UNORM, kBindRenderTarget | kBindShaderResource);
  Texture2D* aside = MakeTexture(8, 8, DXGI_FORMAT_R8G8B8A8_UNORM, kBindRenderTarget);
  Texture2D* lightsSurface = MakeTexture(w, h, DXGI_FORMAT_R8G8B8A8_UNORM, kBindRenderTarget | kBindShaderResource);
  // The wide scene's target, its reference and its two surfaces.
  const uint32_t ww = 4 * w, wh = 4 * h;
  Texture2D* wide[4];
  RenderTargetView* wideView[4] = {};
  ShaderResourceView* wideRead[2] = {};
  ShaderResourceView* wideShown[2] = {};
  for (int i = 0; i < 4; ++i) {
    wide[i] = MakeTexture(ww, wh, DXGI_FORMAT_R8G8B8A8_UNORM, kBindRenderTarget | kBindShaderResource);
    ASSERT_EQ(CreateRenderTargetView(device, wide[i], &wideView[i]), S_OK);
    ASSERT_EQ(CreateShaderResourceView(device, wide[i], i >= 2 ? &wideRead[i - 2] : &wideShown[i]), S_OK);
  }
  // The window's pictures the wide target is shown on, and the reference's.
  Texture2D* window[2];
  RenderTargetView* windowView[2] = {};
  for (int i = 0; i < 2; ++i) {
    window[i] = MakeTexture(2 * ww, 2 * wh, DXGI_FORMAT_R8G8B8A8_UNORM, kBindRenderTarget);
    ASSERT_EQ(CreateRenderTargetView(device, window[i], &windowView[i]), S_OK);
  }
  Texture2D* reference = MakeTexture(w, h, DXGI_FORMAT_R8G8B8A8_UNORM, kBindRenderTarget);
  Texture2D* largeReference = MakeTexture(w + 16, h + 8, DXGI_FORMAT_R8G8B8A8_UNORM, kBindRenderTarget);
  RenderTargetView *largeView = nullptr, *surfaceView = nullptr, *referenceView = nullptr, *largeReferenceView = nullptr,
                   *asideView = nullptr, *lightsView = nullptr;
  ShaderResourceView *surfaceRead = nullptr, *lightsRead = nullptr;
  ASSERT_EQ(CreateRenderTargetView(device, large, &largeView), S_OK);
  ASSERT_EQ(CreateRenderTargetView(device, surface, &surfaceView), S_OK);
  ASSERT_EQ(CreateRenderTargetView(device, aside, &asideView), S_OK);
  ASSERT_EQ(CreateRenderTargetView(device, reference, &referenceView), S_OK);
  ASSERT_EQ(CreateRenderTargetView(device, largeReference, &largeReferenceView), S_OK);
  ASSERT_EQ(CreateShaderResourceView(device, surface, &surfaceRead), S_OK);
  ASSERT_EQ(CreateRenderTargetView(device, lightsSurface, &lightsView), S_OK);
  ASSERT_EQ(CreateShaderResourceView(device, lightsSurface, &lightsRead), S_OK);
  Buffer* vertices = nullptr;
  ASSERT_EQ(CreateBuffer(device, {1 << 16, Usage::Dynamic, kBindVertexBuffer, kCpuAccessWrite}, nullptr, &vertices), S_OK);
  const BlendDesc blended{true, Blend::SrcAlpha, Blend::InvSrcAlpha, Blend::One, Blend::InvSrcAlpha, 0xF};
  float identity[48] = {};
  for (int m = 0; m < 3; ++m)
    for (int i = 0; i < 4; ++i) identity[m * 16 + i * 5] = 1.0f;
  constexpr const char* kClockedVertex =
      "layout(location = 0) in vec3 in_Position;\n"
      "layout(location = 1) in vec4 in_Colour;\n"
      "layout(location = 4) in vec2 in_TexCoord;\n"
      "uniform float u_fTime;\n"
      "uniform float u_fSway;\n"
      "out vec4 v_Colour;\n"
      "out vec2 v_TexCoord;\n"
      "out float v_Fog;\n"
      "void main() {\n"
      "  vec4 p = vec4(in_Position, 1.0);\n"
      "  if (p.x > 0.5 && p.y < -0.4) p.x -= u_fSway * u_fTime * (2.0 / 48.0);\n"
      "  gl_Position = KV_CLIP(p);\n"
      "  v_Colour = in_Colour;\n"
      "  v_TexCoord = in_TexCoord;\n"
      "  v_Fog = 0.0;\n"
      "}\n";
  uint32_t bindingCount = 0;
  const ProgramBinding* bindings = BuiltinProgramBindings(&bindingCount);
  Program* clock = nullptr;
  char log[512] = {};
  ASSERT_EQ(CreateProgram(device, kClockedVertex, BuiltinPixelSource(BuiltinProgram::Textured), bindings,
                          bindingCount, &clock, log, sizeof log),
            S_OK)
      << log;
  ProgramReflection clockGlobals;
  ReflectProgram(clock, &clockGlobals);
  std::vector<uint8_t> clockImage(clockGlobals.globalsSize);
  uint32_t ringAt = 0;
  // Quads of the atlas (or of the surface: cell -1) onto `view`, from the next place in the ring.
  const auto quads = [&](RenderTargetView* view, const Viewport& vp, const std::vector<Sprite>& sprites,
                         bool batched = false) {
    const uint32_t tw = view->texture->desc.width, th = view->texture->desc.height;
    std::vector<TexturedVertex> v;
    for (const Sprite& s : sprites) {
      const float x0 = -1 + 2 * float(s.x) / float(tw), x1 = -1 + 2 * float(s.x + s.width) / float(tw);
      const float y0 = 1 - 2 * float(s.y) / float(th), y1 = 1 - 2 * float(s.y + s.height) / float(th);
      const float u0 = s.cell < 0 ? 0 : float(s.cell % 4) / 4, v0 = s.cell < 0 ? 0 : float(s.cell / 4) / 4;
      const float span = s.cell < 0 ? 1.0f : 0.25f;
      const TexturedVertex q[6] = {{u0, v0, s.colour, x0, y0, 0},        {u0 + span, v0, s.colour, x1, y0, 0},
                                   {u0, v0 + span, s.colour, x0, y1, 0}, {u0 + span, v0, s.colour, x1, y0, 0},
                                   {u0 + span, v0 + span, s.colour, x1, y1, 0}, {u0, v0 + span, s.colour, x0, y1, 0}};
      v.insert(v.end(), q, q + 6);
    }
    const uint32_t bytes = uint32_t(v.size() * sizeof(TexturedVertex));
    ASSERT_NO_FATAL_FAILURE(PlaceInRing(vertices, &ringAt, v));
    OMSetRenderTargets(context, 1, &view, nullptr);
    RSSetViewport(context, vp);
    RSSetScissorRect(context, {0, 0, int32_t(tw), int32_t(th)});
    IASetVertexBuffer(context, vertices, sizeof(TexturedVertex), ringAt);
    IASetPrimitiveTopology(context, PrimitiveTopology::TriangleList);
    // One draw a sprite, as a batch broken by each texture change would give.
    if (sprites.empty()) return;
    if (batched) Draw(context, uint32_t(6 * sprites.size()), 0);
    for (size_t i = 0; i < sprites.size() && !batched; ++i) Draw(context, 6, uint32_t(6 * i));
    ringAt += bytes;
  };
  // Flat discs of 24 triangles about their centres, in one draw of one colour.
  const auto discs = [&](RenderTargetView* view, const std::vector<Scene::Disc>& list, float grow) {
    const float tw = float(view->texture->desc.width), th = float(view->texture->desc.height);
    std::vector<TexturedVertex> v;
    const auto at = [&](float x, float y) { return TexturedVertex{0.1f, 0.1f, 0xFFFFFFFFu, -1 + 2 * x / tw, 1 - 2 * y / th, 0}; };
    for (const Scene::Disc& d : list) {
      const float r = std::max(0.0f, d.r + grow);
      for (int i = 0; i < 24; ++i) {
        const float a0 = float(i) * 6.2831853f / 24, a1 = float(i + 1) * 6.2831853f / 24;
        v.push_back(at(d.x, d.y));
        v.push_back(at(d.x + r * std::cos(a0), d.y + r * std::sin(a0)));
        v.push_back(at(d.x + r * std::cos(a1), d.y + r * std::sin(a1)));
      }
    }
    const uint32_t bytes = uint32_t(v.size() * sizeof(TexturedVertex));
    ASSERT_NO_FATAL_FAILURE(PlaceInRing(vertices, &ringAt, v));
    OMSetRenderTargets(context, 1, &view, nullptr);
    RSSetViewport(context, {0, 0, tw, th, 0, 1});
    IASetVertexBuffer(context, vertices, sizeof(TexturedVertex), ringAt);
    IASetPrimitiveTopology(context, PrimitiveTopology::TriangleList);
    Draw(context, uint32_t(v.size()), 0);
    ringAt += bytes;
  };
  const auto draw = [&](const Scene& s, RenderTargetView* target, int shownOn) {
    RenderTargetView* into = s.onSurface ? surfaceView : target;
    const Viewport whole{0, 0, float(into->texture->desc.width), float(into->texture->desc.height), 0, 1};
    const float dark[4] = {0.1f, 0.1f, 0.3f, 1};
    OMSetRenderTargets(context, 1, &into, nullptr);
    if (s.cleared) ClearRenderTargetView(context, into, dark);
    PSSetShaderResource(context, 0, atlasView);
    SetBlendState(context, {});
    quads(into, whole, {{0, 0, int(whole.width), int(whole.height / 2), 0, s.background}});
    SetBlendState(context, blended);
    if (s.detour) {
      float halved[48] = {};
      for (int m = 0; m < 3; ++m)
        for (int i = 0; i < 4; ++i) halved[m * 16 + i * 5] = i < 2 ? 0.5f : 1.0f;
      UpdateSubresource(context, pass.constants[0], nullptr, halved);
      ClearRenderTargetView(context, asideView, dark);
      quads(asideView, {0, 0, 8, 8, 0, 1}, {{1, 1, 6, 6, 2, 0xFFFFFFFFu}});
      UpdateSubresource(context, pass.constants[0], nullptr, identity);
    }
    if (s.turn != 0) {
      float turned[48];
      std::copy(std::begin(identity), std::end(identity), turned);
      const float c = 0.8f * std::cos(s.turn), n = 0.8f * std::sin(s.turn);
      for (const int m : {1, 2}) {
        float* t = turned + 16 * m;
        t[0] = c, t[1] = n, t[4] = -n, t[5] = c, t[12] = 0.05f, t[13] = -0.1f;
      }
      UpdateSubresource(context, pass.constants[0], nullptr, turned);
    }
    quads(into, s.viewport, s.sprites, s.batched);
    if (s.turn != 0) UpdateSubresource(context, pass.constants[0], nullptr, identity);
    for (int i = 0; i < s.sheets; ++i) {
      PSSetShaderResource(context, 0, sheetViews[i]);
      quads(into, whole, {{2 + (i % 10) * 4, 14 + (i / 10) * 4, 4, 4, -1, i == 7 ? s.sheetColour : 0xFFFFFFFFu}});
    }
    if (s.sheets > 0) PSSetShaderResource(context, 0, atlasView);
    if (s.overlay) {
      ClearRenderTargetView(context, surfaceView, dark);
      SetBlendState(context, {});
      quads(surfaceView, whole, {{0, 0, int(whole.width), int(whole.height), 5, s.shade}});
      SetBlendState(context, blended);
      PSSetShaderResource(context, 0, surfaceRead);
      quads(into, whole, {{0, 0, int(whole.width), int(whole.height), -1, 0x80FFFFFFu}});
      PSSetShaderResource(context, 0, atlasView);
    }
    if (!s.lights.empty()) {
      // The white discs, then the black layer less half of them and all of the smaller ones.
      const float clear[4] = {0, 0, 0, 0};
      const BlendDesc subtract{true, Blend::Zero, Blend::InvSrcColor, Blend::Zero, Blend::InvSrcAlpha, 0xF};
      RenderTargetView* shadows = s.wide ? wideView[2] : surfaceView;
      RenderTargetView* layer = s.wide ? wideView[3] : lightsView;
      PSSetShaderResource(context, 0, atlasView);
      ClearRenderTargetView(context, shadows, clear);
      SetBlendState(context, blended);
      discs(shadows, s.lights, 0);
      ClearRenderTargetView(context, layer, clear);
      SetBlendState(context, {});
      quads(layer, whole, {{0, 0, int(whole.width), int(whole.height), 0, 0xFF000000u}});
      SetBlendState(context, subtract);
      PSSetShaderResource(context, 0, s.wide ? wideRead[0] : surfaceRead);
      quads(layer, whole, {{0, 0, int(whole.width), int(whole.height), -1, 0x80FFFFFFu}});
      PSSetShaderResource(context, 0, atlasView);
      discs(layer, s.lights, -s.rim);
      SetBlendState(context, blended);
      PSSetShaderResource(context, 0, s.wide ? wideRead[1] : lightsRead);
      quads(into, whole, {{0, 0, int(whole.width), int(whole.height), -1, 0xFFFFFFFFu}});
      PSSetShaderResource(context, 0, atlasView);
    }
    quads(into, whole, s.still);
    if (!s.clocked.empty()) {
      SetProgram(context, clock);
      for (const ReflectedValue& v : clockGlobals.values) {
        if (v.block < 0) std::memcpy(&clockImage[v.offset], v.name == "u_fTime" ? &s.time : &s.sway, 4);
      }
      UpdateProgramGlobals(context, clock, clockImage.data());
      quads(into, whole, s.clocked, true);
      SetProgram(context, pass.program);
    }
    if (s.shown) {
      ClearRenderTargetView(context, windowView[shownOn], dark);
      SetBlendState(context, {});
      PSSetShaderResource(context, 0, wideShown[shownOn]);
      const Viewport shown{0, 0, float(2 * ww), float(2 * wh), 0, 1};
      if (s.stretched && shownOn == 0) {
        EXPECT_TRUE(CopyTextureStretched(context, window[shownOn], wide[shownOn]));
      } else {
        quads(windowView[shownOn], shown, {{0, 0, int(2 * ww), int(2 * wh), -1, 0xFFFFFFFFu}});
      }
      PSSetShaderResource(context, 0, atlasView);
      SetBlendState(context, blended);
    }
    if (!s.onSurface) return;
    CopyWholeTexture(context, target->texture, surface);
    PSSetShaderResource(context, 0, surfaceRead);
    quads(target, whole, {{28, 2, 16, 11, -1, 0xFFFFFFFFu}});
    PSSetShaderResource(context, 0, atlasView);
    quads(target, whole, {{1, 26, 10, 4, 7, 0xFFFFFFFFu}});
    if (s.clearedAfter) ClearRenderTargetView(context, surfaceView, dark);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    constexpr int kFrames = 6;
    std::vector<std::vector<uint8_t>> expected, expectedShown;
    const float black[4] = {0, 0, 0, 1};
    ClearRenderTargetView(context, referenceView, black);
    ClearRenderTargetView(context, largeReferenceView, black);
    ClearRenderTargetView(context, surfaceView, black);
    for (RenderTargetView* v : wideView) ClearRenderTargetView(context, v, black);
    for (RenderTargetView* v : windowView) ClearRenderTargetView(context, v, black);
    for (int f = 0; f < kFrames; ++f) {
      const Scene s = c.scene(f);
      draw(s, s.wide ? wideView[1] : s.large ? largeReferenceView : referenceView, 1);
      expected.push_back(ReadBack(s.wide ? wide[1] : s.large ? largeReference : reference));
      if (s.shown) expectedShown.push_back(ReadBack(window[1]));
    }
    ClearRenderTargetView(context, pass.rtv, black);
    ClearRenderTargetView(context, largeView, black);
    ClearRenderTargetView(context, surfaceView, black);
    for (RenderTargetView* v : wideView) ClearRenderTargetView(context, v, black);
    for (RenderTargetView* v : windowView) ClearRenderTargetView(context, v, black);
    DrawChangedFramesInPart(true);
    const int64_t inPart = RedrawnInPartFrameCount(context), kept = KeptFrameCount(context);
    const int64_t captures = LookCaptureCount(context);
    int shownInPart = 0;
    for (int f = 0; f < kFrames; ++f) {
      const Scene s = c.scene(f);
      window[0]->changed = {};  // what the window would show again of this frame
      BeginFrameRecord(context);
      draw(s, s.wide ? wideView[0] : s.large ? largeView : pass.rtv, 0);
      EndFrameRecord(context);
      EXPECT_EQ(ReadBack(s.wide ? wide[0] : s.large ? large : pass.target), expected[size_t(f)]) << "frame " << f;
      if (!s.shown) continue;
      EXPECT_EQ(ReadBack(window[0]), expectedShown[size_t(f)]) << "frame " << f << ", as shown";
      shownInPart += 4 * window[0]->changed.Texels() < 3 * uint64_t(4 * ww * wh);
    }
    EXPECT_EQ(RedrawnInPartFrameCount(context) - inPart, c.inPart);
    EXPECT_EQ(shownInPart, c.shownInPart);
    EXPECT_EQ(KeptFrameCount(context) - kept, c.kept);
    if (c.captures >= 0) EXPECT_EQ(LookCaptureCount(context) - captures, c.captures);
  }
  Release(vertices);
  Release(clock);
  for (RenderTargetView* v : {largeView, surfaceView, referenceView, largeReferenceView, asideView, lightsView}) Release(v);
  Release(surfaceRead);
  Release(lightsRead);
  for (RenderTargetView* v : wideView) Release(v);
  for (ShaderResourceView* v : wideRead) Release(v);
  for (ShaderResourceView* v : wideShown) Release(v);
  for (RenderTargetView* v : windowView) Release(v);
  for (Texture2D* t : wide) Release(t);
  for (Texture2D* t : window) Release(t);
  for (Texture2D* t : {large, surface, reference, largeReference, aside, lightsSurface}) Release(t);
  EndTexturedQuadPass(&pass);
  for (ShaderResourceView* v : sheetViews) Release(v);
  for (Texture2D* t : sheets) Release(t);
  Release(atlasView);
  Release(atlas);
}

// A cache surface cleared and drawn anew every other frame, of which the target shows a band: a
// changed frame draws it only where its reads sample. Every frame, and the surface itself once
// anything looks at it, is as drawn whole; what was left owed is drawn before a frame shows more
// of it, before its texture changes, before a read-back or a draw that runs at once.
TEST_F(GpuDeviceTest, ASurfaceDrawnAnewAndShownInPartIsDrawnWhereShownAndWholeWhenSeen) {
  const uint32_t w = 48, h = 32, sw = 32, sh = 32;
  enum class Then { Nothing, ShowMore, Upload, ReadBack, DrawAtOnce };
  const struct Case {
    const char* name;
    Then atFrame4;   // between the frames after the third's refresh, or in the fourth
    int owed;        // refreshes drawn only where shown, of the four after the first frame
  } cases[] = {
      {"the same band shown every frame", Then::Nothing, 4},
      // Shown over most of the target from then on, the frames after the fifth run whole.
      {"more of it shown the frame after its refresh", Then::ShowMore, 2},
      {"its texture uploaded anew after its refresh", Then::Upload, 4},
      {"read back after its refresh", Then::ReadBack, 4},
      {"drawn from at once after its refresh", Then::DrawAtOnce, 4},
  };
  // A 16 x 16 atlas, each texel its own colour, some see-through.
  Texture2D* atlas = MakeTexture(16, 16, DXGI_FORMAT_R8G8B8A8_UNORM, kBindShaderResource);
  std::vector<uint32_t> texels(256), later(256);
  for (uint32_t i = 0; i < 256; ++i) {
    texels[i] = (i * 0x9E3779B1u & 0x00FFFFFFu) | (i % 5 == 0 ? 0x60u : 0xFFu) << 24;
    later[i] = texels[i] ^ 0x00FF00FFu;
  }
  ShaderResourceView* atlasView = nullptr;
  ASSERT_EQ(CreateShaderResourceView(device, atlas, &atlasView), S_OK);
  TexturedQuadPass pass;
  ASSERT_NO_FATAL_FAILURE(StartTexturedQuadPass(w, h, &pass));
  Texture2D* reference = MakeTexture(w, h, DXGI_FORMAT_R8G8B8A8_UNORM, kBindRenderTarget);
  Texture2D* aside = MakeTexture(w, h, DXGI_FORMAT_R8G8B8A8_UNORM, kBindRenderTarget);
  Texture2D* surfaces[2];
  RenderTargetView* surfaceViews[2] = {};
  ShaderResourceView* surfaceReads[2] = {};
  for (int i = 0; i < 2; ++i) {
    surfaces[i] = MakeTexture(sw, sh, DXGI_FORMAT_R8G8B8A8_UNORM, kBindRenderTarget | kBindShaderResource);
    ASSERT_EQ(CreateRenderTargetView(device, surfaces[i], &surfaceViews[i]), S_OK);
    ASSERT_EQ(CreateShaderResourceView(device, surfaces[i], &surfaceReads[i]), S_OK);
  }
  RenderTargetView *referenceView = nullptr, *asideView = nullptr;
  ASSERT_EQ(CreateRenderTargetView(device, reference, &referenceView), S_OK);
  ASSERT_EQ(CreateRenderTargetView(device, aside, &asideView), S_OK);
  Buffer* vertices = nullptr;
  ASSERT_EQ(CreateBuffer(device, {1 << 16, Usage::Dynamic, kBindVertexBuffer, kCpuAccessWrite}, nullptr, &vertices), S_OK);
  const BlendDesc blended{true, Blend::SrcAlpha, Blend::InvSrcAlpha, Blend::One, Blend::InvSrcAlpha, 0xF};
  uint32_t ringAt = 0;
  struct Quad {
    float x, y, width, height;  // texels of the target
    float u0, v0, u1, v1;
    uint32_t colour;
  };
  const auto quads = [&](RenderTargetView* view, const std::vector<Quad>& list) {
    const float tw = float(view->texture->desc.width), th = float(view->texture->desc.height);
    std::vector<TexturedVertex> v;
    for (const Quad& q : list) {
      const float x0 = -1 + 2 * q.x / tw, x1 = -1 + 2 * (q.x + q.width) / tw;
      const float y0 = 1 - 2 * q.y / th, y1 = 1 - 2 * (q.y + q.height) / th;
      const TexturedVertex six[6] = {{q.u0, q.v0, q.colour, x0, y0, 0}, {q.u1, q.v0, q.colour, x1, y0, 0},
                                     {q.u0, q.v1, q.colour, x0, y1, 0}, {q.u1, q.v0, q.colour, x1, y0, 0},
                                     {q.u1, q.v1, q.colour, x1, y1, 0}, {q.u0, q.v1, q.colour, x0, y1, 0}};
      v.insert(v.end(), six, six + 6);
    }
    const uint32_t bytes = uint32_t(v.size() * sizeof(TexturedVertex));
    ASSERT_NO_FATAL_FAILURE(PlaceInRing(vertices, &ringAt, v));
    OMSetRenderTargets(context, 1, &view, nullptr);
    RSSetViewport(context, {0, 0, tw, th, 0, 1});
    RSSetScissorRect(context, {0, 0, int32_t(tw), int32_t(th)});
    IASetVertexBuffer(context, vertices, sizeof(TexturedVertex), ringAt);
    IASetPrimitiveTopology(context, PrimitiveTopology::TriangleList);
    Draw(context, uint32_t(6 * list.size()), 0);
    ringAt += bytes;
  };
  // Frame f: surface f % 2 made anew on odd frames (columns of the atlas lifted by a wave that
  // moves each time); the target shows both, surface 1 from `band` rows above its bottom edge.
  const auto draw = [&](int f, RenderTargetView* target, float band) {
    const float clear[4] = {1, 1, 1, 0};
    const float dark[4] = {0.1f, 0.1f, 0.3f, 1};
    SetBlendState(context, blended);
    PSSetShaderResource(context, 0, atlasView);
    if (f % 2 == 1) {
      RenderTargetView* s = surfaceViews[(f / 2) % 2];
      OMSetRenderTargets(context, 1, &s, nullptr);
      ClearRenderTargetView(context, s, clear);
      std::vector<Quad> columns;
      for (int c = 0; c < int(sw); ++c) {
        const float lift = 3 * std::sin(0.4f * float(c) + float(f));
        const float u = float(c % 16) / 16;
        columns.push_back({float(c), 2 + lift * lift, 1, 20, u, 0, u + 1.0f / 16, 1, 0xFFFFFFFFu});
      }
      quads(s, columns);
    }
    OMSetRenderTargets(context, 1, &target, nullptr);
    ClearRenderTargetView(context, target, dark);
    quads(target, {{0, 0, float(w), float(h) / 2, 0, 0, 0.25f, 0.25f, 0xFFFFFFFFu}});
    PSSetShaderResource(context, 0, surfaceReads[0]);
    quads(target, {{4, float(h) - 6, float(sw), float(sh), 0, 0, 1, 1, 0xFFFFFFFFu}});
    PSSetShaderResource(context, 0, surfaceReads[1]);
    quads(target, {{12, float(h) - band, float(sw), float(sh), 0, 0, 1, 1, 0xC0FFFFFFu}});
    PSSetShaderResource(context, 0, atlasView);
    quads(target, {{2 + float(f), 3, 6, 6, 0.25f, 0, 0.5f, 0.25f, 0xFFFFFFFFu},
                   {30, 8, 8, 8, 0.5f, 0.5f, 0.75f, 0.75f, 0xFFFFFFFFu},
                   {20, 2, 4, 4, 0, 0.5f, 0.25f, 0.75f, 0x80FFFFFFu}});
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    constexpr int kFrames = 8;
    const auto band = [&](int f) { return c.atFrame4 == Then::ShowMore && f >= 4 ? 20.0f : 5.0f; };
    const auto between = [&](int f) {
      if (f != 4) return;
      if (c.atFrame4 == Then::Upload) UpdateSubresource(context, atlas, 0, nullptr, later.data(), 16 * 4);
      if (c.atFrame4 == Then::DrawAtOnce) {
        PSSetShaderResource(context, 0, surfaceReads[1]);
        quads(asideView, {{0, 0, float(w), float(h), 0, 0, 1, 1, 0xFFFFFFFFu}});
      }
    };
    // The reference: every call run as made, each surface drawn whole.
    UpdateSubresource(context, atlas, 0, nullptr, texels.data(), 16 * 4);
    const float black[4] = {0, 0, 0, 1};
    for (RenderTargetView* v : surfaceViews) ClearRenderTargetView(context, v, black);
    std::vector<std::vector<uint8_t>> expected, expectedSurface, expectedAside;
    for (int f = 0; f < kFrames; ++f) {
      between(f);
      if (f == 4 && c.atFrame4 == Then::DrawAtOnce) expectedAside.push_back(ReadBack(aside));
      draw(f, referenceView, band(f));
      expected.push_back(ReadBack(reference));
      if (f == 3) expectedSurface.push_back(ReadBack(surfaces[1]));
    }
    expectedSurface.push_back(ReadBack(surfaces[0]));
    expectedSurface.push_back(ReadBack(surfaces[1]));
    // Recorded: changed frames drawn in part, the surfaces only where shown.
    UpdateSubresource(context, atlas, 0, nullptr, texels.data(), 16 * 4);
    for (RenderTargetView* v : surfaceViews) ClearRenderTargetView(context, v, black);
    ClearRenderTargetView(context, asideView, black);
    DrawChangedFramesInPart(true);
    const int64_t owed = SurfacesDrawnWhereReadCount(context);
    for (int f = 0; f < kFrames; ++f) {
      between(f);
      if (f == 4 && c.atFrame4 == Then::DrawAtOnce) {
        EXPECT_EQ(ReadBack(aside), expectedAside[0]);
      }
      BeginFrameRecord(context);
      draw(f, pass.rtv, band(f));
      EndFrameRecord(context);
      EXPECT_EQ(ReadBack(pass.target), expected[size_t(f)]) << "frame " << f;
      if (f == 3 && c.atFrame4 == Then::ReadBack) {
        EXPECT_EQ(ReadBack(surfaces[1]), expectedSurface[0]);
      }
    }
    EXPECT_EQ(SurfacesDrawnWhereReadCount(context) - owed, c.owed);
    // Read back, each surface is as drawn whole.
    EXPECT_EQ(ReadBack(surfaces[0]), expectedSurface[1]);
    EXPECT_EQ(ReadBack(surfaces[1]), expectedSurface[2]);
  }
  Release(vertices);
  for (RenderTargetView* v : surfaceViews) Release(v);
  for (ShaderResourceView* v : surfaceReads) Release(v);
  for (Texture2D* t : surfaces) Release(t);
  Release(referenceView);
  Release(asideView);
  Release(reference);
  Release(aside);
  EndTexturedQuadPass(&pass);
  Release(atlasView);
  Release(atlas);
}

// Off-screen a finished frame's drawing waits for whatever needs it. It is left out when later
// frames cover each target it drew on before showing it; it runs, before anything that runs at
// once, when a later upload or draw could otherwise change what it drew; and a read-back finds
// every picture as the frames drew it.
TEST_F(GpuDeviceTest, OffScreenAFrameIsDrawnOnlyWhenSomethingNeedsItAndThenAsItWas) {
  constexpr int kWaiting = FrameRecorder::kWaitingFrames;
  const uint32_t w = 2, h = 2;
  Texture2D* source = MakeTexture(w, h, DXGI_FORMAT_R8G8B8A8_UNORM, kBindShaderResource);
  ShaderResourceView* srv = nullptr;
  ASSERT_EQ(CreateShaderResourceView(device, source, &srv), S_OK);
  const std::vector<uint32_t> first = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0xFFFFFFFFu};
  const std::vector<uint32_t> second(w * h, 0xFF808080u);
  const auto bytesOf = [](const std::vector<uint32_t>& texels) {
    return std::vector<uint8_t>(reinterpret_cast<const uint8_t*>(texels.data()),
                                reinterpret_cast<const uint8_t*>(texels.data()) + texels.size() * 4);
  };
  Texture2D* kept = MakeTexture(w, h, DXGI_FORMAT_R8G8B8A8_UNORM, kBindRenderTarget | kBindShaderResource);
  RenderTargetView* keptView = nullptr;
  ASSERT_EQ(CreateRenderTargetView(device, kept, &keptView), S_OK);
  TexturedQuadPass quad;
  StartTexturedQuadPass(w, h, &quad);
  PSSetShaderResource(context, 0, srv);
  const float black[4] = {0, 0, 0, 1};
  // One frame: the source's texels drawn over `view`, cleared first (in a shade of blue the
  // texels cover, which tells the frames apart) or not.
  const auto frame = [&](RenderTargetView* view, bool cleared, int shade = 0) {
    BeginFrameRecord(context);
    OMSetRenderTargets(context, 1, &view, nullptr);
    const float blue[4] = {0, 0, float(shade) / 8, 1};
    if (cleared) ClearRenderTargetView(context, view, blue);
    Draw(context, 4, 0);
    EndFrameRecord(context);
  };

  // Frames that clear their target whole: each one covers all the one before drew, and a frame
  // is looked at once as many as wait have ended after it.
  UpdateSubresource(context, source, 0, nullptr, first.data(), w * 4);
  const int64_t leftOut = LeftOutFrameCount(context);
  for (int i = 0; i < kWaiting + 4; ++i) frame(quad.rtv, true, i % 8);
  EXPECT_EQ(LeftOutFrameCount(context) - leftOut, 4);
  EXPECT_EQ(ReadBack(quad.target), bytesOf(first)) << "the last frame read back as it drew";
  // Frames still waiting when a read-back comes: those the ones after them cover are left out too.
  const int64_t beforeRead = LeftOutFrameCount(context);
  for (int i = 0; i < 3; ++i) frame(quad.rtv, true, i);
  EXPECT_EQ(ReadBack(quad.target), bytesOf(first));
  EXPECT_EQ(LeftOutFrameCount(context) - beforeRead, 2);

  // A frame drew on a target no later frame covers; the source is written after it: the frame
  // ran first, with the texels it drew.
  frame(keptView, false);
  UpdateSubresource(context, source, 0, nullptr, second.data(), w * 4);
  frame(quad.rtv, true);
  EXPECT_EQ(ReadBack(kept), bytesOf(first));
  EXPECT_EQ(ReadBack(quad.target), bytesOf(second));

  // A frame drew on a target no later one covers: it runs whole once later frames end.
  UpdateSubresource(context, source, 0, nullptr, first.data(), w * 4);
  ClearRenderTargetView(context, keptView, black);
  const int64_t beforeKept = LeftOutFrameCount(context);
  const int64_t partlyBefore = PartlyLeftOutFrameCount(context);
  frame(keptView, false);
  for (int i = 0; i < kWaiting; ++i) frame(quad.rtv, true, i % 8);
  EXPECT_EQ(LeftOutFrameCount(context), beforeKept);
  EXPECT_EQ(PartlyLeftOutFrameCount(context), partlyBefore);
  EXPECT_EQ(ReadBack(kept), bytesOf(first));

  // A frame drew the source on the quad's target and that target on the kept one; the next frame
  // covers only the quad's target: what the kept one shows was still drawn from the source.
  ShaderResourceView* quadView = nullptr;
  ASSERT_EQ(CreateShaderResourceView(device, quad.target, &quadView), S_OK);
  const float red[4] = {1, 0, 0, 1};
  ClearRenderTargetView(context, quad.rtv, red);
  BeginFrameRecord(context);
  OMSetRenderTargets(context, 1, &quad.rtv, nullptr);
  ClearRenderTargetView(context, quad.rtv, black);
  Draw(context, 4, 0);
  OMSetRenderTargets(context, 1, &keptView, nullptr);
  PSSetShaderResource(context, 0, quadView);
  Draw(context, 4, 0);
  PSSetShaderResource(context, 0, srv);
  EndFrameRecord(context);
  frame(quad.rtv, true, 3);
  EXPECT_EQ(ReadBack(kept), bytesOf(first));
  EXPECT_EQ(ReadBack(quad.target), bytesOf(first));
  Release(quadView);

  // A surface drawn in one frame and then shown only by later frames' drawing that is itself never
  // shown (each frame's target covered by the next), until a frame draws the surface again: what
  // the first drew on the surface is left out (the main menu's surfaces). The same with the
  // surface shown in each frame before that frame draws it again (the title's film). Where a
  // later frame shows the surface on a target that stays, it is drawn.
  Texture2D* surface = MakeTexture(w, h, DXGI_FORMAT_R8G8B8A8_UNORM, kBindRenderTarget | kBindShaderResource);
  Texture2D* grey = MakeTexture(w, h, DXGI_FORMAT_R8G8B8A8_UNORM, kBindShaderResource);
  RenderTargetView* surfaceView = nullptr;
  ShaderResourceView* surfaceSrv = nullptr;
  ShaderResourceView* greySrv = nullptr;
  ASSERT_EQ(CreateRenderTargetView(device, surface, &surfaceView), S_OK);
  ASSERT_EQ(CreateShaderResourceView(device, surface, &surfaceSrv), S_OK);
  ASSERT_EQ(CreateShaderResourceView(device, grey, &greySrv), S_OK);
  UpdateSubresource(context, grey, 0, nullptr, second.data(), w * 4);
  UpdateSubresource(context, source, 0, nullptr, first.data(), w * 4);
  // A frame of passes, each one texture drawn over a target it clears first (in a shade of blue
  // of its own, so that no frame equals the one before and is kept).
  using Pass = std::pair<RenderTargetView*, ShaderResourceView*>;
  int made = 0;
  const auto passes = [&](std::initializer_list<Pass> list) {
    BeginFrameRecord(context);
    const float blue[4] = {0, 0, float(++made % 8) / 8, 1};
    for (const auto& [onto, from] : list) {
      OMSetRenderTargets(context, 1, &onto, nullptr);
      ClearRenderTargetView(context, onto, blue);
      PSSetShaderResource(context, 0, from);
      Draw(context, 4, 0);
    }
    PSSetShaderResource(context, 0, srv);
    EndFrameRecord(context);
  };
  const Pass surfaceGrey{surfaceView, greySrv}, surfaceFirst{surfaceView, srv};
  const Pass shown{quad.rtv, surfaceSrv};
  {
    SCOPED_TRACE("the surface drawn again after three frames");
    const int64_t before = LeftOutFrameCount(context);
    passes({surfaceGrey});
    for (int i = 0; i < 3; ++i) passes({shown});
    passes({surfaceFirst});
    for (int i = 0; i < kWaiting; ++i) passes({shown});
    EXPECT_EQ(LeftOutFrameCount(context) - before, 4) << "the surface's first drawing and its showings";
    EXPECT_EQ(ReadBack(quad.target), bytesOf(first));
    passes({surfaceGrey});
    passes({shown});
    EXPECT_EQ(ReadBack(quad.target), bytesOf(second)) << "read while the frames wait";
  }
  {
    SCOPED_TRACE("the surface shown on a target that stays");
    passes({surfaceFirst});
    ASSERT_EQ(ReadBack(surface), bytesOf(first));
    passes({surfaceGrey});
    passes({{keptView, surfaceSrv}});
    passes({surfaceFirst});
    for (int i = 0; i < kWaiting; ++i) passes({{quad.rtv, srv}});
    EXPECT_EQ(ReadBack(kept), bytesOf(second));
  }
  {
    SCOPED_TRACE("the surface shown, then drawn again, in every frame");
    const int64_t before = LeftOutFrameCount(context);
    const int frames = kWaiting + 3;
    for (int i = 0; i < frames; ++i) passes({shown, i % 2 ? surfaceFirst : surfaceGrey});
    EXPECT_EQ(LeftOutFrameCount(context) - before, 3);
    const auto drawnBy = [&](int i) { return bytesOf(i % 2 ? first : second); };
    EXPECT_EQ(ReadBack(quad.target), drawnBy(frames - 2));
    EXPECT_EQ(ReadBack(surface), drawnBy(frames - 1));
  }
  {
    // What the frame drew on the surface shows only through the target that stays: it is drawn.
    SCOPED_TRACE("the surface drawn, shown on a target later covered, then on one that stays");
    passes({surfaceGrey});
    ASSERT_EQ(ReadBack(surface), bytesOf(second));
    passes({surfaceFirst, shown, {keptView, surfaceSrv}});
    for (int i = 0; i < kWaiting; ++i) passes({surfaceGrey, {quad.rtv, srv}});
    EXPECT_EQ(ReadBack(kept), bytesOf(first));
    EXPECT_EQ(ReadBack(surface), bytesOf(second));
  }
  Release(greySrv);
  Release(surfaceSrv);
  Release(surfaceView);
  Release(grey);
  Release(surface);

  // A draw that runs at once after a waiting frame draws over the frame's picture with the
  // bindings the frame left: added to the grey the frame drew, it makes white.
  UpdateSubresource(context, source, 0, nullptr, second.data(), w * 4);
  BeginFrameRecord(context);
  OMSetRenderTargets(context, 1, &quad.rtv, nullptr);
  ClearRenderTargetView(context, quad.rtv, black);
  Draw(context, 4, 0);
  SetBlendState(context, {true, Blend::One, Blend::One, Blend::One, Blend::One, 0xF});
  EndFrameRecord(context);
  Draw(context, 4, 0);
  EXPECT_EQ(ReadBack(quad.target), bytesOf(std::vector<uint32_t>(w * h, 0xFFFFFFFFu)));
  SetBlendState(context, BlendDesc{});

  EndTexturedQuadPass(&quad);
  Release(keptView);
  Release(kept);
  Release(srv);
  Release(source);
}

// A device made again in the same process (a game started a second time) keeps nothing of the
// last device's frames: its first frame is drawn, even where its objects come to lie at the old
// ones' addresses and the drawing is the same; its second, the same again, is kept.
TEST_F(GpuDeviceTest, OffScreenAnUploadRunsOnlyTheWaitingFramesThatTouchItsTexture) {
  const uint32_t w = 2, h = 2;
  const std::vector<uint32_t> first = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0xFFFFFFFFu};
  const std::vector<uint32_t> second(w * h, 0xFF808080u);
  const auto bytesOf = [](const std::vector<uint32_t>& texels) {
    return std::vector<uint8_t>(reinterpret_cast<const uint8_t*>(texels.data()),
                                reinterpret_cast<const uint8_t*>(texels.data()) + texels.size() * 4);
  };
  Texture2D* source = MakeTexture(w, h, DXGI_FORMAT_R8G8B8A8_UNORM, kBindShaderResource);
  Texture2D* other = MakeTexture(w, h, DXGI_FORMAT_R8G8B8A8_UNORM, kBindShaderResource);
  ShaderResourceView* sourceView = nullptr;
  ShaderResourceView* otherView = nullptr;
  ASSERT_EQ(CreateShaderResourceView(device, source, &sourceView), S_OK);
  ASSERT_EQ(CreateShaderResourceView(device, other, &otherView), S_OK);
  Texture2D* shown = MakeTexture(w, h, DXGI_FORMAT_R8G8B8A8_UNORM, kBindRenderTarget | kBindShaderResource);
  RenderTargetView* shownView = nullptr;
  ASSERT_EQ(CreateRenderTargetView(device, shown, &shownView), S_OK);
  TexturedQuadPass quad;
  StartTexturedQuadPass(w, h, &quad);
  const auto uploads = [&] { return WaitingFrameRuns(context, WaitingRun::Upload); };
  UpdateSubresource(context, source, 0, nullptr, first.data(), w * 4);
  UpdateSubresource(context, other, 0, nullptr, second.data(), w * 4);

  // A frame draws the source on a target no later frame covers, and waits.
  BeginFrameRecord(context);
  PSSetShaderResource(context, 0, sourceView);
  OMSetRenderTargets(context, 1, &shownView, nullptr);
  Draw(context, 4, 0);
  EndFrameRecord(context);
  // The next frame, mid-record, is given new texels for a texture nothing drew from yet, then
  // draws them: neither frame had to run for it, and each shows what it drew from.
  const int64_t before = uploads();
  BeginFrameRecord(context);
  UpdateSubresource(context, other, 0, nullptr, first.data(), w * 4);
  PSSetShaderResource(context, 0, otherView);
  OMSetRenderTargets(context, 1, &quad.rtv, nullptr);
  Draw(context, 4, 0);
  EndFrameRecord(context);
  EXPECT_EQ(uploads() - before, 0) << "no waiting frame drew from the texture";
  // New texels for the source, which the first frame drew from: the waiting frames run first.
  UpdateSubresource(context, source, 0, nullptr, second.data(), w * 4);
  EXPECT_EQ(uploads() - before, 1);
  EXPECT_EQ(ReadBack(shown), bytesOf(first)) << "the first frame drew the source as it was";
  EXPECT_EQ(ReadBack(quad.target), bytesOf(first)) << "the second drew the other's new texels";
  EndTexturedQuadPass(&quad);
  Release(shownView);
  Release(shown);
  Release(otherView);
  Release(sourceView);
  Release(other);
  Release(source);
}

// At the end of a run the waiting off-screen frames are dropped undrawn: the calls that follow
// (textures unbound and freed) run without drawing them, and a frame recorded after is drawn.
TEST_F(GpuDeviceTest, OffScreenDroppedWaitingFramesAreNeverDrawn) {
  const uint32_t w = 2, h = 2;
  const std::vector<uint32_t> texels = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0xFFFFFFFFu};
  const std::vector<uint8_t> drawn(reinterpret_cast<const uint8_t*>(texels.data()),
                                   reinterpret_cast<const uint8_t*>(texels.data()) + texels.size() * 4);
  Texture2D* source = MakeTexture(w, h, DXGI_FORMAT_R8G8B8A8_UNORM, kBindShaderResource);
  ShaderResourceView* sourceView = nullptr;
  ASSERT_EQ(CreateShaderResourceView(device, source, &sourceView), S_OK);
  TexturedQuadPass quad;
  StartTexturedQuadPass(w, h, &quad);
  UpdateSubresource(context, source, 0, nullptr, texels.data(), w * 4);
  const std::vector<uint8_t> before = ReadBack(quad.target);
  ASSERT_NE(before, drawn);
  const auto frame = [&] {
    BeginFrameRecord(context);
    PSSetShaderResource(context, 0, sourceView);
    OMSetRenderTargets(context, 1, &quad.rtv, nullptr);
    Draw(context, 4, 0);
    EndFrameRecord(context);
  };
  const auto runs = [&] {
    return WaitingFrameRuns(context, WaitingRun::Immediate) + WaitingFrameRuns(context, WaitingRun::ReadBack);
  };
  frame();
  const int64_t ran = runs();
  DropWaitingFrames(context);
  PSSetShaderResource(context, 0, nullptr);
  EXPECT_EQ(ReadBack(quad.target), before) << "the dropped frame was drawn";
  EXPECT_EQ(runs(), ran);
  frame();
  EXPECT_EQ(ReadBack(quad.target), drawn) << "the same frame recorded again is drawn";
  EndTexturedQuadPass(&quad);
  Release(sourceView);
  Release(source);
}

TEST_F(GpuDeviceTest, ADeviceMadeAgainDrawsItsFirstFrameThoughItEqualsTheLastDevicesFrame) {
  const uint32_t w = 4, h = 2;
  const uint32_t red = 0xFF0000FFu, black = 0xFF000000u;
  auto drawThreeFrames = [&](const char* run) {
    SCOPED_TRACE(run);
    ColourPass pass;
    ASSERT_NO_FATAL_FAILURE(StartColourPass(w, h, 1024, &pass));
    Texture2D* const t = pass.target;
    RenderTargetView* rtv = pass.rtv;
    Buffer* const vb = pass.vb;
    const float clear[4] = {0, 0, 0, 1};
    const ColourVertex quad[4] = {{-1, 1, 0, red}, {0, 1, 0, red}, {-1, -1, 0, red}, {0, -1, 0, red}};
    // The second frame starts from the bindings the first left, so the third is the first
    // that can equal the last.
    for (int frame = 0; frame < 3; ++frame) {
      BeginFrameRecord(context);
      OMSetRenderTargets(context, 1, &rtv, nullptr);
      SetTargetArea(w, h);
      ClearRenderTargetView(context, rtv, clear);
      IASetInputLayout(context, pass.layout);
      IASetPrimitiveTopology(context, PrimitiveTopology::TriangleStrip);
      MappedSubresource m{};
      ASSERT_EQ(Map(context, vb, MapType::WriteDiscard, &m), S_OK);
      std::memcpy(m.data, quad, sizeof quad);
      Unmap(context, vb);
      IASetVertexBuffer(context, vb, sizeof(ColourVertex), 0);
      Draw(context, 4, 0);
      EndFrameRecord(context);
      const std::vector<uint8_t> px = ReadBack(t);
      EXPECT_EQ(PixelAt(px, w, 0, 0), red) << "frame " << frame;
      EXPECT_EQ(PixelAt(px, w, w - 1, h - 1), black) << "frame " << frame;
      EXPECT_EQ(KeptFrameCount(context), frame == 2 ? 1 : 0) << "frame " << frame;
    }
    EndColourPass(&pass);
  };
  drawThreeFrames("the first device");
  ASSERT_NO_FATAL_FAILURE(RecreateDevice());
  drawThreeFrames("the device made again");
}

// A quad over the whole target for programs that read only its positions, and the programs'
// globals image of a tint and an added colour (`add` also fills any other value).
constexpr const char* kPositionVertex =
    "layout(location = 0) in vec3 in_Position;\n"
    "void main() { gl_Position = KV_CLIP(vec4(in_Position, 1.0)); }\n";
struct WholeQuad {
  InputLayout* layout = nullptr;
  Buffer* vb = nullptr;
};
WholeQuad MakeWholeQuad(Device* device) {
  const InputElementDesc elements[] = {{"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0},
                                       {"COLOR", 0, DXGI_FORMAT_R8G8B8A8_UNORM, 0, 12}};
  WholeQuad q;
  EXPECT_EQ(CreateInputLayout(device, elements, 2, &q.layout), S_OK);
  const ColourVertex quad[4] = {{-1, 1, 0, 0}, {1, 1, 0, 0}, {-1, -1, 0, 0}, {1, -1, 0, 0}};
  EXPECT_EQ(CreateBuffer(device, {sizeof quad, Usage::Default, kBindVertexBuffer, 0}, quad, &q.vb), S_OK);
  return q;
}
std::vector<uint8_t> TintAndAdd(Program* program, const float* tint, const float* add) {
  ProgramReflection reflection;
  ReflectProgram(program, &reflection);
  std::vector<uint8_t> image(reflection.globalsSize);
  for (const ReflectedValue& v : reflection.values) std::memcpy(&image[v.offset], v.name == "u_Tint" ? tint : add, 16);
  return image;
}

// A device started on the last one's kept context draws as a new device: its program, taken
// from what the last device released, is back at the values it was linked with, though the last
// device's draw had set them otherwise.
TEST_F(GpuDeviceTest, ADeviceStartedOnAKeptContextDrawsAsANewOne) {
  constexpr const char* kPixel =
      "uniform vec4 u_Tint;\n"
      "uniform vec4 u_Add = vec4(0.0, 0.0, 1.0, 1.0);\n"
      "out vec4 o_Colour;\n"
      "void main() { o_Colour = u_Tint + u_Add; }\n";
  const uint32_t w = 4, h = 2;
  const uint32_t blue = 0xFFFF0000u, yellow = 0xFF00FFFFu;
  // Draws the quad through the program, setting its values first when `tint` and `add` are given.
  auto draw = [&](const float* tint, const float* add) {
    Texture2D* target = MakeTexture(w, h, DXGI_FORMAT_R8G8B8A8_UNORM, kBindRenderTarget);
    RenderTargetView* rtv = nullptr;
    EXPECT_EQ(CreateRenderTargetView(device, target, &rtv), S_OK);
    Program* program = nullptr;
    char log[512] = {};
    EXPECT_EQ(CreateProgram(device, kPositionVertex, kPixel, nullptr, 0, &program, log, sizeof log), S_OK) << log;
    const auto [layout, vb] = MakeWholeQuad(device);
    OMSetRenderTargets(context, 1, &rtv, nullptr);
    SetTargetArea(w, h);
    SetProgram(context, program);
    if (tint) UpdateProgramGlobals(context, program, TintAndAdd(program, tint, add).data());
    IASetInputLayout(context, layout);
    IASetVertexBuffer(context, vb, sizeof(ColourVertex), 0);
    IASetPrimitiveTopology(context, PrimitiveTopology::TriangleStrip);
    Draw(context, 4, 0);
    const std::vector<uint8_t> px = ReadBack(target);
    OMSetRenderTargets(context, 0, nullptr, nullptr);
    SetProgram(context, nullptr);
    IASetInputLayout(context, nullptr);
    IASetVertexBuffer(context, nullptr, 0, 0);
    for (Object* o : std::initializer_list<Object*>{vb, layout, program, rtv, target}) ReleaseObject(o);
    return PixelAt(px, w, 1, 1);
  };
  KeepOffscreenDevice(true);
  ASSERT_NO_FATAL_FAILURE(RecreateDevice());
  const int starts = KeptDeviceStarts();
  EXPECT_EQ(draw(nullptr, nullptr), blue) << "the program as linked";
  const float red[4] = {1, 0, 0, 0}, green[4] = {0, 1, 0, 1};
  EXPECT_EQ(draw(red, green), yellow) << "its values set";
  ASSERT_NO_FATAL_FAILURE(RecreateDevice());
  EXPECT_EQ(KeptDeviceStarts(), starts + 1) << "the device started on the kept context";
  EXPECT_EQ(draw(nullptr, nullptr), blue) << "the kept program as linked again";
}

// A program keeps the values last uploaded to it: a value set again to the same bytes is not
// uploaded, a changed one is, into that program though another was bound since, and a value set
// back to what it held before the last change reaches the program again.
TEST_F(GpuDeviceTest, AProgramsValuesReachItWhenTheyChangeAndOnlyThen) {
  constexpr const char* kPixel =
      "uniform vec4 u_Tint;\n"
      "uniform vec4 u_Add;\n"
      "out vec4 o_Colour;\n"
      "void main() { o_Colour = u_Tint + u_Add; }\n";
  constexpr const char* kOtherPixel =
      "uniform vec4 u_Tint;\n"
      "out vec4 o_Colour;\n"
      "void main() { o_Colour = u_Tint; }\n";
  const uint32_t w = 4, h = 2;
  Texture2D* target = MakeTexture(w, h, DXGI_FORMAT_R8G8B8A8_UNORM, kBindRenderTarget);
  RenderTargetView* rtv = nullptr;
  ASSERT_EQ(CreateRenderTargetView(device, target, &rtv), S_OK);
  Program* program = nullptr;
  Program* other = nullptr;
  char log[512] = {};
  ASSERT_EQ(CreateProgram(device, kPositionVertex, kPixel, nullptr, 0, &program, log, sizeof log), S_OK) << log;
  ASSERT_EQ(CreateProgram(device, kPositionVertex, kOtherPixel, nullptr, 0, &other, log, sizeof log), S_OK) << log;
  const auto [layout, vb] = MakeWholeQuad(device);
  OMSetRenderTargets(context, 1, &rtv, nullptr);
  SetTargetArea(w, h);
  IASetInputLayout(context, layout);
  IASetVertexBuffer(context, vb, sizeof(ColourVertex), 0);
  IASetPrimitiveTopology(context, PrimitiveTopology::TriangleStrip);
  // Sets the program's values (the other program has the tint alone) and draws the quad.
  const auto draw = [&](Program* p, const float* tint, const float* add) {
    SetProgram(context, p);
    UpdateProgramGlobals(context, p, TintAndAdd(p, tint, add).data());
    Draw(context, 4, 0);
    return PixelAt(ReadBack(target), w, 1, 1);
  };
  const float red[4] = {1, 0, 0, 1}, green[4] = {0, 1, 0, 1}, blue[4] = {0, 0, 1, 0}, none[4] = {0, 0, 0, 0};
  const uint32_t magenta = 0xFFFF00FFu, cyan = 0xFFFFFF00u, yellow = 0xFF00FFFFu;
  struct Step {
    const char* what;
    Program* p;
    const float *tint, *add;
    uint32_t expected;
  };
  const Step steps[] = {
      {"both values set", program, red, blue, magenta},
      {"the same values again", program, red, blue, magenta},
      {"the tint alone changed", program, green, blue, cyan},
      {"the tint set back", program, red, blue, magenta},
      {"another program drawn between", other, green, none, 0xFF00FF00u},
      {"the add changed after the other program", program, red, green, yellow},
      {"both set back after the other program", program, red, blue, magenta},
  };
  for (const Step& step : steps) EXPECT_EQ(draw(step.p, step.tint, step.add), step.expected) << step.what;
  OMSetRenderTargets(context, 0, nullptr, nullptr);
  SetProgram(context, nullptr);
  IASetInputLayout(context, nullptr);
  IASetVertexBuffer(context, nullptr, 0, 0);
  for (Object* o : std::initializer_list<Object*>{vb, layout, other, program, rtv, target}) ReleaseObject(o);
}

// The compiler's tables let go between programs: each program made after compiles and draws as
// the first did. A release with nothing compiled since the last does nothing.
TEST_F(GpuDeviceTest, AProgramMadeAfterTheCompilerWasReleasedDraws) {
  EXPECT_FALSE(ReleaseShaderCompiler(device)) << "nothing compiled on this device yet";
  TexturedQuadPass textured;
  ASSERT_NO_FATAL_FAILURE(StartTexturedQuadPass(4, 4, &textured));
  EXPECT_TRUE(ReleaseShaderCompiler(device));
  EXPECT_FALSE(ReleaseShaderCompiler(device));
  ColourPass colour;
  ASSERT_NO_FATAL_FAILURE(StartColourPass(4, 4, 4096, &colour));
  const uint32_t texels[4] = {0xFF0000FF, 0xFF0000FF, 0xFF0000FF, 0xFF0000FF};
  Texture2D* texture = MakeTexture(2, 2, DXGI_FORMAT_R8G8B8A8_UNORM, kBindShaderResource);
  UpdateSubresource(context, texture, 0, nullptr, texels, 8);
  ShaderResourceView* srv = nullptr;
  ASSERT_EQ(CreateShaderResourceView(device, texture, &srv), S_OK);
  SetProgram(context, textured.program);
  IASetInputLayout(context, textured.layout);
  IASetVertexBuffer(context, textured.vb, sizeof(TexturedVertex), 0);
  PSSetShaderResource(context, 0, srv);
  Draw(context, 4, 0);
  EXPECT_EQ(PixelAt(ReadBack(textured.target), 4, 1, 1), 0xFF0000FFu);
  EndTexturedQuadPass(&textured);
  OMSetRenderTargets(context, 1, &colour.rtv, nullptr);
  SetTargetArea(4, 4);
  SetProgram(context, colour.program);
  VSSetConstantBuffer(context, 0, colour.constants[0]);
  VSSetConstantBuffer(context, 1, colour.constants[1]);
  PSSetConstantBuffer(context, 0, colour.constants[2]);
  IASetInputLayout(context, colour.layout);
  IASetPrimitiveTopology(context, PrimitiveTopology::TriangleStrip);
  MappedSubresource m{};
  ASSERT_EQ(Map(context, colour.vb, MapType::WriteDiscard, &m), S_OK);
  const ColourVertex quad[4] = {{-1, 1, 0, 0xFF00FF00}, {1, 1, 0, 0xFF00FF00}, {-1, -1, 0, 0xFF00FF00}, {1, -1, 0, 0xFF00FF00}};
  std::memcpy(m.data, quad, sizeof quad);
  Unmap(context, colour.vb);
  IASetVertexBuffer(context, colour.vb, sizeof(ColourVertex), 0);
  Draw(context, 4, 0);
  EXPECT_EQ(PixelAt(ReadBack(colour.target), 4, 2, 2), 0xFF00FF00u);
  EndColourPass(&colour);
  Release(srv);
  Release(texture);
}

TEST_F(GpuDeviceTest, MultisampledTargetResolves) {
  uint32_t quality = 0;
  ASSERT_EQ(CheckMultisampleQualityLevels(device, DXGI_FORMAT_R8G8B8A8_UNORM, 4, &quality), S_OK);
  if (quality == 0) GTEST_SKIP() << "no 4x multisampling";
  Texture2D* msaa = MakeTexture(4, 4, DXGI_FORMAT_R8G8B8A8_UNORM, kBindRenderTarget, 1, 4);
  Texture2D* resolved = MakeTexture(4, 4, DXGI_FORMAT_R8G8B8A8_UNORM, kBindShaderResource);
  Texture2D* depth = MakeTexture(4, 4, DXGI_FORMAT_D24_UNORM_S8_UINT, kBindDepthStencil, 1, 4);
  RenderTargetView* rtv = nullptr;
  DepthStencilView* dsv = nullptr;
  ASSERT_EQ(CreateRenderTargetView(device, msaa, &rtv), S_OK);
  ASSERT_EQ(CreateDepthStencilView(device, depth, &dsv), S_OK);
  const float green[4] = {0, 1, 0, 1};
  ClearRenderTargetView(context, rtv, green);
  ClearDepthStencilView(context, dsv, kClearDepth | kClearStencil, 1.0f, 0);
  ResolveSubresource(context, resolved, msaa, DXGI_FORMAT_R8G8B8A8_UNORM);
  std::vector<uint8_t> px = ReadBack(resolved);
  EXPECT_EQ(PixelAt(px, 4, 2, 2), 0xFF00FF00u);
  Release(dsv);
  Release(rtv);
  Release(depth);
  Release(resolved);
  Release(msaa);
}

TEST_F(GpuDeviceTest, SwapChainPresentsAndReportsInjectedLoss) {
  SwapChain* chain = nullptr;
  ASSERT_EQ(CreateSwapChain(device, {16, 16, DXGI_FORMAT_B8G8R8A8_UNORM, 1, nullptr, true}, &chain),
            S_OK);
  Texture2D* back = nullptr;
  ASSERT_EQ(GetBuffer(chain, 0, &back), S_OK);
  // The back buffer may not be resized while someone holds it.
  EXPECT_EQ(ResizeBuffers(chain, 2, 32, 32, DXGI_FORMAT_B8G8R8A8_UNORM, 0),
            DXGI_ERROR_INVALID_CALL);
  Release(back);
  EXPECT_EQ(ResizeBuffers(chain, 2, 32, 32, DXGI_FORMAT_B8G8R8A8_UNORM, 0), S_OK);
  EXPECT_EQ(Present(chain, 1, 0), S_OK);
  EXPECT_EQ(Present(chain, 0, 0), S_OK);
  Output* output = nullptr;
  EXPECT_EQ(GetContainingOutput(chain, &output), DXGI_ERROR_NOT_FOUND);
  EXPECT_EQ(WaitForVBlankOfWindow(chain), DXGI_ERROR_NOT_FOUND);

  Faults().nextPresentResult = DXGI_ERROR_DEVICE_REMOVED;
  Faults().removedReason = DXGI_ERROR_DEVICE_RESET;
  EXPECT_EQ(Present(chain, 0, 0), DXGI_ERROR_DEVICE_REMOVED);
  EXPECT_EQ(GetDeviceRemovedReason(device), DXGI_ERROR_DEVICE_RESET);
  // A lost device stays lost.
  EXPECT_EQ(Present(chain, 0, 0), DXGI_ERROR_DEVICE_REMOVED);
  Release(chain);
}

}  // namespace
