// Debug drawing of a physics world on an off-screen device (64 x 48, 10 pixels a metre): the
// library's pass drawn through the drawing primitives only while a script asks, with library
// colours turned into draw colours, particles with the shapes, and an instance's own body and
// joints drawn around its origin.
#include <box2d/b2_body.h>
#include <box2d/b2_world.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "host/gpu/GpuSwapChain.h"
#include "runtime/Files/Graphics/DrawShapes.h"
#include "runtime/Files/Graphics_API/DrawState.h"
#include "runtime/Files/Graphics_API/RenderStateTestFixture.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexBuilder.h"
#include "runtime/Files/Object/InstanceTestWorld.h"
#include "runtime/Files/Physics/PhysicsDebugRender.h"
#include "runtime/Files/Physics/PhysicsFixture_Class.h"
#include "runtime/Files/Physics/PhysicsJoint.h"
#include "runtime/Files/Physics/PhysicsObject.h"
#include "runtime/Files/Physics/PhysicsParticles.h"
#include "runtime/Files/Physics/PhysicsWorld_Class.h"
#include "tests/support/TestWindowDevice.h"

namespace {

constexpr uint32_t kBackground = 0xFF000000;

// The instance tests' world, for instances to bind to.
struct Instances : instance_test::InstanceWorld {
  void SetUp() override { InstanceWorld::SetUp(); }
  void TearDown() override { InstanceWorld::TearDown(); }
  void TestBody() override {}
};

// A static box 20 x 20 pixels around (32, 24).
void BindFloor(CPhysicsWorld* world) {
  CInstance* floor = Run_CurrentRoom->CreateInstanceAtDepth(32, 24, 0, 0);
  CPhysicsFixture* box = CPhysicsFixture::Create();
  box->SetBoxShape(1, 1);
  ASSERT_EQ(world->BindFixture(box, floor, 0, 0, false), 0);
}

class PhysicsDebugDrawTest : public GpuStateTest {
 protected:
  void SetUp() override {
    GpuStateTest::SetUp();
    VertexBuilder_InstallHooks();
    VertexBuilder_InitDevice();
    g_RenderStateManager.SetRenderState(kRenderStateBlendEnable, 0);
    Draw_ResetCirclePrecision();
    GR_SetViewport(0, 0, kWidth, kHeight);
    instances_.SetUp();
    InstanceSeam_DefineObject(0, "obj_body", -1);
    world_ = std::make_unique<CPhysicsWorld>(0.1f, 60);
  }
  void TearDown() override {
    world_.reset();
    CPhysicsFixture::DeleteAll();
    instances_.TearDown();
    VertexBuilder_Shutdown();
    Texture_FreeAll();
    GpuStateTest::TearDown();
  }
  void Clear() {
    Draw_SetAlpha(1);
    Draw_Clear(kBackground);
  }
  // Whether any pixel within a pixel of (x, y) is not the background.
  bool LitNear(int x, int y) {
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        if (PixelAt(x + dx, y + dy) != kBackground) return true;
      }
    }
    return false;
  }
  Instances instances_;
  std::unique_ptr<CPhysicsWorld> world_;
};

TEST(PhysicsDebugColourTest, ComponentsBecomeBytesKeptTo255AndFlagsMapToTheLibrarys) {
  EXPECT_EQ(PhysicsDebug_Colour(b2Color(1, 1, 1)), 0xFFFFFF) << "1.0 gives 256, kept at 255";
  EXPECT_EQ(PhysicsDebug_Colour(b2Color(0.5f, 0.9f, 0.25f)), 0x40E680);
  EXPECT_EQ(PhysicsDebug_Colour(b2Color(-1, 0, 2)), 0xFF0000);
  EXPECT_EQ(PhysicsDebug_LibraryFlags(1 | 2 | 4 | 8 | 64),
            uint32_t(b2Draw::e_shapeBit | b2Draw::e_jointBit | b2Draw::e_centerOfMassBit | b2Draw::e_aabbBit |
                     b2Draw::e_pairBit));
  EXPECT_EQ(PhysicsDebug_LibraryFlags(16 | 32 | 128), 0u) << "these bits draw nothing";
}

TEST_F(PhysicsDebugDrawTest, TheWorldDrawsItsShapesOnlyWhenAsked) {
  BindFloor(world_.get());

  Clear();
  world_->DrawDebug(16 | 32);
  VertexBuilder_Flush();
  EXPECT_EQ(PixelAt(32, 24), kBackground) << "flags 16 and 32 draw nothing";

  world_->DrawDebug(1);
  VertexBuilder_Flush();
  EXPECT_EQ(PixelAt(32, 24), 0xFF80E680u) << "a static body's filled shape in the library's green";
  EXPECT_EQ(PixelAt(5, 5), kBackground);

  Clear();
  world_->World()->DebugDraw();
  VertexBuilder_Flush();
  EXPECT_EQ(PixelAt(32, 24), kBackground) << "the flags are back to 0 after the script's draw";
}

// Particles are drawn with the shapes, each an outline in its own colour; joints on an
// instance's body add their lines to its own drawing.
TEST_F(PhysicsDebugDrawTest, ParticlesDrawWithTheShapesAndJointsWithTheirBody) {
  PhysicsParticle_Create(world_.get(), 0, 20, 20, 0, 0, 0x0000FF, 1, 0);
  world_->Particles().system.radius = 0.5f;  // 5 pixels
  Clear();
  world_->DrawDebug(2);
  VertexBuilder_Flush();
  EXPECT_FALSE(LitNear(25, 20)) << "not with the joints";
  world_->DrawDebug(1);
  VertexBuilder_Flush();
  EXPECT_TRUE(LitNear(25, 20)) << "an outline of the particle's radius";
  EXPECT_EQ(PixelAt(20, 20), kBackground);

  CInstance* a = Run_CurrentRoom->CreateInstanceAtDepth(10, 40, 0, 0);
  CInstance* b = Run_CurrentRoom->CreateInstanceAtDepth(50, 40, 0, 0);
  CPhysicsFixture* box = CPhysicsFixture::Create();
  box->SetBoxShape(0.1f, 0.1f);
  ASSERT_EQ(world_->BindFixture(box, a, 0, 0, false), 0);
  ASSERT_EQ(world_->BindFixture(box, b, 0, 0, false), 0);
  const float points[5] = {10, 40, 50, 40, 0};
  ASSERT_GE(world_->CreateJoint(PHYSICS_JOINT_DISTANCE, a->physicsObject, b->physicsObject, points), 1);
  Clear();
  Draw_SetColour(0xFFFFFF);
  PhysicsObject_DrawDebug(a->physicsObject, 10);
  VertexBuilder_Flush();
  EXPECT_TRUE(LitNear(30, 40)) << "a distance joint's line between its anchors";
}

TEST_F(PhysicsDebugDrawTest, AnInstancesBodyDrawsItsCircleAroundTheBodyOrigin) {
  CInstance* ball = Run_CurrentRoom->CreateInstanceAtDepth(20, 24, 0, 0);
  CPhysicsFixture* circle = CPhysicsFixture::Create();
  circle->SetCircleShape(0.5f);  // 5 pixels
  ASSERT_EQ(world_->BindFixture(circle, ball, 20, 0, false), 0);  // the shape sits 20 pixels right
  Clear();
  Draw_SetColour(0xFFFFFF);
  PhysicsObject_DrawDebug(ball->physicsObject, 10);
  VertexBuilder_Flush();
  EXPECT_TRUE(LitNear(25, 25)) << "the outline 5 pixels right of the body origin";
  EXPECT_TRUE(LitNear(15, 25));
  EXPECT_EQ(PixelAt(20, 24), kBackground) << "outlined";
  EXPECT_FALSE(LitNear(45, 25)) << "not around the shape's own centre";

  // A white segment: a component of 1.0 draws 255, not 0.
  CPhysicsDebugRender render(world_.get());
  Clear();
  render.DrawSegment(b2Vec2(1, 4), b2Vec2(5, 4), b2Color(1, 1, 1));
  VertexBuilder_Flush();
  EXPECT_EQ(PixelAt(30, 41), 0xFFFFFFFFu);
}

// The same pass in a real window on the private display. Skipped without a display.
TEST(PhysicsDebugWindow, TheWorldsShapesShowInTheWindowOnADisplay) {
  TestDisplay display;
  const int w = 64, h = 48;
  if (const char* skip = test_window::Open(display, w, h)) GTEST_SKIP() << skip;
  Instances instances;
  instances.SetUp();
  InstanceSeam_DefineObject(0, "obj_body", -1);
  {
    CPhysicsWorld world(0.1f, 60);
    BindFloor(&world);
    ASSERT_TRUE(GR_D3D_StartFrame());
    GR_SetViewport(0, 0, w, h);
    g_RenderStateManager.SetRenderState(kRenderStateBlendEnable, 0);
    Draw_SetAlpha(1);
    Draw_Clear(kBackground);
    world.DrawDebug(1);
    VertexBuilder_Flush();
    ASSERT_TRUE(GR_D3D_Present(true));
    std::vector<uint32_t> shown(size_t(w) * h);
    ASSERT_EQ(host::gpu::ReadWindowPixels(g_Display.swapChain, 0, 0, w, h, shown.data()), host::gpu::S_OK);
    EXPECT_EQ(shown[size_t(24) * w + 32], 0xFF80E680u);
    EXPECT_EQ(shown[size_t(5) * w + 5], kBackground);
  }
  CPhysicsFixture::DeleteAll();
  instances.TearDown();
  test_window::Close();
}

}  // namespace
