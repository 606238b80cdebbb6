// The manifest's paths and timelines: packed into PATH and TMLN and read back by the runtime's
// loader into the path and timeline tables, slot for slot; bad entries named.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/Files/Path/Path_Main.h"
#include "runtime/Files/TimeLine/TimeLine_Main.h"
#include "tests/runtime/Files/Runner/DataFileFixture.h"
#include "tests/tools/kvdpack/KvdManifestTestSupport.h"

namespace {

// Packs paths and timelines from a manifest into a small game, loads that with the runtime and
// looks the entries up by slot and by name. Both tables outlive a single test, so the fixture's
// destructor empties them. Null entries in the manifest matter here: they must leave gaps and not
// shift the entries after them. The second test checks the errors of malformed entries.
struct KvdPaths : datafile_test::DataFileFixture {
  ~KvdPaths() override {
    Path_FreeAll();
    TimeLine_Free();
  }
};

TEST_F(KvdPaths, ManifestPathsAndTimelinesLoadIntoTheirTablesInTheirSlots) {
  kvd::DataFile fromManifest;
  std::string error;
  ASSERT_TRUE(kvd_test::LoadManifestText(R"({
      "paths": [
        {"name": "pth_line", "points": [[0, 0, 100], [100, 0, 50]]},
        null,
        {"name": "pth_round", "kind": 1, "closed": true, "precision": 2,
         "points": [[0, 0, 100], [64, 0, 100], [64, 64, 100]]}],
      "timelines": [null, {"name": "tl_intro", "moments": [{"step": 0, "code": 0}, {"step": 15, "code": 0}]}]})",
                                         &fromManifest, &error))
      << error;
  kvd::DataFile d = datafile_test::SmallGame();
  d.scripts.reset();
  d.paths = fromManifest.paths;
  d.timelines = fromManifest.timelines;
  Use(d);
  ASSERT_TRUE(LoadBoth()) << Errors();

  // The null path is not counted, so three slots give 2, though "pth_round" still has index 2. The
  // timeline count further down does include its empty slot.
  EXPECT_EQ(Path_Count(), 2);
  EXPECT_FALSE(Path_Exists(1));
  EXPECT_EQ(Path_FindByName("pth_round"), 2);
  const CPath* line = Path_Get(0);
  ASSERT_NE(line, nullptr);
  EXPECT_STREQ(Path_GetName(0), "pth_line");
  EXPECT_EQ(line->GetKind(), PATH_KIND_STRAIGHT);
  EXPECT_FALSE(line->IsClosed());
  // No precision is given for this path in the manifest, so 4 is the default.
  EXPECT_EQ(line->GetPrecision(), 4);
  const PathPoint half = line->GetPosition(0.5f);
  // Halfway along the single straight segment, position and speed are both blended: x is 50, and
  // speed goes from 100 to 50 by way of 75.
  EXPECT_EQ((std::vector<float>{half.x, half.y, half.speed}), (std::vector<float>{50, 0, 75}));
  const CPath* round = Path_Get(2);
  EXPECT_EQ(round->GetKind(), PATH_KIND_SMOOTH);
  EXPECT_TRUE(round->IsClosed());
  EXPECT_EQ(round->GetPrecision(), 2);
  EXPECT_EQ(round->GetPointCount(), 3);
  EXPECT_GT(round->GetComputedCount(), 4) << "the smooth polyline is built on load";
  // The new path goes after the last loaded slot and does not fill the gap at 1, so indices from
  // the data file keep their meaning.
  EXPECT_EQ(Path_Add(), 3) << "run-time paths follow the loaded slots";

  // Here the empty slot 0 is counted along with "tl_intro", so the count alone does not tell that
  // a timeline exists.
  EXPECT_EQ(TimeLine_Count(), 2);
  EXPECT_EQ(TimeLine_Find("tl_intro"), 1);
  const CTimeLine* intro = TimeLine_Get(1);
  ASSERT_NE(intro, nullptr);
  ASSERT_EQ(intro->GetMomentCount(), 2);
  EXPECT_EQ(intro->GetMomentTime(1), 15);
  EXPECT_FALSE(TimeLine_Exists(0));
}

TEST(KvdPathManifest, BadPathAndTimelineEntriesNameWhereTheyAre) {
  // Steps must rise strictly: a second moment at step 3 is refused, not merged with the first.
  // Precision 9 is the first value above the accepted range.
  kvd_test::ExpectManifestErrors({
      {R"({"paths": {}})", "paths: expected an array"},
      {R"({"paths": [{"points": []}]})", "paths[0].name: expected a string"},
      {R"({"paths": [{"name": "p", "kind": 2}]})", "paths[0].kind: expected 0 (straight) or 1 (smooth)"},
      {R"({"paths": [{"name": "p", "precision": 9}]})", "paths[0].precision: expected 0..8"},
      {R"({"paths": [{"name": "p", "points": [[1, 2]]}]})", "paths[0].points[0]: expected [x, y, speed]"},
      {R"({"paths": [{"name": "p", "clsoed": true}]})", "paths[0]: unknown key \"clsoed\""},
      {R"({"timelines": [{"name": "t", "moments": [{"step": 3}]}]})", "timelines[0].moments[0]: a moment needs"},
      {R"({"timelines": [{"name": "t", "moments": [{"step": 3, "code": 0}, {"step": 3, "code": 1}]}]})",
       "timelines[0].moments[1].step: the steps must ascend"},
  });
}

}  // namespace
