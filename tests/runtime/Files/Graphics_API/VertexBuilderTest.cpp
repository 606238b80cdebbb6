// The batching vertex builder: when a batch is drawn (key, state, strip or fan, overflow), the
// fan-to-list rewrite, the growth of the CPU block, the ring of device buffers, and batched
// quads drawn off-screen and read back.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/gpu/GpuInternal.h"
#include "runtime/Files/Graphics/DrawSceneSupport.h"
#include "runtime/Files/Graphics_API/RenderStateTestFixture.h"
#include "runtime/Files/Graphics_API/WinMetro/FixedDraw.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexBuilder.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexFormat.h"
#include "runtime/Files/Shader/ShaderRecord.h"

namespace {

// Drives the builder as drawing code does: reserve vertices, fill them in, and let a flush or a
// change of key draw them. The draw and vertex counters show how the batches were split, and
// pixels read back from the off-screen target show that the right states, matrices and programs
// were used. SetUp leaves an empty batch, a sized block and counters at zero, so each test counts
// from nothing. The vertex format tests at the end need no device and free their formats
// themselves.
class VertexBuilderTest : public GpuStateTest {
 protected:
  void SetUp() override {
    GpuStateTest::SetUp();
    VertexBuilder_InstallHooks();
    VertexBuilder_InitDevice();
    // A first batch sizes the CPU block (64 KiB), as the first frames of a run do.
    ASSERT_NE(VertexBuilder_Reserve(kPrimTriangleList, nullptr, kVertexFormatColour, 4096),
              nullptr);
    // Giving back all 4096 vertices leaves nothing to draw, but the block keeps its size, which
    // FullBatchFlushesAndTheNextStartsAtTheBlock counts on.
    VertexBuilder_Unreserve(4096);
    VertexBuilder_Flush();
    VertexBuilder_FrameReset();
    VertexBuilder_ResetStats();
    // 4 by 4 pixels of 4 bytes each, opaque white. Both pages get the same pixels, so only the
    // page itself can tell two batches apart.
    std::vector<uint8_t> white(4 * 4 * 4, 0xFF);
    TexturePageInfo info{};
    pageA = TexturePage_CreateFromPixels(white.data(), 4, 4, &info);
    pageB = TexturePage_CreateFromPixels(white.data(), 4, 4, &info);
    ASSERT_NE(pageA, nullptr);
    ASSERT_NE(pageB, nullptr);
  }

  void TearDown() override {
    // Taken down in the reverse order of SetUp: the builder first, then the formats, then the base
    // fixture.
    VertexBuilder_Shutdown();
    VertexFormat_FreeAll();
    GpuStateTest::TearDown();
  }

  // Appends a quad of format 16 as a triangle list covering the rectangle.
  static void ColourQuad(float x0, float y0, float x1, float y1, uint32_t colour,
                         TexturePage* page = nullptr) {
    auto* v = static_cast<TestColourVertex*>(
        VertexBuilder_Reserve(kPrimTriangleList, page, kVertexFormatColour, 6));
    // A failed ASSERT leaves only this helper; the calling test runs on.
    ASSERT_NE(v, nullptr);
    const std::vector<TestColourVertex> r = Rect(x0, y0, x1, y1, colour);
    // The reserved memory has to be filled before the next reservation or flush, since either may
    // draw it. Colours are 0xAABBGGRR, so 0xFF0000FF is opaque red.
    std::memcpy(v, r.data(), sizeof(TestColourVertex) * 6);
  }

  static int64_t Draws() { return VertexBuilder_GetStats().drawCalls; }
  // Counts vertices as they are drawn, so a fan shows up with the size of its rewritten list.
  static int64_t Drawn() { return VertexBuilder_GetStats().frameVertices; }

  TexturePage* pageA = nullptr;
  TexturePage* pageB = nullptr;
};

TEST_F(VertexBuilderTest, BatchesOneKeyAndDrawsOnEveryKeyChange) {
  // Each step reserves 6 vertices with (primitive, page, format); the table gives the draws
  // and vertices after a final flush.
  struct Step {
    int32_t primitive;
    int page;  // 0 none, 1 A, 2 B
    uint32_t format;
  };
  // Only neighbouring reservations are joined: with pages A, B, A the second A does not go back to
  // the first batch, which gives 3 draws of 6 vertices each. Strips stay apart because joining two
  // would put triangles between them.
  const struct {
    const char* what;
    std::vector<Step> steps;
    int64_t draws, vertices;
  } cases[] = {
      {"same key", {{4, 1, 16}, {4, 1, 16}}, 1, 12},
      {"page between", {{4, 1, 16}, {4, 2, 16}, {4, 1, 16}}, 3, 18},
      {"primitive change", {{4, 1, 16}, {2, 1, 16}}, 2, 12},
      {"format change", {{4, 1, 16}, {4, 1, 24}}, 2, 12},
      {"strips never appended to", {{5, 1, 16}, {5, 1, 16}}, 2, 12},
      {"lines appended to", {{2, 0, 16}, {2, 0, 16}, {2, 0, 16}}, 1, 18},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    VertexBuilder_ResetStats();
    for (const Step& s : c.steps) {
      TexturePage* page = s.page == 1 ? pageA : s.page == 2 ? pageB : nullptr;
      void* v = VertexBuilder_Reserve(s.primitive, page, s.format, 6);
      ASSERT_NE(v, nullptr);
      // Built-in formats are numbered by their vertex size, so the format serves as the stride
      // here.
      std::memset(v, 0, 6 * s.format);
    }
    // A change of key draws only the batch before it; the last one waits for this flush.
    VertexBuilder_Flush();
    EXPECT_EQ(Draws(), c.draws);
    EXPECT_EQ(Drawn(), c.vertices);
    EXPECT_EQ(VertexBuilder_BatchPrimitive(), -1) << "a flush empties the batch";
  }
}

// A fan of n vertices becomes 3 * (n - 2) list vertices: 5 give 9, 4 give 6 and 3 give 3. Two
// vertices make no triangle, so nothing is drawn at all.
TEST_F(VertexBuilderTest, FansBecomeListsAndEndTheirBatch) {
  const struct {
    int32_t count;
    int64_t draws, vertices;
  } cases[] = {{5, 1, 9}, {4, 1, 6}, {3, 1, 3}, {2, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    VertexBuilder_ResetStats();
    VertexBuilder_FrameReset();
    void* v = VertexBuilder_Reserve(kPrimTriangleFan, nullptr, kVertexFormatColour, c.count);
    ASSERT_NE(v, nullptr);
    std::memset(v, 0, size_t(c.count) * 16);
    VertexBuilder_Flush();
    EXPECT_EQ(Draws(), c.draws);
    EXPECT_EQ(Drawn(), c.vertices);
  }
  // A reservation after a fan starts a batch of its own, even with the same key.
  VertexBuilder_ResetStats();
  // Two fans in one batch would be read as a single fan around the first one's centre, so the
  // second reservation must draw the first.
  VertexBuilder_Reserve(kPrimTriangleFan, nullptr, kVertexFormatColour, 4);
  VertexBuilder_Reserve(kPrimTriangleFan, nullptr, kVertexFormatColour, 4);
  VertexBuilder_Flush();
  EXPECT_EQ(Draws(), 2);
}

TEST_F(VertexBuilderTest, FanRewriteCoversTheWholeQuad) {
  Clear(0xFF000000);
  auto* v = static_cast<TestColourVertex*>(
      VertexBuilder_Reserve(kPrimTriangleFan, nullptr, kVertexFormatColour, 4));
  ASSERT_NE(v, nullptr);
  const uint32_t green = 0xFF00FF00;
  v[0] = {0, 0, 0, green};
  v[1] = {64, 0, 0, green};
  v[2] = {64, 48, 0, green};
  v[3] = {0, 48, 0, green};
  VertexBuilder_Flush();
  // The quad is split along the line from (0, 0) to (64, 48): (61, 2) lies only in the first
  // triangle and (2, 45) only in the second, so losing either would leave a black point.
  for (auto [x, y] : {std::pair{2, 45}, {61, 2}, {32, 24}, {61, 45}, {2, 2}})
    EXPECT_EQ(PixelAt(x, y), green) << x << "," << y;
}

TEST_F(VertexBuilderTest, PendingRenderStateSplitsTheBatchAndAppliesToTheRest) {
  Clear(0xFF000000);
  g_RenderStateManager.SetRenderState(kRenderStateBlendEnable, 0);
  ColourQuad(0, 0, 32, 48, 0xFF0000FF);
  // The new mask is only pending at this point. The next reservation finds it, draws the queued
  // quad under the old states and then starts a batch under the new ones.
  g_RenderStateManager.SetRenderState(kRenderStateColourWrite, 0x2);  // green only
  ColourQuad(32, 0, 64, 48, 0xFFFFFFFF);
  EXPECT_EQ(Draws(), 1) << "the first quad went out with the states it was queued under";
  VertexBuilder_Flush();
  EXPECT_EQ(Draws(), 2);
  g_RenderStateManager.SetRenderState(kRenderStateColourWrite, 0xF);
  VertexBuilder_Flush();
  EXPECT_EQ(PixelAt(10, 20), 0xFF0000FFu);
  // White through the green mask changes only the green byte; the alpha of 0xFF is left from the
  // clear.
  EXPECT_EQ(PixelAt(50, 20), 0xFF00FF00u) << "the second quad wrote green only";
}

TEST_F(VertexBuilderTest, AWorldMatrixSplitsTheBatchOnlyWhenItChanges) {
  const Matrix4 start = g_Transforms[kTransformWorld];
  Matrix4 right = start;
  // Both quads have the same corners, so only the matrix can put the second one at x 32 to 48.
  right.m[12] += 32;
  const struct {
    const char* what;
    bool moves;
    int64_t draws;
  } cases[] = {{"the matrix it holds", false, 1}, {"a matrix 32 to the right", true, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Clear(0xFF000000);
    g_RenderStateManager.SetRenderState(kRenderStateBlendEnable, 0);
    VertexBuilder_ResetStats();
    ColourQuad(0, 0, 16, 48, 0xFF0000FF);
    // Setting an equal matrix must not end the batch, or code that sets the world matrix before
    // every draw would lose its batching.
    GR_SetMatrix(kTransformWorld, c.moves ? right : start);
    ColourQuad(0, 0, 16, 48, 0xFF00FF00);
    VertexBuilder_Flush();
    EXPECT_EQ(Draws(), c.draws);
    // Unmoved, the green quad covers the red one and x 40 stays black; moved, the red one stays
    // visible and the green one appears at x 40.
    EXPECT_EQ(PixelAt(8, 24), c.moves ? 0xFF0000FFu : 0xFF00FF00u);
    EXPECT_EQ(PixelAt(40, 24), c.moves ? 0xFF00FF00u : 0xFF000000u);
    // The next case starts from the same matrix, since the transform array is global.
    GR_SetMatrix(kTransformWorld, start);
  }
  // Set back between built-in draws: the transforms' buffer held the moved matrix, so the one set
  // back goes out again.
  Clear(0xFF000000);
  VertexBuilder_ResetStats();
  ColourQuad(0, 0, 16, 48, 0xFF0000FF);
  GR_SetMatrix(kTransformWorld, right);
  ColourQuad(0, 0, 16, 48, 0xFF00FF00);
  GR_SetMatrix(kTransformWorld, start);
  ColourQuad(16, 0, 32, 48, 0xFFFF0000);
  VertexBuilder_Flush();
  EXPECT_EQ(Draws(), 3);
  EXPECT_EQ(PixelAt(8, 24), 0xFF0000FFu);
  EXPECT_EQ(PixelAt(24, 24), 0xFFFF0000u) << "drawn under the matrix set back";
  EXPECT_EQ(PixelAt(40, 24), 0xFF00FF00u);
  // Under the moved matrix the last quad, x 16 to 32, would have landed at x 48 to 64; a black
  // pixel here rules that out.
  EXPECT_EQ(PixelAt(56, 24), 0xFF000000u);
}

TEST_F(VertexBuilderTest, BatchedQuadsReadBackExactly) {
  Clear(0xFF000000);
  g_RenderStateManager.SetRenderState(kRenderStateBlendEnable, 0);
  // Lets the blend change go through while the batch is empty, so it cannot count as a draw below.
  VertexBuilder_Flush();
  ColourQuad(0, 0, 16, 16, 0xFF0000FF);
  ColourQuad(16, 0, 32, 16, 0xFF00FF00);
  ColourQuad(32, 0, 48, 16, 0xFFFF0000);
  // With blending off the alpha of 0x80 is written as it is, not mixed with the black beneath.
  ColourQuad(0, 16, 64, 48, 0x80FFFFFF);
  VertexBuilder_Flush();
  EXPECT_EQ(Draws(), 1);
  EXPECT_EQ(PixelAt(8, 8), 0xFF0000FFu);
  EXPECT_EQ(PixelAt(24, 8), 0xFF00FF00u);
  EXPECT_EQ(PixelAt(40, 8), 0xFFFF0000u);
  EXPECT_EQ(PixelAt(56, 8), 0xFF000000u) << "nothing drawn there";
  EXPECT_EQ(PixelAt(30, 40), 0x80FFFFFFu);
}

TEST_F(VertexBuilderTest, TexturedQuadsSampleTheirPage) {
  const uint32_t texels[4] = {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFFFFFFFF};  // 2 x 2
  TexturePageInfo info{};
  TexturePage* page =
      TexturePage_CreateFromPixels(reinterpret_cast<const uint8_t*>(texels), 2, 2, &info);
  ASSERT_NE(page, nullptr);
  Clear(0xFF000000);
  g_RenderStateManager.SetRenderState(kRenderStateBlendEnable, 0);
  auto* v = static_cast<TestTexturedVertex*>(
      VertexBuilder_Reserve(kPrimTriangleList, page, kVertexFormatTextured, 6));
  ASSERT_NE(v, nullptr);
  const uint32_t white = 0xFFFFFFFF;
  // The texture coordinate comes first in this vertex, then the colour, then the position: tr has
  // u 1 and stands at x 64.
  const TestTexturedVertex tl{0, 0, white, 0, 0, 0}, tr{1, 0, white, 64, 0, 0},
      br{1, 1, white, 64, 48, 0}, bl{0, 1, white, 0, 48, 0};
  const TestTexturedVertex quad[6] = {tl, tr, br, br, bl, tl};
  std::memcpy(v, quad, sizeof quad);
  VertexBuilder_Flush();
  // Each texel covers a quarter of the 64 by 48 target, 32 by 24 pixels, and one point is read
  // well inside each.
  EXPECT_EQ(PixelAt(10, 10), texels[0]);
  EXPECT_EQ(PixelAt(50, 10), texels[1]);
  EXPECT_EQ(PixelAt(10, 40), texels[2]);
  EXPECT_EQ(PixelAt(50, 40), texels[3]);
}

// A batch without alpha test or fog draws with the fixed draws' own program, compiled once with
// the device; fog asks for a variant of its own, compiled at its first draw.
TEST_F(VertexBuilderTest, PlainBatchesDrawWithTheFixedDrawsProgramsAndFogWithItsOwnVariant) {
  using host::gpu::BuiltinProgram;
  Clear(0xFF000000);
  g_RenderStateManager.SetRenderState(kRenderStateBlendEnable, 0);
  struct Case {
    const char* what;
    TexturePage* page;
    bool fog;
    BuiltinProgram pair;
  } cases[] = {{"colour", nullptr, false, BuiltinProgram::Colour},
               {"textured", pageA, false, BuiltinProgram::Textured},
               {"textured with fog", pageA, true, BuiltinProgram::Textured}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The switch is set before the reservation, so the batch is drawn with it.
    g_RenderStateManager.SetRenderState(kRenderStateFogEnable, c.fog ? 1 : 0);
    if (c.page) {
      const uint32_t white = 0xFFFFFFFF;
      auto* v = static_cast<TestTexturedVertex*>(
          VertexBuilder_Reserve(kPrimTriangleList, c.page, kVertexFormatTextured, 3));
      ASSERT_NE(v, nullptr);
      // Half the rectangle is enough, since the triangle covers the pixel read at (4, 4).
      v[0] = {0, 0, white, 0, 0, 0};
      v[1] = {1, 0, white, 64, 0, 0};
      v[2] = {0, 1, white, 0, 48, 0};
    } else {
      ColourQuad(0, 0, 64, 48, 0xFF00FF00);
    }
    VertexBuilder_Flush();
    const uint32_t drawn = PixelAt(4, 4);  // the frame's record runs: its program is bound
    // With fog on, the colour also depends on fog settings that are not made here, so only the
    // program is checked.
    if (!c.fog) EXPECT_NE(drawn, 0xFF000000u);
    host::gpu::Program* fixed = FixedDraw_Program(c.pair);
    ASSERT_NE(fixed, nullptr);
    // Fog is compared with the same textured pair as the case before it and must differ, which
    // shows that a variant was bound.
    EXPECT_EQ(g_Display.context->program == fixed, !c.fog);
  }
  // The state manager is global, so the fog switch is put back.
  g_RenderStateManager.SetRenderState(kRenderStateFogEnable, 0);
}

// A format built by the game, with a position of two floats (8 bytes) and a colour (4 bytes), can
// be drawn without a game shader.
TEST_F(VertexBuilderTest, GameFormatDrawsWithTheColourPair) {
  ASSERT_TRUE(VertexFormat_Begin());
  ASSERT_EQ(VertexFormat_Add(kVertexTypeFloat2, 1), VertexFormatAddResult::Added);
  ASSERT_EQ(VertexFormat_Add(kVertexTypeColour, 2), VertexFormatAddResult::Added);
  uint32_t id = VertexFormat_End();
  ASSERT_EQ(VertexFormat_Stride(id), 12);
  // Has to match the format byte for byte: x and y at 0 and 4, the colour at 8, 12 bytes in all.
  struct V {
    float x, y;
    uint32_t colour;
  };
  Clear(0xFF000000);
  g_RenderStateManager.SetRenderState(kRenderStateBlendEnable, 0);
  auto* v = static_cast<V*>(VertexBuilder_Reserve(kPrimTriangleList, nullptr, id, 3));
  ASSERT_NE(v, nullptr);
  v[0] = {0, 0, 0xFFFF00FF};
  v[1] = {64, 0, 0xFFFF00FF};
  v[2] = {0, 48, 0xFFFF00FF};
  VertexBuilder_Flush();
  EXPECT_EQ(PixelAt(4, 4), 0xFFFF00FFu);
  // This point lies beyond the slanted edge from (64, 0) to (0, 48), so it keeps the clear colour.
  EXPECT_EQ(PixelAt(60, 44), 0xFF000000u);
}

// A game shader's draw, then a built-in one: the built-in programs' constants are sent again only
// when the game shader's own buffer took a slot of theirs; either way both draws come out right.
TEST_F(VertexBuilderTest, BuiltInConstantsAreSentAgainOnlyAfterAShaderThatTookTheirSlots) {
  constexpr const char* kOwnUniforms =
      "in vec4 v_Colour;\n"
      "uniform vec4 u_Colour;\n"
      "out vec4 o_Colour;\n"
      "void main() { o_Colour = u_Colour * v_Colour; }\n";
  // The same shader, but with its constant in a uniform block, which is bound to a buffer slot of
  // its own and so can displace a built-in one.
  constexpr const char* kOwnBlock =
      "in vec4 v_Colour;\n"
      "layout(std140) uniform Params { vec4 u_Colour; };\n"
      "out vec4 o_Colour;\n"
      "void main() { o_Colour = u_Colour * v_Colour; }\n";
  const struct {
    const char* what;
    const char* pixel;
    bool sentAgain;
  } cases[] = {{"uniforms of its own", kOwnUniforms, false}, {"a block in a slot", kOwnBlock, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ShaderRecord record;
    record.name = "sh_test";
    record.sources[kShaderSourceVertex] = draw_scene::kColourVertexShader;
    record.sources[kShaderSourcePixel] = c.pixel;
    ASSERT_TRUE(ShaderM_Load(&record));
    Clear(0xFF000000);
    g_RenderStateManager.SetRenderState(kRenderStateBlendEnable, 0);
    // Drawing with the built-in program first gets its constants sent and the dirty bits cleared,
    // so a bit set later comes from the game shader.
    ColourQuad(0, 0, 64, 48, 0xFFFF0000);
    VertexBuilder_Flush();
    ASSERT_EQ(g_StateManager.dirty & kDirtyConstants, 0u) << "the built-in draw sent its constants";

    ShaderM_SetCurrent(&record);
    GR_SetView(0, 0, kWidth, kHeight, 0);  // the transforms into kw_Matrices
    const double green[4] = {0, 1, 0, 1};
    // The vertices are white, so green pixels prove that the constant reached the shader.
    ShaderM_SetConstantF(ShaderM_FindConstant(&record, "u_Colour"), 4, green);
    ColourQuad(0, 0, 32, 48, 0xFFFFFFFF);
    VertexBuilder_Flush();
    // Compared with the whole mask: the constants count as due again only when every one of their
    // bits is set.
    EXPECT_EQ((g_StateManager.dirty & kDirtyConstants) == kDirtyConstants, c.sentAgain);
    // Null goes back to the built-in programs, whose constants have to be in place again for the
    // next draw.
    ShaderM_SetCurrent(nullptr);
    ColourQuad(32, 0, 64, 48, 0xFF0000FF);
    VertexBuilder_Flush();
    EXPECT_EQ(g_StateManager.dirty & kDirtyConstants, 0u);
    EXPECT_EQ(PixelAt(16, 24), 0xFF00FF00u) << "the game shader's draw";
    EXPECT_EQ(PixelAt(48, 24), 0xFF0000FFu) << "the built-in draw after it";
    // The record is local to this pass, so the shaders are freed before it goes out of scope; its
    // error text is released separately.
    ShaderM_FreeAll();
    MemoryManager_Free(record.errorText);
  }
}

TEST_F(VertexBuilderTest, UnknownFormatsReserveNothing) {
  // 20 is a plausible size but not a built-in format. The last one looks like a user format, but
  // none was built with that id; 77 is 0x4d, as in the message below.
  for (uint32_t format : {0u, 1u, 20u, kVertexFormatUserBit | 77u}) {
    SCOPED_TRACE(format);
    EXPECT_EQ(VertexBuilder_Reserve(kPrimTriangleList, nullptr, format, 6), nullptr);
    EXPECT_EQ(VertexBuilder_BatchCount(), 0);
  }
  EXPECT_NE(DebugText().find("Invalid vertex format: 0x100004d\n"), std::string::npos)
      << DebugText();
  // A negative count is refused even for a known format.
  EXPECT_EQ(VertexBuilder_Reserve(kPrimTriangleList, nullptr, 16, -1), nullptr);
}

TEST_F(VertexBuilderTest, LargeReservationsGrowTheBlockAndUnreserveGivesBack) {
  // 20000 vertices of 16 bytes are 320,000 bytes, far more than the 65,536 the block starts with.
  auto* v = static_cast<uint8_t*>(
      VertexBuilder_Reserve(kPrimTriangleList, nullptr, kVertexFormatColour, 20000));
  ASSERT_NE(v, nullptr);
  std::memset(v, 0, 20000 * 16);  // the whole reservation is writable
  // Gives back from the end of the batch: 20000 - 2 = 19998, which is also a whole number of
  // triangles (6666).
  VertexBuilder_Unreserve(2);
  EXPECT_EQ(VertexBuilder_BatchCount(), 19998);
  VertexBuilder_Flush();
  EXPECT_EQ(Drawn(), 19998);
  EXPECT_EQ(VertexBuilder_GetStats().largestBatch, 19998);
}

TEST_F(VertexBuilderTest, FullBatchFlushesAndTheNextStartsAtTheBlock) {
  // The block holds 4096 vertices of 16 bytes.
  void* first = VertexBuilder_Reserve(kPrimTriangleList, nullptr, kVertexFormatColour, 4000);
  ASSERT_NE(first, nullptr);
  std::memset(first, 0, 4000 * 16);
  // 4000 + 96 is exactly 4096: a batch may fill the block to its last byte, and the new vertices
  // directly follow the old.
  void* more = VertexBuilder_Reserve(kPrimTriangleList, nullptr, kVertexFormatColour, 96);
  EXPECT_EQ(static_cast<uint8_t*>(more), static_cast<uint8_t*>(first) + 4000 * 16);
  EXPECT_EQ(Draws(), 0);
  // Six more do not fit, so the full batch is drawn and the count starts again at 6.
  void* next = VertexBuilder_Reserve(kPrimTriangleList, nullptr, kVertexFormatColour, 6);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(Draws(), 1) << "the full batch was drawn first";
  EXPECT_EQ(VertexBuilder_BatchCount(), 6);
}

TEST_F(VertexBuilderTest, RingReusesBuffersOnlyInLaterFrames) {
  // One ring buffer holds at least 589,824 bytes: 24,576 vertices of 24 bytes.
  const int32_t perBuffer = kVertexBuilderMaxBytes / 24;
  // Each call flushes, so it takes one piece of a ring buffer. A failed ASSERT in here returns
  // from the lambda only.
  auto batch = [](int32_t count) {
    void* v = VertexBuilder_Reserve(kPrimTriangleList, nullptr, kVertexFormatTextured, count);
    ASSERT_NE(v, nullptr);
    std::memset(v, 0, size_t(count) * 24);
    VertexBuilder_Flush();
  };
  batch(perBuffer / 2);
  batch(perBuffer / 2);
  EXPECT_EQ(VertexBuilder_RingSize(), 1) << "two halves fit one buffer";
  // The two halves of 12,288 vertices have used up the first buffer, so even 6 vertices need
  // another.
  batch(6);
  EXPECT_EQ(VertexBuilder_RingSize(), 2) << "the full buffer is in use this frame";
  VertexBuilder_FrameReset();
  // Each of these fills a whole buffer, so both old ones are needed and neither can serve twice in
  // the frame.
  batch(perBuffer);
  batch(perBuffer);
  EXPECT_EQ(VertexBuilder_RingSize(), 2) << "a later frame restarts the old buffers";
  VertexBuilder_FrameReset();
  // 25,176 vertices of 24 bytes are 604,224 bytes, more than the 589,824 of a buffer, so a new
  // frame does not help.
  batch(perBuffer + 600);
  EXPECT_EQ(VertexBuilder_RingSize(), 3) << "a batch larger than every buffer makes a new one";
  // The search had to pass over both existing buffers before a third was made.
  EXPECT_GE(VertexBuilder_GetStats().longestRingSearch, 2);
}

// --- Vertex formats ------------------------------------------------------------------------

TEST(VertexFormatTest, ElementsArePackedInOrder) {
  // The offsets follow from the sizes: types 1 to 4 take 4, 8, 12 and 16 bytes, types 5 and 6 take
  // 4 each. The mask has bit 1 << usage set, so usages 1 and 2 give 2 + 4 = 6, and usage 4 adds 16
  // for 22.
  const struct {
    const char* what;
    std::vector<std::pair<int32_t, int32_t>> elements;  // type, usage
    int32_t stride;
    uint32_t usageMask;
    std::vector<int32_t> offsets;
  } cases[] = {
      {"position and colour", {{2, 1}, {5, 2}}, 12, 6, {0, 8}},
      {"with a texture coordinate", {{2, 1}, {5, 2}, {2, 4}}, 20, 22, {0, 8, 12}},
      {"3-D with normal", {{3, 1}, {3, 3}, {5, 2}, {2, 4}}, 36, 30, {0, 12, 24, 28}},
      {"every type", {{1, 4}, {2, 4}, {3, 4}, {4, 4}, {5, 2}, {6, 4}}, 48, 20,
       {0, 4, 12, 24, 40, 44}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(VertexFormat_Begin());
    for (auto [type, usage] : c.elements)
      EXPECT_EQ(VertexFormat_Add(type, usage), VertexFormatAddResult::Added);
    uint32_t id = VertexFormat_End();
    const VertexFormat* f = VertexFormat_Find(id);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->stride, c.stride);
    EXPECT_EQ(VertexFormat_Stride(id), c.stride);
    EXPECT_EQ(f->usageMask, c.usageMask);
    ASSERT_EQ(f->elementCount, int32_t(c.offsets.size()));
    for (int32_t i = 0; i < f->elementCount; ++i) {
      EXPECT_EQ(f->elements[i].offset, c.offsets[i]) << i;
      // An element's bit goes by its place in the format, not by its usage, so repeated usages
      // keep separate bits.
      EXPECT_EQ(f->elements[i].bit, 1u << i) << i;
      EXPECT_EQ(f->inputElements[i].offset, uint32_t(c.offsets[i])) << i;
    }
  }
  // There is no fixture to clean up here, and the format table outlives the test.
  VertexFormat_FreeAll();
}

TEST(VertexFormatTest, RepeatedUsagesGetRisingSemanticIndices) {
  ASSERT_TRUE(VertexFormat_Begin());
  VertexFormat_Add(kVertexTypeFloat2, 1);
  VertexFormat_Add(kVertexTypeFloat2, 4);
  VertexFormat_Add(kVertexTypeColour, 2);
  VertexFormat_Add(kVertexTypeFloat2, 4);
  const VertexFormat* f = VertexFormat_Find(VertexFormat_End());
  ASSERT_NE(f, nullptr);
  // Elements 1 and 3 share usage 4 and are numbered 0 and 1 in the order they were added; the
  // colour between them does not count.
  EXPECT_EQ(f->inputElements[1].semanticIndex, 0);
  EXPECT_EQ(f->inputElements[3].semanticIndex, 1);
  EXPECT_EQ(f->inputElements[2].format, host::gpu::DXGI_FORMAT_R8G8B8A8_UNORM);
  EXPECT_EQ(f->inputElements[3].format, host::gpu::DXGI_FORMAT_R32G32_FLOAT);
  VertexFormat_FreeAll();
}

TEST(VertexFormatTest, BuildingRulesAndIds) {
  EXPECT_EQ(VertexFormat_Add(kVertexTypeFloat2, 1), VertexFormatAddResult::NotStarted);
  EXPECT_EQ(VertexFormat_End(), 0u);
  ASSERT_TRUE(VertexFormat_Begin());
  // The refused call leaves the open format as it was, so the additions below still go into it.
  EXPECT_FALSE(VertexFormat_Begin()) << "one format at a time";
  EXPECT_EQ(VertexFormat_Add(7, 1), VertexFormatAddResult::BadType);
  EXPECT_EQ(VertexFormat_Add(0, 1), VertexFormatAddResult::BadType);
  // The two bad types above took up no place: 32 elements still fit. That limit also matches the
  // 32 bits from which each element gets its own.
  for (int i = 0; i < 32; ++i) ASSERT_EQ(VertexFormat_Add(kVertexTypeFloat1, 4), VertexFormatAddResult::Added);
  EXPECT_EQ(VertexFormat_Add(kVertexTypeFloat1, 4), VertexFormatAddResult::TooMany);
  uint32_t a = VertexFormat_End();
  ASSERT_TRUE(VertexFormat_Begin());
  VertexFormat_Add(kVertexTypeFloat2, 1);
  uint32_t b = VertexFormat_End();
  EXPECT_EQ(b, a + 1);
  EXPECT_EQ(a & kVertexFormatUserBit, kVertexFormatUserBit);
  EXPECT_TRUE(VertexFormat_Delete(b));
  EXPECT_EQ(VertexFormat_Find(b), nullptr);
  // Deleting an id that is already gone reports false.
  EXPECT_FALSE(VertexFormat_Delete(b));
  ASSERT_TRUE(VertexFormat_Begin());
  VertexFormat_Add(kVertexTypeFloat2, 1);
  // Although b was deleted, its number is not given out again, so an old id cannot come to mean
  // another format.
  EXPECT_EQ(VertexFormat_End(), b + 1) << "ids are never reused";
  VertexFormat_FreeAll();
  EXPECT_EQ(VertexFormat_Find(a), nullptr);
}

TEST(VertexFormatTest, BuiltInFormatsAreNamedBySize) {
  // An unknown id gives a stride and a mask of 0, not an error.
  const struct {
    uint32_t id;
    int32_t stride;
    uint32_t mask;
  } cases[] = {{16, 16, 6}, {24, 24, 22}, {36, 36, 30}, {20, 0, 0}, {0, 0, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(VertexFormat_Stride(c.id), c.stride) << c.id;
    EXPECT_EQ(VertexFormat_UsageMask(c.id), c.mask) << c.id;
  }
  EXPECT_TRUE(VertexFormat_HasPositionAndColour(22));
  // 18 is 2 + 16, position and texture coordinate without the 4 of the colour; 22 has all three.
  EXPECT_FALSE(VertexFormat_HasPositionAndColour(18));
}

}  // namespace
