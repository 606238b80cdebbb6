// Storage made at first use: a depth target no draw has tested yet and a back buffer nothing has
// drawn into or read hold no storage, and once made they hold what their clears left, so every
// draw and read gives what it gave with the storage made at once.
#include "tests/host/GpuDeviceFixture.h"

namespace {

constexpr uint32_t kRed = 0xFF0000FF, kGreen = 0xFF00FF00, kBlue = 0xFFFF0000;

class GpuOwedStorageTest : public GpuDeviceTest {
 protected:
  // Draws one quad over all of the bound target at depth `z` in `colour`.
  void DrawQuad(Buffer* vb, float z, uint32_t colour) {
    MappedSubresource m{};
    ASSERT_EQ(Map(context, vb, MapType::WriteDiscard, &m), S_OK);
    const ColourVertex quad[4] = {{-1, 1, z, colour}, {1, 1, z, colour}, {-1, -1, z, colour}, {1, -1, z, colour}};
    std::memcpy(m.data, quad, sizeof quad);
    Unmap(context, vb);
    IASetVertexBuffer(context, vb, sizeof(ColourVertex), 0);
    Draw(context, 4, 0);
  }

  // A w x h colour target, cleared black, with the colour program and a depth-stencil target of
  // its size that nothing has used yet.
  struct DepthPass {
    ColourPass colour;
    Texture2D* depth = nullptr;
    DepthStencilView* dsv = nullptr;
  };
  void StartDepthPass(uint32_t w, uint32_t h, DepthPass* pass) {
    ASSERT_NO_FATAL_FAILURE(StartColourPass(w, h, 4096, &pass->colour));
    pass->depth = MakeTexture(w, h, DXGI_FORMAT_D24_UNORM_S8_UINT, kBindDepthStencil);
    ASSERT_EQ(CreateDepthStencilView(device, pass->depth, &pass->dsv), S_OK);
    const float black[4] = {0, 0, 0, 1};
    ClearRenderTargetView(context, pass->colour.rtv, black);
  }
  // Binds both targets for the quads that follow.
  void DrawIntoDepthPass(DepthPass* pass, uint32_t w, uint32_t h) {
    OMSetRenderTargets(context, 1, &pass->colour.rtv, pass->dsv);
    SetTargetArea(w, h);
    IASetInputLayout(context, pass->colour.layout);
    IASetPrimitiveTopology(context, PrimitiveTopology::TriangleStrip);
  }
  void EndDepthPass(DepthPass* pass) {
    SetDepthStencilState(context, DepthStencilDesc{});
    EndColourPass(&pass->colour);
    Release(pass->dsv);
    Release(pass->depth);
  }
};

struct DepthCase {
  const char* name;
  float clearedDepth;  // the last of the depth clears before the first draw that tests depth
  bool twoClears;      // an earlier clear to another value first
  float z;             // where the tested quad lies
  bool passes;         // LESS against the cleared depth
};

// The frame's depth buffer is owed until a draw tests depth: draws that test nothing leave it
// so, and the first that tests it meets the depth its last clear left.
TEST_F(GpuOwedStorageTest, ADepthTargetIsMadeByTheFirstDrawThatTestsItHoldingItsLastClear) {
  const DepthCase cases[] = {
      {"nearer than the clear", 0.5f, false, 0.3f, true},
      {"farther than the clear", 0.5f, false, 0.7f, false},
      {"the last of two clears holds", 0.25f, true, 0.3f, false},
  };
  const uint32_t w = 8, h = 8;
  for (const DepthCase& c : cases) {
    SCOPED_TRACE(c.name);
    DepthPass pass;
    ASSERT_NO_FATAL_FAILURE(StartDepthPass(w, h, &pass));
    Texture2D* depth = pass.depth;
    EXPECT_TRUE(depth->owed);
    EXPECT_EQ(depth->name, 0u) << "no storage yet";
    if (c.twoClears) ClearDepthStencilView(context, pass.dsv, kClearDepth | kClearStencil, 0.9f, 0);
    ClearDepthStencilView(context, pass.dsv, kClearDepth | kClearStencil, c.clearedDepth, 0);
    DrawIntoDepthPass(&pass, w, h);
    // Untested: drawn whatever its depth, the depth buffer still owed.
    SetDepthStencilState(context, DepthStencilDesc{});
    DrawQuad(pass.colour.vb, 0.95f, kBlue);
    EXPECT_TRUE(depth->owed) << "a draw that tests nothing makes no depth buffer";
    EXPECT_EQ(PixelAt(ReadBack(pass.colour.target), w, 3, 3), kBlue);
    DepthStencilDesc less;
    less.depthEnable = true;
    less.depthWrite = true;
    less.depthFunc = Comparison::Less;
    SetDepthStencilState(context, less);
    DrawQuad(pass.colour.vb, c.z, kGreen);
    EXPECT_FALSE(depth->owed);
    EXPECT_EQ(PixelAt(ReadBack(pass.colour.target), w, 3, 3), c.passes ? kGreen : kBlue);
    // Where it passed it wrote its depth: a quad between it and the clear lies behind it.
    DrawQuad(pass.colour.vb, (c.z + c.clearedDepth) / 2, kRed);
    EXPECT_EQ(PixelAt(ReadBack(pass.colour.target), w, 5, 6), c.passes ? kGreen : kBlue);
    EndDepthPass(&pass);
  }
}

// A stencil clear owed with a depth clear of its own: the stencil test meets the stencil value.
TEST_F(GpuOwedStorageTest, AStencilTestMeetsTheOwedStencilClear) {
  const uint32_t w = 4, h = 4;
  DepthPass pass;
  ASSERT_NO_FATAL_FAILURE(StartDepthPass(w, h, &pass));
  ClearDepthStencilView(context, pass.dsv, kClearDepth, 1.0f, 0);
  ClearDepthStencilView(context, pass.dsv, kClearStencil, 0.0f, 3);
  DrawIntoDepthPass(&pass, w, h);
  DepthStencilDesc equal;
  equal.stencilEnable = true;
  equal.front.func = equal.back.func = Comparison::Equal;
  for (uint32_t ref : {2u, 3u}) {
    SetDepthStencilState(context, equal, ref);
    DrawQuad(pass.colour.vb, 0.5f, ref == 3 ? kGreen : kRed);
  }
  EXPECT_EQ(PixelAt(ReadBack(pass.colour.target), w, 1, 1), kGreen) << "stencil 3: only the second quad";
  EndDepthPass(&pass);
}

// Off-screen nothing shows the back buffer: bound and cleared it holds no storage; read, drawn
// into, copied onto or uploaded into it holds its clears and what was written.
TEST_F(GpuOwedStorageTest, TheBackBufferIsMadeByItsFirstUseHoldingItsClears) {
  const uint32_t w = 16, h = 8;
  for (const char* use : {"read", "drawn", "clipped clear", "upload"}) {
    SCOPED_TRACE(use);
    SwapChain* chain = nullptr;
    ASSERT_EQ(CreateSwapChain(device, {w, h, DXGI_FORMAT_R8G8B8A8_UNORM, 1, nullptr, true}, &chain), S_OK);
    Texture2D* back = nullptr;
    ASSERT_EQ(GetBuffer(chain, 0, &back), S_OK);
    RenderTargetView* rtv = nullptr;
    ASSERT_EQ(CreateRenderTargetView(device, back, &rtv), S_OK);
    OMSetRenderTargets(context, 1, &rtv, nullptr);
    const float red[4] = {1, 0, 0, 1}, blue[4] = {0, 0, 1, 1};
    ClearRenderTargetView(context, rtv, red);
    ClearRenderTargetView(context, rtv, blue);
    EXPECT_EQ(Present(chain, 0, 0), S_OK);
    EXPECT_TRUE(back->owed) << "bound, cleared and presented off-screen";
    const std::string how = use;
    if (how == "drawn") {
      ColourPass pass;
      ASSERT_NO_FATAL_FAILURE(StartColourPass(w, h, 4096, &pass));
      OMSetRenderTargets(context, 1, &rtv, nullptr);
      SetTargetArea(w / 2, h);
      IASetInputLayout(context, pass.layout);
      IASetPrimitiveTopology(context, PrimitiveTopology::TriangleStrip);
      DrawQuad(pass.vb, 0, kGreen);
      EndColourPass(&pass);
    } else if (how == "clipped clear") {
      const Rect left{0, 0, int32_t(w / 2), int32_t(h)};
      SetDrawClip(context, &left);
      const float green[4] = {0, 1, 0, 1};
      ClearRenderTargetView(context, rtv, green);
      SetDrawClip(context, nullptr);
    } else if (how == "upload") {
      std::vector<uint32_t> greens(w / 2 * h, kGreen);
      const Box box{0, 0, 0, w / 2, h, 1};
      UpdateSubresource(context, back, 0, &box, greens.data(), w / 2 * 4);
    }
    const std::vector<uint8_t> px = ReadBack(back);
    EXPECT_FALSE(back->owed);
    EXPECT_EQ(PixelAt(px, w, w - 1, h - 1), kBlue) << "the last clear";
    EXPECT_EQ(PixelAt(px, w, 1, 1), how == "read" ? kBlue : kGreen);
    OMSetRenderTargets(context, 0, nullptr, nullptr);
    Release(rtv);
    Release(back);
    Release(chain);
  }
}

// Made amid a draw's own state (a scissor box, a colour mask, rasteriser discard for a capture),
// the owed clear leaves that state as the draw set it.
TEST_F(GpuOwedStorageTest, MakingOwedStorageLeavesTheStateItFoundSet) {
  Texture2DDesc d;
  d.width = 4;
  d.height = 4;
  d.format = DXGI_FORMAT_R8G8B8A8_UNORM;
  d.bindFlags = kBindRenderTarget | kBindShaderResource;
  Texture2D* owed = nullptr;
  ASSERT_EQ(CreateOwedTextureOnCore(device->core, d, &owed), S_OK);
  RenderTargetView* rtv = nullptr;
  ASSERT_EQ(CreateRenderTargetView(device, owed, &rtv), S_OK);
  const float blue[4] = {0, 0, 1, 1};
  ClearRenderTargetView(context, rtv, blue);
  GLuint framebuffer = 0;
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
  glEnable(GL_SCISSOR_TEST);
  glEnable(GL_RASTERIZER_DISCARD);
  glColorMask(GL_TRUE, GL_FALSE, GL_TRUE, GL_FALSE);
  glDepthMask(GL_FALSE);
  glStencilMaskSeparate(GL_FRONT, 0x0F);
  glStencilMaskSeparate(GL_BACK, 0xF0);
  MakeOwedStorage(owed);
  GLint bound = 0, front = 0, back = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
  glGetIntegerv(GL_STENCIL_WRITEMASK, &front);
  glGetIntegerv(GL_STENCIL_BACK_WRITEMASK, &back);
  GLboolean mask[4] = {}, depthMask = GL_TRUE;
  glGetBooleanv(GL_COLOR_WRITEMASK, mask);
  glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
  EXPECT_EQ(GLuint(bound), framebuffer);
  EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
  EXPECT_TRUE(glIsEnabled(GL_RASTERIZER_DISCARD));
  EXPECT_TRUE(mask[0] && !mask[1] && mask[2] && !mask[3]);
  EXPECT_FALSE(depthMask);
  EXPECT_EQ(front, 0x0F);
  EXPECT_EQ(back, 0xF0);
  glDisable(GL_RASTERIZER_DISCARD);
  glDeleteFramebuffers(1, &framebuffer);
  InvalidateContextBindings(context);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glStencilMask(0xFF);
  EXPECT_EQ(PixelAt(ReadBack(owed), 4, 2, 2), kBlue) << "cleared though the scissor box and discard were on";
  Release(rtv);
  Release(owed);
}

}  // namespace
