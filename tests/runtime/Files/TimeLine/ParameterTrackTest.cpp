// Real and colour tracks: the sample rows their keys become, step and linear lookup, the
// integral of an image-speed row, colour packing, rebuilding after a change, and the keyframe
// search by position that every track uses.
#include <gtest/gtest.h>

#include <vector>

#include "SequenceTestBuild.h"

namespace {

using seq_test::AddReals;
using seq_test::RealTrack;

// The row is checked against rowCount in the loop condition, so a row that has not been built
// gives an empty list instead of a read past the array.
std::vector<std::pair<float, float>> Row(const CSequenceParameterTrack* track, int32_t row) {
  std::vector<std::pair<float, float>> samples;
  for (int32_t i = 0; row < track->rowCount && i < track->rows[row].count; ++i) {
    samples.emplace_back(track->rows[row].samples[i].frame, track->rows[row].samples[i].value);
  }
  return samples;
}

// Evaluates at x in a sequence of 30 frames. If the track has no answer, the expectation fails and
// -999 comes back, which is no expected value here.
float At(CSequenceParameterTrack* track, float x, int32_t channel = 0) {
  float v = -999;
  EXPECT_TRUE(track->Evaluate(channel, x, 30, &v));
  return v;
}

TEST(ParameterTrackTest, RealKeysBecomeSampleRowsReadStepOrLinear) {
  CSequenceRealTrack* track = RealTrack(1);
  AddReals(track, 0, 1, {0});
  AddReals(track, 10, 1, {10});
  EXPECT_FLOAT_EQ(At(track, 5), 5);
  EXPECT_EQ(Row(track, 0), (std::vector<std::pair<float, float>>{{0, 0}, {10, 10}}));
  EXPECT_FLOAT_EQ(At(track, -3), 0) << "before the first sample";
  EXPECT_FLOAT_EQ(At(track, 12), 10) << "after the last";
  // The interpolation is applied when a row is read, so the same samples now answer 0, the value
  // of the key before frame 5.
  track->interpolation = 0;
  EXPECT_FLOAT_EQ(At(track, 5), 0) << "step";

  CSequenceRealTrack* held = RealTrack(1);
  AddReals(held, 4, 6, {2});
  // Called for its side effect: the rows are built on evaluation, and Row would find none before
  // it.
  At(held, 0);
  EXPECT_EQ(Row(held, 0), (std::vector<std::pair<float, float>>{{4, 2}, {10, 2}})) << "closed at frame + length";

  CSequenceRealTrack* stretched = RealTrack(1);
  AddReals(stretched, 0, 1, {1}, true);
  AddReals(stretched, 5, 1, {3}, true);
  At(stretched, 0);
  // The first key runs from 0 to 5 and the second from 5 to 30 + 1 = 31. Two samples at frame 5
  // make the value jump from 1 to 3 there instead of sloping.
  EXPECT_EQ(Row(stretched, 0), (std::vector<std::pair<float, float>>{{0, 1}, {5, 1}, {5, 3}, {31, 3}}))
      << "stretched keys run to the next one and the last to length + 1";

  float none = 42;
  EXPECT_FALSE(RealTrack(1)->Evaluate(0, 3, 30, &none));
  EXPECT_EQ(none, 42) << "no keys: the caller keeps its value";
}

TEST(ParameterTrackTest, ARowIsRebuiltAfterItsKeysChange) {
  CSequenceRealTrack* track = RealTrack(1);
  AddReals(track, 0, 1, {0});
  AddReals(track, 10, 1, {10});
  EXPECT_FLOAT_EQ(At(track, 5), 5);
  auto* key = track->keyframeStore->KeyframeAt(1)->channels->Find(0)->value;
  // The value is changed directly, so the key and its keyframe must be marked by hand; the marks
  // are what show the built row to be stale. Halfway between 0 and 20 then reads 10.
  key->value = 20;
  key->MarkChanged();
  track->keyframeStore->KeyframeAt(1)->MarkChanged();
  EXPECT_FLOAT_EQ(At(track, 5), 10);
}

TEST(ParameterTrackTest, TheIntegralOfARowGivesTheFramesPlayed) {
  CSequenceRealTrack* track = RealTrack(1);
  AddReals(track, 0, 1, {1});
  AddReals(track, 10, 1, {3});
  At(track, 0);  // builds the row
  struct Case {
    int32_t interpolation;
    float from, to, want;
  };
  // The value climbs from 1 at frame 0 to 3 at frame 10 and is held outside that span. From 0 to
  // 10 the mean is 2, giving 20. From 5 to 15 it is 2.5 * 5 + 3 * 5 = 27.5. In steps it stays 1,
  // giving 10, and from -2 to 0 the held 1 gives 2.
  for (const Case& c : {Case{1, 0, 10, 20}, Case{1, 5, 15, 27.5f}, Case{0, 0, 10, 10}, Case{1, 3, 3, 0},
                        Case{1, -2, 0, 2}}) {
    track->interpolation = c.interpolation;
    // Starts at -1 so that the empty range from 3 to 3 has to write its 0.
    float area = -1;
    ASSERT_TRUE(track->IntegrateChannel(0, c.from, c.to, &area));
    EXPECT_FLOAT_EQ(area, c.want) << c.from << " to " << c.to << " interpolation " << c.interpolation;
  }
}

TEST(ParameterTrackTest, ColourChannelsUnpackAndPackWithOutOfRangeAsFull) {
  auto* track = static_cast<CSequenceColorTrack*>(Track_Create(TRACK_COLOUR));
  auto* key = new CColorTrackKey();
  key->colour = 0x80FF0000u;  // alpha 128, blue 255, green and red 0
  seq_test::AddKey(track->keyframeStore, 0, 1, key);
  float v = -1;
  // Channel 0 is alpha and channel 3 is blue, while channel 1 is the low byte of the packed
  // colour, as the mask further down shows.
  ASSERT_TRUE(track->SampleChannel(0, 0, 30, &v));
  EXPECT_FLOAT_EQ(v, 128 / 255.0f);
  ASSERT_TRUE(track->SampleChannel(3, 0, 30, &v));
  EXPECT_FLOAT_EQ(v, 1);
  ASSERT_TRUE(track->SampleChannel(1, 0, 30, &v));
  EXPECT_FLOAT_EQ(v, 0);
  uint32_t packed = 0;
  ASSERT_TRUE(track->EvaluateColour(0, 30, &packed));
  EXPECT_EQ(packed, 0x80FF0000u);

  // A row value of 1.2 or of -0.1 both pack as 255.
  track->EnsureRows(3);
  for (float out : {1.2f, -0.1f}) {
    for (int32_t c = 0; c < 4; ++c) {
      // Each row is emptied and given one sample at frame 0, which places values in it that a
      // colour key's bytes could not produce.
      track->rows[c].count = 0;
      track->AddRowSample(c, 0, c == 1 ? out : 0);
    }
    // Marks the rows as checked against the current change counter. Otherwise the evaluation could
    // rebuild them from the key and lose the values set by hand.
    track->checkedStamp = g_SequenceChangeCounter;
    ASSERT_TRUE(track->EvaluateColour(0, 30, &packed));
    EXPECT_EQ(packed & 0xFF, 0xFFu) << out;
  }
}

TEST(ParameterTrackTest, FindKeyframeAtFollowsSpansStretchAndTheEndRule) {
  struct Case {
    bool secondStretched;
    float x;
    int32_t want;
  };
  // The keyframes cover 0 to 10 and 20 to 30. An end is normally outside, so 10 finds nothing, but
  // 30 is also the sequence length and still finds keyframe 1. Stretching extends a keyframe
  // forward, so 99 finds it and 15 does not.
  const Case cases[] = {{true, 5, 0},  {true, 15, -1}, {true, 25, 1},   {true, 30, 1},  {true, 99, 1},
                        {false, 30, 1}, {false, 31, -1}, {false, 29.5f, 1}, {false, 10, -1}};
  for (const Case& c : cases) {
    auto* track = static_cast<CSequenceGraphicTrack*>(Track_Create(TRACK_GRAPHIC));
    seq_test::AddKey(track->keyframeStore, 0, 10, new CGraphicTrackKey());
    seq_test::AddKey(track->keyframeStore, 20, 10, new CGraphicTrackKey(), c.secondStretched);
    EXPECT_EQ(Keyframe_FindAt(track->keyframeStore, c.x, 30), c.want)
        << "x " << c.x << (c.secondStretched ? " stretched" : "");
  }
  auto* pair = static_cast<CSequenceGraphicTrack*>(Track_Create(TRACK_GRAPHIC));
  // A stretched keyframe ignores its own length, here 0, and lasts until the next one starts at
  // 12.
  seq_test::AddKey(pair->keyframeStore, 5, 0, new CGraphicTrackKey(), true);
  seq_test::AddKey(pair->keyframeStore, 12, 3, new CGraphicTrackKey());
  EXPECT_EQ(Keyframe_FindAt(pair->keyframeStore, 5, 30), 0);
  EXPECT_EQ(Keyframe_FindAt(pair->keyframeStore, 11.9f, 30), 0);
  EXPECT_EQ(Keyframe_FindAt(pair->keyframeStore, 12, 30), 1);
  // 12 - 5 - 1 = 6, which would end at frame 11, yet the search above still finds this keyframe at
  // 11.9. The reported length is therefore not the limit the search uses.
  EXPECT_EQ(Keyframe_GetLength(pair->keyframeStore, 0, 30), 6) << "a stretched keyframe: to the next, minus 1";
  // A track without a store can be searched too: a null store answers -1.
  EXPECT_EQ(Keyframe_FindAt(nullptr, 0, 30), -1);
}

}  // namespace
