// The effects' pool of temporary surfaces on an off-screen device: a released surface of the
// asked size is lent again, one in use is not, and an idle surface stays for the two effect steps
// after its release and is freed at the third.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/Files/Graphics/Surface.h"
#include "runtime/Files/Graphics_API/RenderStateTestFixture.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexBuilder.h"
#include "runtime/Files/Shader/EffectsManager.h"
#include "runtime/Platform/ConsoleTestSupport.h"

namespace {

// The tests lend surfaces through EffectsManager and look at them through the surface table, so
// both are set up and emptied for each test.
class EffectTempSurfaceTest : public GpuStateTest {
 protected:
  void SetUp() override {
    GpuStateTest::SetUp();
    VertexBuilder_InstallHooks();
    VertexBuilder_InitDevice();
    Surface_InstallHooks();
    g_DebugConsole = &debug;
  }
  void TearDown() override {
    // The pool lets go of its surfaces while the surface table still stands, and the device goes
    // after both. The first test has already called Shutdown, so a second call must find an empty
    // pool.
    EffectsManager::Shutdown();
    Surface_FreeAll();
    VertexBuilder_Shutdown();
    Texture_FreeAll();
    GpuStateTest::TearDown();
  }
  LineConsole debug;
};

TEST_F(EffectTempSurfaceTest, IdleSurfacesAreLentAgainAndFreedAtTheThirdStep) {
  const int32_t a = EffectsManager::AcquireTempSurface(32, 16);
  const int32_t b = EffectsManager::AcquireTempSurface(32, 16);
  ASSERT_TRUE(Surface_Exists(a));
  ASSERT_TRUE(Surface_Exists(b));
  EXPECT_NE(a, b) << "a surface in use is not lent twice";
  EffectsManager::ReleaseTempSurface(a);
  const int32_t other = EffectsManager::AcquireTempSurface(16, 16);
  EXPECT_NE(other, a) << "only a surface of the asked size is lent";
  // Only a is idle with this size: b has it too but is in use, and other is 16 by 16. No new
  // surface is made, so the pool stays at three.
  EXPECT_EQ(EffectsManager::AcquireTempSurface(32, 16), a) << "the idle one of that size";
  EXPECT_EQ(EffectsManager::TempSurfaceCount(), 3);

  EffectsManager::ReleaseTempSurface(a);
  EffectsManager::ReleaseTempSurface(other);
  EffectsManager::Step(nullptr);
  EffectsManager::Step(nullptr);
  EXPECT_TRUE(Surface_Exists(a)) << "kept for two steps";
  EXPECT_EQ(EffectsManager::TempSurfaceCount(), 3);
  // Both surfaces were released before the first step, so they reach the limit together. b was
  // never released and does not age.
  EffectsManager::Step(nullptr);
  EXPECT_FALSE(Surface_Exists(a)) << "freed at the third";
  EXPECT_FALSE(Surface_Exists(other));
  EXPECT_TRUE(Surface_Exists(b)) << "one in use stays however long";
  EXPECT_EQ(EffectsManager::TempSurfaceCount(), 1);

  // Nothing was printed so far, so the line checked below comes from the second release of b
  // alone.
  EXPECT_TRUE(debug.lines.empty());
  EffectsManager::ReleaseTempSurface(b);
  EffectsManager::ReleaseTempSurface(b);
  EXPECT_EQ(debug.lines, std::vector<std::string>{"Temporary surface " + std::to_string(b) +
                                                  " released while not in use\n"});
  // b was released just now and no step has run since; the shutdown does not wait for the three
  // steps.
  EffectsManager::Shutdown();
  EXPECT_FALSE(Surface_Exists(b)) << "the game's end frees the pool";
  EXPECT_EQ(EffectsManager::TempSurfaceCount(), 0);
}

TEST_F(EffectTempSurfaceTest, ASurfaceFreedByTheGameIsNotLent) {
  const int32_t a = EffectsManager::AcquireTempSurface(8, 8);
  EffectsManager::ReleaseTempSurface(a);
  // Freed behind the pool's back: the pool still lists a as idle, so it must check that a surface
  // exists before lending it.
  Surface_Free(a, false);
  const int32_t b = EffectsManager::AcquireTempSurface(8, 8);
  EXPECT_TRUE(Surface_Exists(b));
  EffectsManager::Step(nullptr);
  // What remains is b, which is in use.
  EXPECT_EQ(EffectsManager::TempSurfaceCount(), 1) << "the freed one leaves the pool at the step";
}

}  // namespace
