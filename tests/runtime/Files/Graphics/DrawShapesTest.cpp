// What the shapes and the user primitive put into the vertex batch, read through the batch
// observer (no device needed: every batch is seen before it would be drawn), and the draw state
// they read.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "runtime/Files/Function/FunctionGraphics.h"
#include "runtime/Files/Graphics/DrawShapes.h"
#include "runtime/Files/Graphics_API/DrawState.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Display.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexBuilder.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexFormat.h"
#include "tests/support/BuiltinTestCall.h"

namespace {

using builtin_test::Number;

// Turns drawing calls into lists of plain vertices that can be compared with expected numbers.
// SetUp installs Observe as the batch observer; Draw runs one drawing between two flushes, Observe
// decodes each batch handed to it into the shared list behind Recorded, and Draw returns a copy of
// that list. The first test runs a table of shapes through this path, while the other two check
// the alpha and colour state and the same drawing reached through the built-ins. Batches are seen
// only while the observer is installed and only once they are flushed.
struct Vertex {
  float x, y;
  uint32_t colour;
};
struct Batch {
  int32_t primitive;
  uint32_t format;
  std::vector<Vertex> vertices;
};

std::vector<Batch>& Recorded() {
  static std::vector<Batch> batches;
  return batches;
}

// Decodes a batch during the call and keeps no pointer into its data. Two layouts are known: the
// colour format has x and y in floats 0 and 1 and the colour in float 3; any other format is read
// with the colour in float 2 and x and y in floats 3 and 4. A further format with another layout
// needs its own branch here.
void Observe(int32_t primitive, const TexturePage*, uint32_t format, const void* data,
             int32_t count) {
  Batch b{primitive, format, {}};
  const auto* bytes = static_cast<const uint8_t*>(data);
  for (int32_t i = 0; i < count; ++i) {
    const float* f = reinterpret_cast<const float*>(bytes + size_t(i) * VertexFormat_Stride(format));
    Vertex v{};
    if (format == kVertexFormatColour) {
      v = {f[0], f[1], 0};
      // The colour is a packed 32-bit word in a float slot, so its bits are copied; converting the
      // float would change the value.
      std::memcpy(&v.colour, f + 3, 4);
    } else {
      v = {f[3], f[4], 0};
      std::memcpy(&v.colour, f + 2, 4);
    }
    b.vertices.push_back(v);
  }
  Recorded().push_back(std::move(b));
}

class DrawShapesTest : public ::testing::Test {
 protected:
  // Puts the global draw state at known values, since it outlives a test. Alpha 1 and colour
  // 0x123456 together give 0xFF123456, the colour the rectangle case expects.
  void SetUp() override {
    g_Display = DisplayState{};
    g_VertexBatchObserver = Observe;
    Recorded().clear();
    Draw_ResetCirclePrecision();
    Draw_SetAlpha(1);
    Draw_SetColour(0x123456);
    Draw_SetCornerIds(false);
  }
  void TearDown() override {
    g_VertexBatchObserver = nullptr;
    VertexBuilder_Shutdown();
  }
  // The batches one drawing produced.
  static std::vector<Batch> Draw(const std::function<void()>& draw) {
    // Pushes out vertices still waiting from earlier drawing, so that clearing the list discards
    // them and they don't count for this drawing.
    VertexBuilder_Flush();
    Recorded().clear();
    draw();
    // The last batch may still be open when the drawing returns; without this flush it would be
    // missing from the result.
    VertexBuilder_Flush();
    return Recorded();
  }
};

// The expected outline of one batch. Expected and recorded batches are compared by position, so
// the order of drawing is part of the expectation.
struct Shape {
  int32_t primitive;
  uint32_t format;
  size_t count;
};

struct TessellationCase {
  const char* name;
  std::function<void()> draw;
  std::vector<Shape> batches;
  std::function<void(const std::vector<Batch>&)> check;  // may be empty
};

void Near(const Vertex& v, float x, float y, const char* what) {
  EXPECT_NEAR(v.x, x, 1e-4) << what;
  EXPECT_NEAR(v.y, y, 1e-4) << what;
}

TEST_F(DrawShapesTest, ShapesReserveTheVerticesOfTheirTessellation) {
  const uint32_t c = 0xFF123456;
  const std::vector<TessellationCase> cases = {
      {"filled rectangle",
       [] { Draw_Rectangle(0, 0, 10, 10, false); },
       {{kPrimTriangleFan, 24, 5}},
       [&](const std::vector<Batch>& b) {
         // The far edges lie 1.01 beyond the given coordinate: 10 becomes 11.01. The fifth vertex
         // repeats the first and closes the fan.
         const float xs[5] = {0, 11.01f, 11.01f, 0, 0}, ys[5] = {0, 0, 11.01f, 11.01f, 0};
         for (int i = 0; i < 5; ++i) {
           Near(b[0].vertices[i], xs[i], ys[i], "corner");
           EXPECT_EQ(b[0].vertices[i].colour, c);
         }
       }},
      {"outlined rectangle: strip and corner points",
       [] { Draw_Rectangle(0, 0, 10, 10, true); },
       {{kPrimLineStrip, 24, 5}, {kPrimPointList, 24, 4}},
       [](const std::vector<Batch>& b) { Near(b[1].vertices[2], 11.01f, 11.01f, "corner 3"); }},
      {"line",
       [] { Draw_Line(0, 0, 10, 0); },
       {{kPrimLineList, 16, 2}},
       [](const std::vector<Batch>& b) {
         // Both ends of a line move by one in x and y, so (0,0) to (10,0) is submitted as (1,1) to
         // (11,1).
         Near(b[0].vertices[0], 1, 1, "start");
         Near(b[0].vertices[1], 11, 1, "end");
       }},
      {"precision 30 gives 28 corners, cut into 26 triangles",
       [] {
         // A polygon of n corners is cut into n - 2 triangles: 28 corners give 26 triangles and 78
         // vertices.
         Draw_SetCirclePrecision(30);
         Draw_Circle(50, 50, 10, false);
       },
       {{kPrimTriangleList, 16, 3 * 26}}, nullptr},
      {"precision 100 gives 64 corners",
       [] {
         Draw_SetCirclePrecision(100);
         Draw_Circle(50, 50, 10, false);
       },
       {{kPrimTriangleList, 16, 3 * 62}}, nullptr},
      {"precision 1 gives 4, outline closes",
       [] {
         // Four corners plus a repeat of the first make the strip's five vertices. The centre 50
         // becomes 51, so radius 10 puts the first corner at 61 and the next a quarter turn on,
         // towards larger y.
         Draw_SetCirclePrecision(1);
         Draw_Circle(50, 50, 10, true);
       },
       {{kPrimLineStrip, 16, 5}},
       [](const std::vector<Batch>& b) {
         Near(b[0].vertices[0], 61, 51, "first");
         Near(b[0].vertices[1], 51, 61, "quarter");
         Near(b[0].vertices[4], 61, 51, "closed");
       }},
      {"health bar at 0: back and border only",
       [] { Draw_Healthbar(0, 0, 100, 10, 0, 0x0000FF, 0x00FF00, 0x808080, 0xFF0000, 0, true, true); },
       {{kPrimTriangleFan, 24, 5}, {kPrimLineStrip, 24, 5}, {kPrimPointList, 24, 4}}, nullptr},
      {"health bar at 50 uses the mid colour",
       [] { Draw_Healthbar(0, 0, 100, 10, 50, 0, 0x00FF00, 0x808080, 0xFF0000, 0, false, false); },
       {{kPrimTriangleFan, 24, 5}},
       [](const std::vector<Batch>& b) {
         // Vertex 1 is the right end of the filled part: half of 100, plus the 1.01 of a filled
         // rectangle, gives 51.01.
         EXPECT_EQ(b[0].vertices[0].colour, 0xFF808080u);
         Near(b[0].vertices[1], 51.01f, 0, "half way");
       }},
      {"health bar at 150 is drawn full in the max colour",
       [] { Draw_Healthbar(0, 0, 100, 10, 150, 0, 0x00FF00, 0x808080, 0xFF0000, 0, false, false); },
       {{kPrimTriangleFan, 24, 5}},
       [](const std::vector<Batch>& b) {
         // The amount is limited to 100, so the right end is 100 + 1.01 and not 151.01.
         EXPECT_EQ(b[0].vertices[0].colour, 0xFFFF0000u);
         Near(b[0].vertices[1], 101.01f, 0, "full");
       }},
      {"round rectangle radii clamp to the rectangle",
       [] { Draw_RoundRect(0, 0, 10, 10, 100, 100, false); },
       {{kPrimTriangleFan, 24, 24 + 6}},
       [](const std::vector<Batch>& b) {
         // The rectangle spans 1 to 11.01, so the radius of 100 shrinks to half of 10.01, which is
         // 5.005, and the centre is 1 + 5.005 = 6.005. With both radii at that limit the four arcs
         // meet in a full circle, which is why each outer vertex has the same distance from the
         // centre.
         const Vertex& centre = b[0].vertices[0];
         Near(centre, 6.005f, 6.005f, "centre");
         for (size_t i = 1; i < b[0].vertices.size(); ++i) {
           const float dx = b[0].vertices[i].x - centre.x, dy = b[0].vertices[i].y - centre.y;
           EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), 5.005f, 1e-3) << "arc point " << i;
         }
         Near(b[0].vertices.back(), b[0].vertices[1].x, b[0].vertices[1].y, "closed");
       }},
      {"arrow: shaft and head",
       [] { Draw_Arrow(0, 0, 20, 0, 6); },
       {{kPrimLineList, 16, 2}, {kPrimTriangleList, 24, 3}},
       [](const std::vector<Batch>& b) {
         // The tip is the end point moved by one, (21,1). The base lies the size of 6 behind it,
         // at x 15, and a third of the size, 2, to either side: y 3 and -1.
         Near(b[1].vertices[0], 15, 3, "base left");
         Near(b[1].vertices[1], 21, 1, "tip");
         Near(b[1].vertices[2], 15, -1, "base right");
       }},
      {"the 1002nd primitive vertex is dropped",
       [] {
         // The 1001 vertices that are kept make 333 triangles and two spare vertices; ending the
         // primitive does not trim them.
         Draw_PrimitiveBegin(kPrimTriangleList, -1);
         for (int i = 0; i < 1002; ++i) Draw_Vertex(float(i), 0);
         Draw_PrimitiveEnd();
       },
       {{kPrimTriangleList, 24, 1001}}, nullptr},
      {"a line list of 3 vertices submits all 3",
       [] {
         Draw_PrimitiveBegin(kPrimLineList, -1);
         // Alpha 0.5 becomes 127.5 and is cut to 127, or 0x7F, in the top byte.
         for (int i = 0; i < 3; ++i) Draw_VertexColour(float(i), 0, 0xFF, 0.5f);
         Draw_PrimitiveEnd();
       },
       {{kPrimLineList, 24, 3}},
       [](const std::vector<Batch>& b) { EXPECT_EQ(b[0].vertices[2].colour, 0x7F0000FFu); }},
  };
  for (const TessellationCase& t : cases) {
    SCOPED_TRACE(t.name);
    // The circle precision is global and some cases change it; left alone, it would alter the
    // vertex count of a later curved shape.
    Draw_ResetCirclePrecision();
    const std::vector<Batch> batches = Draw(t.draw);
    // A wrong number of batches ends the whole test, because the loop below indexes both lists
    // together.
    ASSERT_EQ(batches.size(), t.batches.size());
    for (size_t i = 0; i < batches.size(); ++i) {
      EXPECT_EQ(batches[i].primitive, t.batches[i].primitive) << "batch " << i;
      EXPECT_EQ(batches[i].format, t.batches[i].format) << "batch " << i;
      EXPECT_EQ(batches[i].vertices.size(), t.batches[i].count) << "batch " << i;
    }
    // The checks index vertices without testing sizes, so they run only while the test has no
    // failure. HasFailure covers the whole test: one failed case also skips the checks of the
    // cases after it.
    if (t.check && !HasFailure()) t.check(batches);
  }
}

TEST_F(DrawShapesTest, DrawStateAlphaColourAndCornerIds) {
  Draw_SetAlpha(2);
  EXPECT_EQ(Draw_GetColour() >> 24, 255u);
  Draw_SetAlpha(0.5f);
  EXPECT_EQ(Draw_GetColour() >> 24, 127u);
  // The alpha is kept as a byte, so 0.5 reads back as 127/255, about 0.498.
  EXPECT_FLOAT_EQ(Draw_GetAlpha(), 127.0f / 255.0f);
  Draw_SetColour(0xABCDEF);
  EXPECT_EQ(Draw_GetColour(), 0x7FABCDEFu) << "the colour keeps the alpha byte";
  const std::vector<Batch> b = Draw([] { Draw_Point(0, 0); });
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(b[0].vertices[0].colour, 0x7FABCDEFu);

  Draw_SetCornerIds(true);
  const uint32_t* corners = Draw_GetQuadColours(0xFFFFFF, 1.0f);
  // The corner's number is written into two colour bits: its bit 0 into bit 0 and its bit 1 into
  // bit 16. Corner 2, binary 10, clears bit 0 and keeps bit 16, giving 0xFFFFFFFE.
  const uint32_t expected[4] = {0xFFFEFFFE, 0xFFFEFFFF, 0xFFFFFFFE, 0xFFFFFFFF};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(corners[i], expected[i]) << "corner " << i;
}

TEST_F(DrawShapesTest, BuiltinsReadTheirArgumentsAsTheTableSays) {
  // Empties the registry first, so that the names looked up below come from this registration
  // alone.
  Function_FreeAll();
  Graphics_RegisterBuiltins();
  builtin_test::ErrorLog errors;
  using builtin_test::Call;
  // The red part is not cut to a byte: 300 comes back as 300, not 44.
  EXPECT_EQ(Call("make_colour_rgb", {Number(300), Number(0), Number(0)}), 300);
  Call("draw_set_alpha", {Number(0.5)});
  Call("draw_set_colour", {Number(0x00FF00)});
  EXPECT_EQ(Call("draw_get_colour"), 0x00FF00) << "never the alpha byte";
  Call("draw_set_circle_precision", {Number(30)});
  EXPECT_EQ(Call("draw_get_circle_precision"), 28);
  // 0.3 is an outline for draw_triangle (real above 0) but filled for draw_circle (bool).
  std::vector<Batch> b = Draw([] {
    Call("draw_triangle", {Number(0), Number(0), Number(9), Number(0), Number(0), Number(9),
                           Number(0.3)});
  });
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(b[0].primitive, kPrimLineStrip);
  b = Draw([] { Call("draw_circle", {Number(9), Number(9), Number(4), Number(0.3)}); });
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(b[0].primitive, kPrimTriangleList);
  Call("draw_primitive_begin_texture", {Number(4), Number(5000)});
  EXPECT_EQ(errors.Take(), "Illegal texture supplied.|");
  Function_FreeAll();
}

}  // namespace
