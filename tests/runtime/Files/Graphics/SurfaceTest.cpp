// Surfaces on an off-screen device: the table's ids, the application surface's size, the
// render-target stack's limits and messages, read-back half outside a surface, and drawing into
// a surface and back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/Files/Buffer/BufferBuiltins.h"
#include "runtime/Files/Buffer/Buffer_Manager.h"
#include "runtime/Files/Buffer/IBuffer.h"
#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Function/FunctionResource.h"
#include "runtime/Files/Graphics/DrawShapes.h"
#include "runtime/Files/Graphics/RoomDraw.h"
#include "runtime/Files/Graphics/RoomDrawState.h"
#include "runtime/Files/Graphics/Surface.h"
#include "runtime/Files/Graphics_API/DrawState.h"
#include "runtime/Files/Graphics_API/RenderStateTestFixture.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Functions.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureAccess.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexBuilder.h"
#include "runtime/Files/Platform/Graphics_Bitmap32.h"
#include "runtime/Files/Sprite/Sprite.h"
#include "runtime/Files/Variable/VariableSeams.h"
#include "tests/support/BuiltinTestCall.h"

namespace {

std::vector<std::string> g_Errors;

class SurfaceTest : public GpuStateTest {
 protected:
  void SetUp() override {
    GpuStateTest::SetUp();
    VertexBuilder_InstallHooks();
    VertexBuilder_InitDevice();
    g_RenderStateManager.SetRenderState(kRenderStateBlendEnable, 0);
    Surface_InstallHooks();
    g_Errors.clear();
    Error_SetHandler([](const char* text) { g_Errors.emplace_back(text); });
  }
  void TearDown() override {
    while (Surface_StackDepth() > 0) Surface_ResetTarget();
    Surface_FreeAll();
    Surface_SetAppSurfaceSize(-1, -1);
    Error_SetHandler(nullptr);
    VertexBuilder_Shutdown();
    Texture_FreeAll();
    GpuStateTest::TearDown();
  }
};

TEST_F(SurfaceTest, TheTableAndTheStackFollowTheirRules) {
  // Ids count up and are not reused; an unknown id re-creates nothing. The counter lives as long
  // as the process (freeing every surface keeps it), so the ids are taken from the first one made.
  const int32_t a = Surface_Create(8, 8, -1), b = Surface_Create(8, 8, -1);
  ASSERT_GE(a, 0);
  EXPECT_EQ(b, a + 1);
  Surface_Free(a, false);
  EXPECT_EQ(Surface_Create(8, 8, -1), b + 1);
  const int32_t unknown = b + 77;
  EXPECT_EQ(Surface_Create(8, 8, unknown), -1);
  EXPECT_FALSE(Surface_Exists(unknown));
  EXPECT_EQ(Surface_GetWidth(unknown), -1);

  // The application surface answers its own size; a failed creation leaves 1 x 1; it is freed
  // only with force.
  g_RoomDraw.appSurfaceId = b;
  EXPECT_EQ(Surface_Create(0, 0, b), -1);
  EXPECT_EQ(Surface_GetWidth(b), 1);
  g_RoomDraw.appSurfaceId = Surface_Create(4, 4, -1);
  ASSERT_TRUE(Surface_Resize(g_RoomDraw.appSurfaceId, 16, 12));
  EXPECT_EQ(Surface_GetWidth(g_RoomDraw.appSurfaceId), 16);
  EXPECT_EQ(Surface_GetHeight(g_RoomDraw.appSurfaceId), 12);
  Surface_Free(g_RoomDraw.appSurfaceId, false);
  EXPECT_TRUE(Surface_Exists(g_RoomDraw.appSurfaceId));
  Surface_Free(g_RoomDraw.appSurfaceId, true);
  EXPECT_FALSE(Surface_Exists(g_RoomDraw.appSurfaceId));
  g_RoomDraw.appSurfaceId = APP_SURFACE_NONE;

  // Slot 4 is refused without a word; slot 1 pushes nothing.
  const int32_t s = Surface_Create(8, 8, -1);
  EXPECT_FALSE(Surface_SetTarget(4, s));
  EXPECT_TRUE(g_Errors.empty());
  EXPECT_TRUE(Surface_SetTarget(1, s));
  EXPECT_EQ(Surface_StackDepth(), 0);
  EXPECT_EQ(Surface_GetTargetExt(1), s);

  // An empty reset reports and changes nothing.
  EXPECT_FALSE(Surface_ResetTarget());
  ASSERT_EQ(g_Errors.size(), 1u);
  EXPECT_EQ(g_Errors[0], "Unbalanced surface stack. you are trying to pop a surface that has not been set.");
}

TEST_F(SurfaceTest, NestingStopsAtTheDeviceLevelsOrAtTheStackSize) {
  struct Case {
    bool same;
    int failsAt;
    const char* message;
  };
  const Case cases[] = {
      {true, 18, "Surface stack is full - ensure surface_reset_target() is called for each surface_set_target()."},
      {false, 9, "surface stack is full - ensure surface_reset_target() is called for each surface_set_target()."},
  };
  for (const Case& c : cases) {
    g_Errors.clear();
    std::vector<int32_t> ids;
    for (int i = 0; i < 18; ++i) ids.push_back(c.same && i > 0 ? ids[0] : Surface_Create(4, 4, -1));
    int depth = 0;
    for (int i = 0; i < 18; ++i) {
      const bool set = Surface_SetTarget(0, ids[size_t(i)]);
      if (i + 1 < c.failsAt) {
        EXPECT_TRUE(set) << i;
        ++depth;
      } else {
        EXPECT_FALSE(set) << i;
        break;
      }
    }
    ASSERT_EQ(g_Errors.size(), 1u);
    EXPECT_EQ(g_Errors[0], c.message);
    // The refused push leaves the stack balanced: every set is undone by one reset.
    EXPECT_EQ(Surface_StackDepth(), depth);
    for (int i = 0; i < depth; ++i) EXPECT_TRUE(Surface_ResetTarget());
    EXPECT_EQ(Surface_StackDepth(), 0);
    EXPECT_EQ(Surface_GetTarget(), -1);
    EXPECT_EQ(g_CurrentTargetLevel, 0);
    Surface_FreeAll();
  }
}

TEST_F(SurfaceTest, FreeingTheBoundTargetPopsOnce) {
  const int32_t a = Surface_Create(4, 4, -1), b = Surface_Create(4, 4, -1);
  ASSERT_TRUE(Surface_SetTarget(0, a));
  ASSERT_TRUE(Surface_SetTarget(0, b));
  Surface_Free(b, false);
  EXPECT_EQ(Surface_StackDepth(), 1);
  EXPECT_EQ(Surface_GetTarget(), a);
  EXPECT_FALSE(Surface_Resize(a, 8, 8));
  EXPECT_EQ(g_Errors.size(), 1u);
  EXPECT_TRUE(Surface_ResetTarget());
  EXPECT_TRUE(Surface_Resize(a, 8, 8));
  EXPECT_EQ(Surface_GetWidth(a), 8);
}

TEST_F(SurfaceTest, DrawnIntoReadBackAndDrawnBack) {
  const int32_t s = Surface_Create(16, 16, -1);
  ASSERT_TRUE(Surface_SetTarget(0, s));
  Draw_Clear(0xFF0000FF);  // red
  Draw_SetAlpha(1);
  Draw_SetColour(0x00FF00);
  Draw_Rectangle(8, 8, 15, 15, false);
  ASSERT_TRUE(Surface_ResetTarget());
  // Half outside: the requested size, transparent black where the surface is not.
  CBitmap32* bitmap = Surface_CopyToBitmap(s, -4, 4, 16, 16);
  ASSERT_NE(bitmap, nullptr);
  ASSERT_EQ(bitmap->GetWidth(), 16);
  ASSERT_EQ(bitmap->GetHeight(), 16);
  const uint32_t* p = bitmap->GetData().pixels;  // bitmap (c, r) is surface (c - 4, r + 4)
  EXPECT_EQ(p[0], 0u) << "left of the surface";
  EXPECT_EQ(p[4], 0xFF0000FFu) << "surface (0, 4)";
  EXPECT_EQ(p[6 * 16 + 14], 0xFF00FF00u) << "surface (10, 10)";
  EXPECT_EQ(p[13 * 16 + 8], 0u) << "below the surface";
  delete bitmap;
  // Drawn back onto the frame target at (20, 20).
  GR_SetViewport(0, 0, kWidth, kHeight);
  GR_SetView(0, 0, float(kWidth), float(kHeight), 0);
  Draw_Clear(0xFF000000);
  Surface_Draw(s, 20, 20);
  VertexBuilder_Flush();
  EXPECT_EQ(PixelAt(21, 21), 0xFF0000FFu);
  EXPECT_EQ(PixelAt(30, 30), 0xFF00FF00u);
  EXPECT_EQ(PixelAt(40, 40), 0xFF000000u);
}

// The application surface goes onto the window without the target's depth buffer, which comes
// back for what is drawn after it (the GUI pass may test depth).
TEST_F(SurfaceTest, TheApplicationSurfaceIsDrawnOverTheWindowWithoutTakingItsDepth) {
  const int32_t s = Surface_Create(16, 12, -1);
  Surface_SetAppSurfaceSize(16, 12);
  ASSERT_TRUE(Surface_SetTarget(0, s));
  Draw_Clear(0xFF0000FF);
  ASSERT_TRUE(Surface_ResetTarget());
  GR_SetViewport(0, 0, kWidth, kHeight);
  GR_SetView(0, 0, float(kWidth), float(kHeight), 0);
  Draw_Clear(0xFF000000);
  const int level = g_CurrentTargetLevel;
  g_RenderStateManager.SetRenderState(kRenderStateDepthTest, 1);
  AppSurface_DrawToWindow(s, 0, 0, float(kWidth), float(kHeight), false, true);
  EXPECT_EQ(PixelAt(1, 1), 0xFF0000FFu);
  EXPECT_EQ(PixelAt(kWidth - 2, kHeight - 2), 0xFF0000FFu) << "stretched over the whole window";
  EXPECT_EQ(g_CurrentTargetLevel, level);
  EXPECT_EQ(g_TargetLevels[level].depth, g_Display.frameTarget);
  EXPECT_EQ(g_RenderStateManager.GetRenderState(kRenderStateDepthTest), 1);
}

// A surface of one colour drawn over a target of that same colour is left out (the draw would
// change nothing); whatever then writes to either of them brings the draw back, so the picture
// is never one frame old.
TEST_F(SurfaceTest, ASurfaceOfOneColourOverThatColourIsLeftOutUntilEitherChanges) {
  constexpr uint32_t kRed = 0xFF0000FF, kBlue = 0xFFFF0000, kGreen = 0xFF00FF00;
  struct Case {
    const char* change;
    void (*apply)(int32_t surface);
    int x, y;  // a pixel of the surface, seen 4 times larger on the window
    uint32_t seen, corner;
  };
  const Case cases[] = {
      {"nothing", [](int32_t) {}, 5, 5, kRed, kRed},
      {"a rectangle drawn on the surface",
       [](int32_t surface) {
         ASSERT_TRUE(Surface_SetTarget(0, surface));
         Draw_RectangleColour(0, 0, 3, 3, int32_t(kBlue), int32_t(kBlue), int32_t(kBlue), int32_t(kBlue), false);
         ASSERT_TRUE(Surface_ResetTarget());
       },
       1, 1, kBlue, kRed},
      {"pixels written into the surface",
       [](int32_t surface) {
         const uint32_t pixel = kGreen;
         GR_WritePixels(reinterpret_cast<const uint8_t*>(&pixel), Texture_GetPage(Surface_GetTexture(surface)), 0, 0, 1, 1);
       },
       0, 0, kGreen, kRed},
      {"the surface cleared to another colour",
       [](int32_t surface) {
         ASSERT_TRUE(Surface_SetTarget(0, surface));
         Draw_Clear(kBlue);
         ASSERT_TRUE(Surface_ResetTarget());
       },
       5, 5, kBlue, kBlue},
      {"a rectangle drawn on the target",
       [](int32_t) { Draw_RectangleColour(0, 0, 8, 8, int32_t(kBlue), int32_t(kBlue), int32_t(kBlue), int32_t(kBlue), false); },
       1, 1, kRed, kRed},
      {"the target cleared to another colour", [](int32_t) { Draw_Clear(kGreen); }, 5, 5, kRed, kRed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    const int32_t s = Surface_Create(16, 12, -1);
    Surface_SetAppSurfaceSize(16, 12);
    ASSERT_TRUE(Surface_SetTarget(0, s));
    Draw_Clear(kRed);
    ASSERT_TRUE(Surface_ResetTarget());
    GR_SetViewport(0, 0, kWidth, kHeight);
    GR_SetView(0, 0, float(kWidth), float(kHeight), 0);
    Draw_Clear(kRed);
    const int64_t draws = VertexBuilder_GetStats().drawCalls;
    AppSurface_DrawToWindow(s, 0, 0, float(kWidth), float(kHeight), false, true);
    EXPECT_EQ(VertexBuilder_GetStats().drawCalls, draws) << "one colour over the same colour";
    c.apply(s);
    GR_SetViewport(0, 0, kWidth, kHeight);
    GR_SetView(0, 0, float(kWidth), float(kHeight), 0);
    AppSurface_DrawToWindow(s, 0, 0, float(kWidth), float(kHeight), false, true);
    // The surface's 16 x 12 pixels are stretched 4 times over the 64 x 48 window.
    EXPECT_EQ(PixelAt(c.x * 4 + 1, c.y * 4 + 1), c.seen);
    EXPECT_EQ(PixelAt(kWidth - 1, kHeight - 1), c.corner);
    Surface_Free(s, true);
  }
}

}  // namespace

namespace {

TEST_F(SurfaceTest, BuffersTakeAndGiveASurfacesPixels) {
  Function_FreeAll();
  Buffer_RegisterBuiltins();
  const int32_t s = Surface_Create(4, 2, -1);
  ASSERT_TRUE(Surface_SetTarget(0, s));
  Draw_Clear(0xFF0000FF);
  ASSERT_TRUE(Surface_ResetTarget());
  const double buffer = builtin_test::Call("buffer_create", {builtin_test::Number(0), builtin_test::Number(1),
                                                              builtin_test::Number(1)});
  builtin_test::Call("buffer_get_surface", {builtin_test::Number(buffer), builtin_test::Number(s),
                                            builtin_test::Number(0)});
  IBuffer* b = Buffer_Get(int32_t(buffer));
  ASSERT_NE(b, nullptr);
  ASSERT_EQ(b->UsedSize(), 4 * 2 * 4);
  EXPECT_EQ(b->Data()[0], 255);
  EXPECT_EQ(b->Data()[1], 0);
  for (int i = 0; i < 8; ++i) {
    b->Data()[i * 4] = 0;
    b->Data()[i * 4 + 1] = 255;
  }
  builtin_test::Call("buffer_set_surface", {builtin_test::Number(buffer), builtin_test::Number(s),
                                            builtin_test::Number(0)});
  CBitmap32* bitmap = Surface_CopyToBitmap(s, 0, 0, 4, 2);
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(bitmap->GetData().pixels[5], 0xFF00FF00u);
  delete bitmap;
  builtin_test::Call("buffer_get_surface", {builtin_test::Number(buffer), builtin_test::Number(42),
                                            builtin_test::Number(0)});
  EXPECT_EQ(g_Errors.back(), "surface does not exist 42");
  Buffer_DeleteAll();
  Function_FreeAll();
}

// Sprites that take their frames from a surface's area, and the placeholder disc drawn through a
// surface of its own.
TEST_F(SurfaceTest, SpritesTakeTheirFramesFromASurfacesArea) {
  using builtin_test::Number;
  Function_FreeAll();
  ResourceBuiltins_Register();
  Sprite_FreeAll();
  const int32_t s = Surface_Create(8, 4, -1);
  ASSERT_TRUE(Surface_SetTarget(0, s));
  Draw_Clear(0xFF0000FF);  // red
  ASSERT_TRUE(Surface_ResetTarget());

  // A 6 x 4 area from (4, 0), origin (1, 2): its right part lies outside the surface.
  const double made = builtin_test::Call("sprite_create_from_surface",
                                         {Number(s), Number(4), Number(0), Number(6), Number(4), Number(0),
                                          Number(0), Number(1), Number(2)});
  const CSprite* sprite = Sprite_Get(int32_t(made));
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->frameCount, 1);
  EXPECT_EQ(sprite->width, 6);
  EXPECT_EQ(sprite->height, 4);
  EXPECT_EQ(sprite->originX, 1);
  EXPECT_EQ(sprite->originY, 2);
  ASSERT_NE(sprite->GetFrameBitmap(0), nullptr);
  const uint32_t* first = sprite->GetFrameBitmap(0)->GetData().pixels;
  EXPECT_EQ(first[0], 0xFF0000FFu);
  EXPECT_EQ(first[5] >> 24, 0u) << "outside the surface";

  // A frame from a 3 x 2 area is stretched to the sprite's 6 x 4.
  builtin_test::Call("sprite_add_from_surface", {Number(made), Number(s), Number(0), Number(0), Number(3),
                                                 Number(2), Number(0), Number(0)});
  EXPECT_EQ(sprite->frameCount, 2);
  ASSERT_NE(sprite->GetFrameBitmap(1), nullptr);
  EXPECT_EQ(sprite->GetFrameBitmap(1)->GetWidth(), 6);
  EXPECT_EQ(sprite->GetFrameBitmap(1)->GetHeight(), 4);
  EXPECT_EQ(sprite->GetFrameBitmap(1)->GetData().pixels[6 * 4 - 1], 0xFF0000FFu);

  // A sprite without bitmaps of its own (as the data file's are) must be duplicated first.
  const int32_t bare = Sprite_CreateEmpty();
  builtin_test::Call("sprite_add_from_surface", {Number(bare), Number(s), Number(0), Number(0), Number(3),
                                                 Number(2), Number(0), Number(0)});
  ASSERT_FALSE(g_Errors.empty());
  EXPECT_EQ(g_Errors.back(), "sprite_add_from_surface() requires the destination sprite to have been duplicated");
  EXPECT_EQ(Sprite_Get(bare)->frameCount, 0);

  // The placeholder: a 64 x 64 disc in the draw colour, the target stack left as it was.
  Draw_SetAlpha(1);
  Draw_SetColour(0xFFFFFF);
  EXPECT_EQ(Sprite_MakePlaceholder(bare), bare);
  const CSprite* disc = Sprite_Get(bare);
  EXPECT_EQ(disc->frameCount, 1);
  EXPECT_EQ(disc->width, 64);
  ASSERT_NE(disc->GetFrameBitmap(0), nullptr);
  const uint32_t* picture = disc->GetFrameBitmap(0)->GetData().pixels;
  EXPECT_EQ(picture[32 * 64 + 32] >> 24, 255u) << "the centre";
  EXPECT_EQ(picture[0] >> 24, 0u) << "a corner";
  EXPECT_EQ(Surface_StackDepth(), 0);
  Sprite_FreeAll();
  Function_FreeAll();
}

}  // namespace
