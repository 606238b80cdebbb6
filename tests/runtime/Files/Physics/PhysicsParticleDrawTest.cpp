// Particles drawn as sprite quads on an off-screen device (10 pixels a metre): which particles
// the type mask and category let through, the frame an image picks, many particles each drawn
// once, the one-colour form and its turn, and the quads landing where the particles are.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "host/gpu/GpuSwapChain.h"
#include "runtime/Files/Graphics/DrawShapes.h"
#include "runtime/Files/Graphics_API/DrawState.h"
#include "runtime/Files/Graphics_API/RenderStateTestFixture.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexBuilder.h"
#include "runtime/Files/Physics/PhysicsParticles.h"
#include "runtime/Files/Physics/PhysicsWorld_Class.h"
#include "runtime/Files/Sprite/Sprite.h"
#include "tests/support/TestSprites.h"
#include "tests/support/TestWindowDevice.h"

namespace {

// Draws particles through the real vertex builder and checks the geometry that comes out. An
// observer on the vertex batches copies format 24 vertices into one static list, and the fixture's
// Quads runs a draw, flushes the builder and reduces that list to one vertex per quad. The list
// and the last page seen are shared by the tests, so they describe only the latest draws. Two
// tests read pixels back instead, one from the off-screen device and one from a real window.
constexpr uint32_t kBackground = 0xFF000000;

// Collect casts raw batch memory to this type, so the order and size of the fields must match what
// the builder writes: six four-byte fields, with no padding.
struct Vertex {  // format 24
  float u, v;
  uint32_t colour;
  float x, y, z;
};

// The observer is a plain function with no context argument, so its list has to be reachable
// statically. It outlives a test, which is why SetUp and Quads clear it.
std::vector<Vertex>& Drawn() {
  static std::vector<Vertex> drawn;
  return drawn;
}

// Page of the latest format 24 batch. A draw that emits no such batch leaves the former page here.
const TexturePage* g_LastPage = nullptr;

void Collect(int32_t, const TexturePage* page, uint32_t format, const void* vertices, int32_t count) {
  // Vertices of another format have another layout, and the cast below would misread them.
  if (format != 24) return;
  g_LastPage = page;
  const auto* v = static_cast<const Vertex*>(vertices);
  Drawn().insert(Drawn().end(), v, v + count);
}

class PhysicsParticleDrawTest : public GpuStateTest {
 protected:
  void SetUp() override {
    GpuStateTest::SetUp();
    VertexBuilder_InstallHooks();
    VertexBuilder_InitDevice();
    g_RenderStateManager.SetRenderState(kRenderStateBlendEnable, 0);
    GR_SetViewport(0, 0, kWidth, kHeight);
    Sprite_FreeAll();
    // Sprite 0 is 4 by 4 pixels with four frames and its origin at (1, 1), so an unscaled quad
    // begins one pixel left of and above its particle.
    sprite_ = test_sprites::OpaqueAt(0, 4, 4, 4, 1, 1);
    ASSERT_NE(sprite_, nullptr);
    world_ = std::make_unique<CPhysicsWorld>(0.1f, 60);
    Drawn().clear();
    g_VertexBatchObserver = Collect;
  }
  void TearDown() override {
    // The observer is global. Clearing it first keeps batches flushed later in the teardown, or by
    // other tests, out of the list.
    g_VertexBatchObserver = nullptr;
    world_.reset();
    Sprite_FreeAll();
    VertexBuilder_Shutdown();
    Texture_FreeAll();
    GpuStateTest::TearDown();
  }
  int32_t Particle(uint32_t flags, float x, float y, int32_t colour, int32_t category) {
    return PhysicsParticle_Create(world_.get(), flags, x, y, 0, 0, colour, 1, category);
  }
  // Quads drawn by `draw`, as their first vertices.
  template <typename Draw>
  std::vector<Vertex> Quads(Draw draw) {
    Drawn().clear();
    draw();
    // Vertices may still wait in the builder after the draw, so without this flush the list could
    // be read too early.
    VertexBuilder_Flush();
    std::vector<Vertex> quads;
    // A quad is two triangles, six vertices. Testing i + 5 against the size skips an incomplete
    // tail and, unlike size() - 5, cannot wrap round when the list is empty.
    for (size_t i = 0; i + 5 < Drawn().size(); i += 6) quads.push_back(Drawn()[i]);
    return quads;
  }
  CSprite* sprite_ = nullptr;
  std::unique_ptr<CPhysicsWorld> world_;
};

TEST_F(PhysicsParticleDrawTest, TheTypeMaskAndCategoryChooseTheParticles) {
  Particle(0, 10, 10, 0x0000FF, 1);
  Particle(1, 20, 10, 0x00FF00, 1);
  Particle(4, 30, 10, 0xFF0000, 2);
  const struct {
    uint32_t mask;
    int32_t category;
    std::vector<float> xs;  // the quads' left edges: particle x - 1 (origin) + 0 (offset)
  } rows[] = {{0, 0, {9}}, {1, 0, {9, 19}}, {5, 0, {9, 19, 29}}, {5, 2, {29}}, {5, 1, {9, 19}}, {2, 3, {}}};
  // The vectors are compared in order, so each row also checks that quads come out in creation
  // order. Category 0 lets every category through, and the particle with flags 0 passes even mask
  // 0.
  for (const auto& row : rows) {
    std::vector<float> xs;
    for (const Vertex& v : Quads([&] { PhysicsParticle_Draw(world_.get(), row.mask, row.category, sprite_, 0); })) {
      xs.push_back(v.x);
    }
    EXPECT_EQ(xs, row.xs) << "mask " << row.mask << " category " << row.category;
  }
  const std::vector<Vertex> one = Quads([&] { PhysicsParticle_Draw(world_.get(), 0, 0, sprite_, 0); });
  ASSERT_EQ(one.size(), 1u);
  // The particle's colour 0x0000FF keeps its place in the low bytes, and its alpha of 1 becomes
  // 0xFF in the top byte.
  EXPECT_EQ(one[0].colour, 0xFF0000FFu) << "the particle's own colour and alpha";
  // Drawn still holds the six vertices of the last Quads call. Vertex 0 is on the left edge and
  // vertex 2 on the right.
  EXPECT_FLOAT_EQ(Drawn()[2].x - Drawn()[0].x, 4) << "the frame's width";
}

// With four frames, image 5 gives 5 mod 4 = 1 and image -1 gives 3. The % operator alone would
// leave -1 negative.
TEST_F(PhysicsParticleDrawTest, ANegativeImageWrapsToTheLastFrame) {
  Particle(0, 10, 10, 0xFFFFFF, 0);
  // The frame as its page and place on the page.
  const auto frame = [&](int32_t image) {
    // at(0) throws if nothing was drawn, so the test fails there instead of reading past an empty
    // vector.
    const Vertex v = Quads([&] { PhysicsParticle_Draw(world_.get(), 0, 0, sprite_, image); }).at(0);
    return std::make_pair(g_LastPage, v.u);
  };
  EXPECT_EQ(frame(-1), frame(3));
  // Without this check the equalities would also hold if the image were ignored and one frame
  // always drawn.
  EXPECT_NE(frame(0), frame(3));
  EXPECT_EQ(frame(5), frame(1));
  EXPECT_TRUE(Quads([&] { PhysicsParticle_Draw(world_.get(), 0, 0, test_sprites::OpaqueAt(1, 4, 4, 0), 0); })
                  .empty())
      << "a sprite without frames draws nothing";
}

TEST_F(PhysicsParticleDrawTest, ManyParticlesAreEachDrawnOnce) {
  for (int32_t i = 0; i < 3000; ++i) Particle(0, static_cast<float>(i), 5, 0xFFFFFF, 0);
  std::vector<float> xs;
  for (const Vertex& v : Quads([&] { PhysicsParticle_Draw(world_.get(), 0, 0, sprite_, 0); })) xs.push_back(v.x);
  ASSERT_EQ(xs.size(), 3000u);
  // Only completeness is checked here, not order: after sorting, particle i must have its left
  // edge at i - 1, so a lost or doubled quad shifts the values after it.
  std::sort(xs.begin(), xs.end());
  for (int32_t i = 0; i < 3000; ++i) EXPECT_NEAR(xs[i], i - 1, 1e-3f) << i;
  EXPECT_EQ(Quads([&] {
              PhysicsParticle_DrawExt(world_.get(), 0, 0, sprite_, 0, 1, 1, 0, 0xFFFFFF, 1);
            }).size(),
            3000u);
}

TEST_F(PhysicsParticleDrawTest, TheOneColourFormScalesAndTurnsItsQuads) {
  Particle(0, 20, 20, 0x0000FF, 0);
  // Returns a copy of the six vertices, so the unturned quad survives the second call, which
  // clears the shared list. The angle is in radians.
  auto corners = [&](float angle, float alpha) {
    Quads([&] { PhysicsParticle_DrawExt(world_.get(), 0, 0, sprite_, 0, 2, 1, angle, 0x00FF00, alpha); });
    return Drawn();
  };
  std::vector<Vertex> flat = corners(0.05f * 3.1415927f / 180.0f, 1.5f);
  ASSERT_EQ(flat.size(), 6u);
  // Left edge 20 - 1 * 2 = 18 and right edge 18 + 4 * 2 = 26. The y scale is 1, so the top is 20 -
  // 1 = 19.
  EXPECT_FLOAT_EQ(flat[0].x, 18) << "origin 1 at x scale 2";
  EXPECT_FLOAT_EQ(flat[0].y, 19);
  EXPECT_FLOAT_EQ(flat[1].x, 26);
  EXPECT_FLOAT_EQ(flat[1].y, 19) << "0.05 degrees draws unturned";
  EXPECT_EQ(flat[0].colour, 0xFF00FF00u) << "one colour, alpha above 1 taken as 1";
  std::vector<Vertex> turned = corners(3.1415927f / 2, 0.5f);
  // A quarter turn counter-clockwise: the top-right corner offset (6, -1) lands at (20 - 1, 20 - 6).
  EXPECT_NEAR(turned[1].x, 19, 1e-4f);
  // The corner offset is x = (4 - 1) * 2 = 6 and y = -1. With y pointing down, a quarter turn maps
  // (x, y) to (y, -x), here (-1, -6).
  EXPECT_NEAR(turned[1].y, 14, 1e-4f);
  // Half of 255 is 127.5, and the alpha byte is cut to 127, not rounded to 128.
  EXPECT_EQ(turned[0].colour >> 24, 127u);
}

TEST_F(PhysicsParticleDrawTest, QuadsLandWhereTheParticlesAre) {
  Particle(0, 10, 10, 0xFFFFFF, 0);
  Particle(0, 40, 30, 0xFFFFFF, 0);
  Draw_SetAlpha(1);
  Draw_Clear(kBackground);
  PhysicsParticle_Draw(world_.get(), 0, 0, sprite_, 0);
  VertexBuilder_Flush();
  // The quads cover x 9 to 12 and 39 to 42, so these two points are inside. Of the two below, one
  // lies between the quads and the other just past the first one's right edge.
  EXPECT_NE(PixelAt(10, 10), kBackground);
  EXPECT_NE(PixelAt(41, 31), kBackground);
  EXPECT_EQ(PixelAt(25, 20), kBackground);
  EXPECT_EQ(PixelAt(15, 10), kBackground);
}

// The same quads in a real window on the private display. Skipped without a display.
TEST(PhysicsParticleWindow, ParticlesShowAsSpriteQuadsInTheWindowOnADisplay) {
  TestDisplay display;
  const int w = 64, h = 48;
  // Open returns null on success and otherwise the reason for skipping.
  if (const char* skip = test_window::Open(display, w, h)) GTEST_SKIP() << skip;
  Sprite_FreeAll();
  // This sprite has its origin at (0, 0), so a quad starts exactly at its particle and covers 10
  // to 13 on both axes.
  CSprite* sprite = test_sprites::OpaqueAt(0, 4, 4, 1, 0, 0);
  {
    CPhysicsWorld world(0.1f, 60);
    PhysicsParticle_Create(&world, 0, 10, 10, 0, 0, 0xFFFFFF, 1, 0);
    PhysicsParticle_Create(&world, 0, 40, 30, 0, 0, 0xFFFFFF, 1, 0);
    ASSERT_TRUE(GR_D3D_StartFrame());
    GR_SetViewport(0, 0, w, h);
    g_RenderStateManager.SetRenderState(kRenderStateBlendEnable, 0);
    Draw_SetAlpha(1);
    Draw_Clear(kBackground);
    PhysicsParticle_Draw(&world, 0, 0, sprite, 0);
    // The flush has to come before the present, or quads still waiting in the builder would miss
    // the frame.
    VertexBuilder_Flush();
    ASSERT_TRUE(GR_D3D_Present(true));
    std::vector<uint32_t> shown(size_t(w) * h);
    ASSERT_EQ(host::gpu::ReadWindowPixels(g_Display.swapChain, 0, 0, w, h, shown.data()), host::gpu::S_OK);
    // Pixels are stored row by row, so (x, y) is at y * w + x. The points read are (11, 11), (42,
    // 32) and, between the quads, (25, 20).
    EXPECT_EQ(shown[size_t(11) * w + 11], 0xFFFFFFFFu);
    EXPECT_EQ(shown[size_t(32) * w + 42], 0xFFFFFFFFu);
    EXPECT_EQ(shown[size_t(20) * w + 25], kBackground);
  }
  Sprite_FreeAll();
  Texture_FreeAll();
  test_window::Close();
}

}  // namespace
