// Path geometry (computed points, lengths, positions at a fraction, edits and transforms, the
// drawn line strip) and the path table (run-time names, holes, copies and lookups).
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "runtime/Files/Graphics_API/DrawState.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Display.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexBuilder.h"
#include "runtime/Files/Path/Path_Main.h"
#include "tests/runtime/Files/Code/ValueTestSupport.h"

namespace {

// Drives CPath through its public calls and compares the results with literal lists. Helpers add
// control points and turn the computed polyline, or the controls, into nested vectors that can be
// compared whole. The drawing test hooks the vertex batch observer, which passes vertex counts to
// the test through a static list. The table tests work on one global path table, so their fixture
// empties it before and after each test.
struct XYS {
  float x, y, speed;
};

void Fill(CPath* path, std::initializer_list<XYS> points) {
  for (const XYS& p : points) path->AddPoint(p.x, p.y, p.speed);
}

// Leaves out each sample's distance, which the rebuild test compares separately.
std::vector<std::vector<float>> Computed(const CPath& path) {
  std::vector<std::vector<float>> out;
  for (int32_t i = 0; i < path.GetComputedCount(); ++i) {
    const PathSample& s = path.GetComputed(i);
    out.push_back({s.x, s.y, s.speed});
  }
  return out;
}

// Keeps places only, so comparisons built on it say nothing about speeds.
std::vector<std::vector<float>> Controls(const CPath& path) {
  std::vector<std::vector<float>> out;
  for (int32_t i = 0; i < path.GetPointCount(); ++i) out.push_back({path.GetPoint(i).x, path.GetPoint(i).y});
  return out;
}

TEST(PathGeometryTest, ANewPathIsClosedAndStraight) {
  CPath path;
  EXPECT_EQ(path.GetKind(), PATH_KIND_STRAIGHT);
  EXPECT_TRUE(path.IsClosed());
  EXPECT_EQ(path.GetPrecision(), 4);
  // With no points there is nothing to interpolate: the answer is the origin at speed 100, unlike
  // the speed 1 that GetPoint gives for a bad index.
  const PathPoint empty = path.GetPosition(0.5f);
  EXPECT_EQ((std::vector<float>{empty.x, empty.y, empty.speed}), (std::vector<float>{0, 0, 100}));
  // Starting from 1 shows that GetCentre writes both outputs even for an empty path.
  float cx = 1, cy = 1;
  path.GetCentre(&cx, &cy);
  EXPECT_EQ(cx, 0);
  EXPECT_EQ(cy, 0);
  Fill(&path, {{0, 0, 100}, {30, 0, 100}, {30, 40, 100}});
  // Closing repeats the first point as a fourth sample, and its segment from (30, 40) back to (0,
  // 0) adds the 50 to the length.
  EXPECT_EQ(Computed(path), (std::vector<std::vector<float>>{{0, 0, 100}, {30, 0, 100}, {30, 40, 100}, {0, 0, 100}}));
  EXPECT_FLOAT_EQ(path.GetLength(), 30 + 40 + 50);
}

// Points added at the end extend the polyline in place; the result is the whole rebuild's.
TEST(PathGeometryTest, AddingAtTheEndMatchesARebuild) {
  for (bool closed : {false, true}) {
    CPath grown;
    grown.SetClosed(closed);
    // The repeated (3, 4) puts a zero-length segment in the middle, with a different speed at each
    // end.
    Fill(&grown, {{0, 0, 100}, {3, 4, 50}, {3, 4, 60}, {-7.5f, 1.25f, 100}, {20, -9, 10}});
    CPath rebuilt;
    rebuilt.CopyFrom(grown);
    ASSERT_EQ(grown.GetComputedCount(), rebuilt.GetComputedCount());
    for (int32_t i = 0; i < grown.GetComputedCount(); ++i) {
      // The comparison is exact, so both ways of building must add up the segment lengths with
      // identical rounding.
      EXPECT_EQ(grown.GetComputed(i).distance, rebuilt.GetComputed(i).distance) << closed << " " << i;
    }
    EXPECT_EQ(Computed(grown), Computed(rebuilt));
    EXPECT_EQ(grown.GetLength(), rebuilt.GetLength());
  }
}

TEST(PathGeometryTest, APositionInterpolatesPlaceAndSpeedAtAFractionOfTheLength) {
  CPath path;
  path.SetClosed(false);
  Fill(&path, {{0, 0, 100}, {100, 0, 50}});
  struct Case {
    float t;
    std::vector<float> expected;
  };
  // Fractions outside 0 to 1 stop at the ends, and NaN, which fails every ordered comparison, must
  // give the start. At 0.25 the place is 25 of 100 pixels and the speed 100 - 0.25 * 50 = 87.5.
  for (const Case& c : {Case{0.5f, {50, 0, 75}}, Case{2, {100, 0, 50}}, Case{-1, {0, 0, 100}},
                        Case{std::nanf(""), {0, 0, 100}}, Case{0.25f, {25, 0, 87.5f}}}) {
    const PathPoint at = path.GetPosition(c.t);
    EXPECT_EQ((std::vector<float>{at.x, at.y, at.speed}), c.expected) << c.t;
  }
  // A zero-length segment in the middle: the point after it answers.
  CPath stall;
  stall.SetClosed(false);
  Fill(&stall, {{0, 0, 100}, {10, 0, 20}, {10, 0, 40}, {20, 0, 60}});
  // Half of the length 20 is distance 10, where the second and third points both lie; the later
  // one's speed, 40, wins. At 0.75 the distance is 15, halfway between speeds 40 and 60.
  EXPECT_FLOAT_EQ(stall.GetPosition(0.5f).speed, 40);
  EXPECT_FLOAT_EQ(stall.GetPosition(0.75f).speed, 50);
}

TEST(PathGeometryTest, SmoothPathsCutTheirCornersThroughTheMidpoints) {
  struct Case {
    const char* name;
    bool closed;
    int32_t precision;
    std::vector<XYS> points;
    std::vector<std::vector<float>> computed;
  };
  // A corner's computed point is (A + 2B + C) / 4, where A and C are the midpoints of its two
  // legs. In the first case these are (50, 0) and (100, 50) around B = (100, 0), giving x = (50 +
  // 200 + 100) / 4 = 87.5 and y = 50 / 4 = 12.5. Open paths keep their first and last control
  // points; closed ones repeat their first computed point instead.
  const Case cases[] = {
      {"corner at precision 1", false, 1, {{0, 0, 100}, {100, 0, 100}, {100, 100, 100}},
       {{0, 0, 100}, {87.5f, 12.5f, 100}, {100, 100, 100}}},
      {"two points", false, 4, {{0, 0, 100}, {50, 0, 20}}, {{0, 0, 100}, {50, 0, 20}}},
      {"one point", false, 4, {{5, 6, 100}}, {{5, 6, 100}, {5, 6, 100}}},
      {"closed one point", true, 2, {{5, 6, 100}}, {{5, 6, 100}, {5, 6, 100}}},
      // Legs of 4 pixels or less are not refined, whatever the precision.
      {"short legs", false, 6, {{0, 0, 100}, {4, 0, 100}, {4, 4, 100}}, {{0, 0, 100}, {3.5f, 0.5f, 100}, {4, 4, 100}}},
      // Precision 0 would leave a closed path nothing to repeat: it is smoothed as precision 1.
      {"closed precision 0", true, 0, {{0, 0, 100}, {100, 0, 100}, {100, 100, 100}},
       {{87.5f, 12.5f, 100}, {87.5f, 75, 100}, {25, 12.5f, 100}, {87.5f, 12.5f, 100}}},
  };
  for (const Case& c : cases) {
    CPath path;
    path.SetKind(PATH_KIND_SMOOTH);
    path.SetClosed(c.closed);
    path.SetPrecision(c.precision);
    for (const XYS& p : c.points) path.AddPoint(p.x, p.y, p.speed);
    EXPECT_EQ(Computed(path), c.computed) << c.name;
  }
  // Speeds are smoothed like places; each level of precision refines long legs further.
  CPath deep;
  deep.SetKind(PATH_KIND_SMOOTH);
  deep.SetClosed(false);
  Fill(&deep, {{0, 0, 0}, {100, 0, 100}, {100, 100, 0}});
  // The default precision of 4 gives the single corner 1 + 2 + 4 + 8 = 15 points, and the two ends
  // complete the count. Index 8 is therefore the corner's middle point.
  EXPECT_EQ(deep.GetComputedCount(), 2 + 15);
  EXPECT_FLOAT_EQ(deep.GetComputed(8).speed, 75);  // the middle point: (A + 2B + C) / 4 of speeds 50, 100, 50
}

TEST(PathGeometryTest, SettersClampAndEditsRebuild) {
  CPath path;
  path.SetKind(5);
  EXPECT_EQ(path.GetKind(), PATH_KIND_STRAIGHT);
  path.SetKind(-1);
  EXPECT_EQ(path.GetKind(), PATH_KIND_STRAIGHT);
  // Precision is kept within 0 to 8, whereas a kind outside the known ones ends up as straight.
  path.SetPrecision(12);
  EXPECT_EQ(path.GetPrecision(), 8);
  path.SetPrecision(-3);
  EXPECT_EQ(path.GetPrecision(), 0);
  path.SetClosed(false);
  EXPECT_EQ(path.AddPoint(0, 0, 100), 0);
  EXPECT_EQ(path.AddPoint(10, 0, 100), 1);
  // Inserting at 1 moves (10, 0) up to index 2.
  path.InsertPoint(1, 5, 5, 100);
  path.InsertPoint(9, 1, 1, 100);  // out of range: nothing
  EXPECT_EQ(Controls(path), (std::vector<std::vector<float>>{{0, 0}, {5, 5}, {10, 0}}));
  path.ChangePoint(1, 5, 0, 100);
  // The changed point now lies on the line, so the length is 5 + 5; deleting the first point then
  // leaves 5.
  EXPECT_FLOAT_EQ(path.GetLength(), 10);
  path.DeletePoint(0);
  EXPECT_FLOAT_EQ(path.GetLength(), 5);
  EXPECT_EQ(path.GetPoint(7).x, 0);
  EXPECT_EQ(path.GetPoint(7).speed, 1) << "out of range reads speed 1";
  // Appending a path to itself must stop at the original count, since a loop that followed the
  // growing count would never end.
  path.Append(&path);
  EXPECT_EQ(Controls(path), (std::vector<std::vector<float>>{{5, 0}, {10, 0}, {5, 0}, {10, 0}}));
  path.Append(nullptr);
  EXPECT_EQ(path.GetPointCount(), 4);
  path.Clear();
  EXPECT_EQ(path.GetPointCount(), 0);
  EXPECT_EQ(path.GetLength(), 0);
  EXPECT_FALSE(path.IsClosed()) << "clearing keeps the settings";
}

TEST(PathGeometryTest, TransformsWorkAboutTheCentreOfTheBoundingBox) {
  struct Case {
    const char* name;
    void (*apply)(CPath*);
    std::vector<std::vector<float>> expected;
  };
  // The box runs from (0, 0) to (20, 10), so its centre is (10, 5), not the points' average.
  // Scaling takes (0, 0), relative (-10, -5), to (-20, -2.5), which is (-10, 2.5) on the screen.
  const Case cases[] = {
      {"shift", [](CPath* p) { p->Shift(5, -5); }, {{5, -5}, {25, -5}, {25, 5}}},
      {"scale", [](CPath* p) { p->Scale(2, 0.5f); }, {{-10, 2.5f}, {30, 2.5f}, {30, 7.5f}}},
      {"mirror", [](CPath* p) { p->Mirror(); }, {{20, 0}, {0, 0}, {0, 10}}},
      {"flip", [](CPath* p) { p->Flip(); }, {{0, 10}, {20, 10}, {20, 0}}},
      {"reverse", [](CPath* p) { p->Reverse(); }, {{20, 10}, {20, 0}, {0, 0}}},
      // 90 degrees turns counter-clockwise on the screen: (0, 0) relative (-10, -5) goes to (-5, 10).
      {"rotate", [](CPath* p) { p->Rotate(90); }, {{5, 15}, {5, -5}, {15, -5}}},
  };
  for (const Case& c : cases) {
    CPath path;
    Fill(&path, {{0, 0, 100}, {20, 0, 100}, {20, 10, 100}});
    c.apply(&path);
    const std::vector<std::vector<float>> got = Controls(path);
    ASSERT_EQ(got.size(), c.expected.size()) << c.name;
    for (size_t i = 0; i < got.size(); ++i) {
      // A tolerance is needed because the sine and cosine of 90 degrees are not exact in floating
      // point.
      EXPECT_NEAR(got[i][0], c.expected[i][0], 1e-4) << c.name << " point " << i;
      EXPECT_NEAR(got[i][1], c.expected[i][1], 1e-4) << c.name << " point " << i;
    }
  }
  CPath one;
  Fill(&one, {{3, 4, 100}});
  one.Reverse();
  EXPECT_EQ(Controls(one), (std::vector<std::vector<float>>{{3, 4}}));
  CPath copy;
  CPath source;
  source.SetKind(PATH_KIND_SMOOTH);
  source.SetPrecision(2);
  source.SetClosed(false);
  Fill(&source, {{0, 0, 100}, {40, 0, 100}, {40, 40, 100}});
  // The polylines can only match if kind and precision are copied along with the points.
  copy.CopyFrom(source);
  EXPECT_EQ(Computed(copy), Computed(source));
  EXPECT_FALSE(copy.IsClosed());
}

std::vector<int32_t>& BatchSizes() {
  static std::vector<int32_t> sizes;
  return sizes;
}

TEST(PathGeometryTest, DrawingEmitsAVertexEveryFourPixelsShortOfTheEnd) {
  g_Display = DisplayState{};
  g_VertexBatchObserver = [](int32_t primitive, const TexturePage*, uint32_t, const void*, int32_t count) {
    EXPECT_EQ(primitive, kPrimLineStrip);
    BatchSizes().push_back(count);
  };
  struct Case {
    float length;
    bool closed;
    int32_t vertices;
  };
  // The counts fit length / 4 rounded to nearest with halves going to even: 1.5 gives 2, 0.5 gives
  // 0 and 2.5 gives 2.
  for (const Case& c : {Case{6, false, 2}, Case{2, false, 0}, Case{40, false, 10}, Case{10, false, 2}}) {
    CPath path;
    path.SetClosed(c.closed);
    Fill(&path, {{0, 0, 100}, {c.length, 0, 100}});
    BatchSizes().clear();
    path.Draw(0, 0, true);
    // Vertices are batched, so the observer's count is read only after a flush.
    VertexBuilder_Flush();
    const int32_t drawn = BatchSizes().empty() ? 0 : BatchSizes()[0];
    EXPECT_EQ(drawn, c.vertices) << c.length;
  }
  CPath square;  // closed: one vertex more
  Fill(&square, {{0, 0, 100}, {10, 0, 100}, {10, 10, 100}, {0, 10, 100}});
  BatchSizes().clear();
  square.Draw(0, 0, true);
  VertexBuilder_Flush();
  // The perimeter of 40 gives ten steps and closing adds one. Comparing the whole list also shows
  // that the strip arrives as a single batch.
  EXPECT_EQ(BatchSizes(), (std::vector<int32_t>{11}));
  // The observer is global and would otherwise go on checking primitives for later tests.
  g_VertexBatchObserver = nullptr;
  VertexBuilder_Shutdown();
}

class PathTableTest : public ::testing::Test {
 protected:
  // The expected indices and names start from 0, so paths left by another test would shift them.
  void SetUp() override { Path_FreeAll(); }
  void TearDown() override { Path_FreeAll(); }
};

TEST_F(PathTableTest, RunTimePathsAreNamedByTheirIndexAndDeletingLeavesAHole) {
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(Path_Add(), i);
  EXPECT_STREQ(Path_GetName(2), "__newpath2");
  EXPECT_TRUE(Path_Delete(1));
  EXPECT_FALSE(Path_Delete(1));
  EXPECT_FALSE(Path_Exists(1));
  EXPECT_STREQ(Path_GetName(1), "<undefined>");
  EXPECT_STREQ(Path_GetName(-1), "<undefined>");
  EXPECT_EQ(Path_Add(), 3) << "holes are never reused";
  // The count covers live paths 0, 2 and 3, not the four table entries.
  EXPECT_EQ(Path_Count(), 3);
  EXPECT_EQ(Path_FindByName("__newpath3"), 3);
  EXPECT_EQ(Path_FindByName("__newpath1"), -1);
  EXPECT_EQ(Path_Duplicate(1), -1);
  EXPECT_EQ(Path_Get(4), nullptr) << "a refused duplicate does not grow the table";
  Path_Get(0)->AddPoint(7, 8, 100);
  EXPECT_EQ(Path_Duplicate(0), 4);
  EXPECT_STREQ(Path_GetName(4), "__newpath4");
  EXPECT_EQ(Path_Get(4)->GetPoint(0).x, 7);
}

TEST_F(PathTableTest, AssigningCopiesAPathAndRefusesItself) {
  value_test::ErrorCapture errors;
  Path_Add();
  Path_Add();
  Path_Get(0)->AddPoint(1, 2, 100);
  EXPECT_FALSE(Path_Assign(0, 0));
  EXPECT_EQ(errors.Last(), "ERROR: Can not assign a path to itself!");
  // An index outside the table, as target or source, is refused without a message; the final count
  // of one error depends on that.
  EXPECT_FALSE(Path_Assign(5, 0));
  EXPECT_FALSE(Path_Assign(0, 5));
  Path_Delete(1);
  // A hole is a valid target: its entry is still in the table and receives a new path.
  EXPECT_TRUE(Path_Assign(1, 0));
  EXPECT_EQ(Path_Get(1)->GetPoint(0).y, 2);
  EXPECT_EQ(Path_GetName(1), nullptr) << "an assigned hole has no name";
  // This lookup runs with a null name in the table, so names cannot be compared without checking
  // for null.
  EXPECT_EQ(Path_FindByName("__newpath1"), -1);
  EXPECT_EQ(errors.Count(), 1u);
}

}  // namespace
