// The manifest's curves: packed into ACRV and read back by the runtime's loader into the curve
// table, field for field; bad entries named.
#include <gtest/gtest.h>

#include <string>

#include "runtime/Files/TimeLine/AnimCurve.h"
#include "runtime/Files/TimeLine/SequenceManager.h"
#include "tests/runtime/Files/Runner/DataFileFixture.h"
#include "tests/tools/kvdpack/KvdManifestTestSupport.h"

namespace {

// Takes curves from manifest text, packs them within a small game and loads them with the runtime,
// then compares the runtime's curve table with the manifest. The table is static state of
// CSequenceManager, so the fixture frees it when a test ends, or the next one would find these
// curves still there. A separate test without the fixture covers manifests that must be refused
// before anything is packed.
struct KvdCurves : datafile_test::DataFileFixture {
  ~KvdCurves() override { CSequenceManager::FreeAll(); }
};

TEST_F(KvdCurves, ManifestCurvesLoadIntoTheCurveTableInTheirSlots) {
  kvd::DataFile fromManifest;
  std::string error;
  ASSERT_TRUE(kvd_test::LoadManifestText(R"({"curves": [
      {"name": "ease", "channels": [
        {"name": "x", "type": 0, "iterations": 16, "points": [[0, 0, 0, 0, 0, 0], [1, 10, -0.5, 1, 0.25, -2]]},
        {"name": "y", "type": 2, "iterations": 3, "points": []}]},
      {"unused": true},
      {"name": "wave", "channels": [{"type": 1, "iterations": 4, "points": [[0, 0, 0, 0, 0, 0], [0.5, 1, 0, 0, 0, 0], [1, 0, 0, 0, 0, 0]]}]},
      {"name": "bare"}]})",
                                         &fromManifest, &error))
      << error;
  kvd::DataFile d = datafile_test::SmallGame();
  // Just the curves are taken over from the parsed manifest; the rest of the packed file is the
  // small game's.
  d.curves = fromManifest.curves;
  Use(d);
  ASSERT_TRUE(LoadBoth()) << Errors();

  // The unused slot counts as well, which keeps "wave" at index 2 and "bare" at 3.
  EXPECT_EQ(CSequenceManager::AnimCurveCount(), 4);
  EXPECT_EQ(AnimCurve_Find("ease"), 0);
  EXPECT_EQ(AnimCurve_GetName(1), nullptr) << "an unused slot is a curve without a name";
  EXPECT_EQ(AnimCurve_Find("wave"), 2);
  EXPECT_EQ(AnimCurve_Find("bare"), 3);

  CAnimCurve* ease = CSequenceManager::GetAnimCurve(0);
  ASSERT_EQ(ease->channelCount, 2);
  CAnimCurveChannel* x = ease->channels[0];
  EXPECT_STREQ(x->name, "x");
  EXPECT_EQ(x->type, 0);
  EXPECT_EQ(x->iterations, 16);
  ASSERT_EQ(x->pointCount, 2);
  const CCurvePoint* p = x->points[1];
  // The six numbers of a manifest point are compared in their written order: position, value, then
  // the incoming and outgoing pairs.
  EXPECT_EQ((std::vector<float>{p->posx, p->value, p->inDx, p->inDy, p->outDx, p->outDy}),
            (std::vector<float>{1, 10, -0.5f, 1, 0.25f, -2}));
  // Type 0 runs straight between the points (0, 0) and (1, 10), so a quarter of the way gives 10 *
  // 0.25 = 2.5.
  EXPECT_FLOAT_EQ(x->Evaluate(0.25f), 2.5f);
  EXPECT_STREQ(ease->channels[1]->name, "y");
  EXPECT_EQ(ease->channels[1]->type, 2);
  EXPECT_EQ(ease->channels[1]->iterations, 3);
  EXPECT_EQ(ease->channels[1]->pointCount, 0);

  CAnimCurve* wave = CSequenceManager::GetAnimCurve(2);
  ASSERT_EQ(wave->channelCount, 1);
  EXPECT_EQ(wave->channels[0]->name, nullptr);
  // The sample count is read only after this call has built the samples for the channel.
  wave->channels[0]->RebuildSamples();
  EXPECT_EQ(wave->channels[0]->sampleCount, 9) << "catmull-rom: 2 segments of 4, then the last point";
  EXPECT_EQ(CSequenceManager::GetAnimCurve(3)->channelCount, 0);

  for (int32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(CSequenceManager::GetAnimCurve(i)->index, i);
    // DestroyAnimCurve must return false for curves that came from the data file, the unused slot
    // included.
    EXPECT_FALSE(CSequenceManager::DestroyAnimCurve(CSequenceManager::GetAnimCurve(i))) << "curve " << i;
  }
}

TEST(KvdCurveManifest, BadCurveEntriesNameWhereTheyAre) {
  // The expected text may be any part of the message, so some cases give the place and others just
  // the complaint. The short point has two of its six numbers.
  kvd_test::ExpectManifestErrors({
      {R"({"curves": {}})", "curves: expected an array"},
      {R"({"curves": [{"nmae": "x"}]})", "curves[0]: unknown key \"nmae\""},
      {R"({"curves": [{"channels": [{"type": 3}]}]})", "curves[0].channels[0].type: expected 0, 1 or 2"},
      {R"({"curves": [{"channels": [{"points": [[0, 1]]}]}]})", "expected [x, value, inDx, inDy, outDx, outDy]"},
      {R"({"curves": [{"channels": {}}]})", "curves[0].channels: expected an array"},
  });
}

}  // namespace
