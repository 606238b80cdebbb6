// A skeleton instance over a small sprite skeleton (no textures): frame stepping, mirroring,
// animations set without a mix, blend-mode states, custom attachments, bone state, bounds tests,
// slot colours and copies.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>
#include <string>

#include "runtime/Files/Animation/SkeletonAnimation_Class.h"
#include "runtime/Files/Animation/SkeletonKit.h"
#include "runtime/Files/Graphics_API/DrawState.h"
#include "runtime/Files/Graphics_API/WinMetro/RenderStateManager.h"
#include "runtime/Files/Support/DSEntryPoints.h"
#include "runtime/Files/Support/DSTables.h"

namespace {

// The fixture reads a sprite from an atlas and a JSON text held in strings and starts one instance
// on it. Tests pose that instance through UpdatePose or through the collision calls, which take
// the same frame, position, scales and angle, and then read the skeleton, track or bounds left
// behind. Most expected numbers follow from two facts in the text: the arm sits 10 from the root,
// and the box runs from 40 to 62 on both axes.
const char* const kAtlas = "page.png\nsize: 16,8\nred\n  xy: 0, 0\n  size: 8, 8\n";

// Two bones, a region slot (additive), a thin box along the diagonal of (0, 0)-(100, 100), and
// two one-second animations with an event in "walk".
const char* const kJson = R"({"bones": [{"name": "root"}, {"name": "arm", "parent": "root", "x": 10}],
  "slots": [{"name": "body", "bone": "root", "attachment": "red", "blend": "additive"},
            {"name": "hit", "bone": "root", "attachment": "box"}],
  "skins": {"default": {"body": {"red": {"width": 8, "height": 8}},
    "hit": {"box": {"type": "boundingbox", "vertexCount": 3, "vertices": [40, -40, 62, -60, 60, -62]}}}},
  "events": {"step": {}},
  "animations": {"walk": {"bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}]}},
                          "events": [{"time": 0.5, "name": "step"}, {"time": 0.75, "name": "step"}]},
                 "run": {"bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 0}]}}}}})";

struct Fixture : ::testing::Test {
  CSkeletonSprite sprite;
  // Declared after the sprite and so destroyed before it, as it works on the sprite's data.
  CSkeletonInstance s;
  void SetUp() override {
    sprite.atlas = spAtlas_create(kAtlas, int(std::strlen(kAtlas)), "", nullptr);
    sprite.json = spSkeletonJson_create(sprite.atlas);
    sprite.data = spSkeletonJson_readSkeletonData(sprite.json, kJson, int(std::strlen(kJson)));
    // Stops the test on a bad text and prints the reader's message, before Init can use the
    // sprite.
    ASSERT_TRUE(sprite.IsValid()) << sprite.json->error;
    s.Init(&sprite);
  }
  const spTrackEntry* Track(int i) { return spAnimationState_getCurrent(s.state, i); }
};

using SkeletonInstanceTest = Fixture;

TEST_F(SkeletonInstanceTest, FramesStepByTheFrameRateAndTheLastFrameWrapsForward) {
  EXPECT_STREQ(s.GetTrackAnimationName(0), "walk");
  ASSERT_FLOAT_EQ(s.GetTrackFrames(nullptr, 0), 30);  // no room: 30 frames per second
  // Frames 0 and 29 are played first so that the instance has a last frame to wrap from. Going
  // from 29 to 0 must then add 1/30 s to the track instead of taking 29/30 s away.
  s.UpdatePose(0, 0, 0, 1, 1, 0, nullptr, nullptr);
  s.UpdatePose(29, 0, 0, 1, 1, 0, nullptr, nullptr);
  const float before = Track(0)->trackTime;
  s.UpdatePose(0, 0, 0, 1, 1, 0, nullptr, nullptr);
  EXPECT_NEAR(Track(0)->trackTime - before, 1.0f / 30, 1e-5) << "one frame forward, not 29 back";
  std::vector<float> frames(4);
  int32_t count = 0;
  EXPECT_TRUE(s.GetEventFrames("walk", "step", frames.data(), &count, 4));
  ASSERT_EQ(count, 2);
  // The events at 0.5 s and 0.75 s become 0.5 * 30 = 15 and 0.75 * 30 = 22.5; a fraction of a
  // frame is kept, not rounded.
  EXPECT_FLOAT_EQ(frames[0], 15);
  EXPECT_FLOAT_EQ(frames[1], 22.5f);
}

TEST_F(SkeletonInstanceTest, ANegativeXScaleMirrorsAndNegatesTheAngle) {
  s.UpdatePose(0, 100, 50, -1, 1, 30, nullptr, nullptr);
  EXPECT_FLOAT_EQ(s.angle, -30);
  const spBone& arm = s.skeleton->bones[1];
  // The arm is 10 long, so at 30 degrees it reaches 8.66 to the left and 5 down, which puts it
  // near (91.34, 55).
  EXPECT_NEAR(arm.worldX, 100 - 10 * std::cos(30 * 3.14159265f / 180), 1e-3);
  // As a sprite: mirrored first (the arm points left), then turned 30 degrees counter-clockwise on
  // the y-down screen, which takes a left-pointing arm down.
  EXPECT_NEAR(arm.worldY, 50 + 10 * std::sin(30 * 3.14159265f / 180), 1e-3);
  EXPECT_FLOAT_EQ(s.skeleton->scaleX, -1) << "the scales are put back";
}

TEST_F(SkeletonInstanceTest, AnAnimationWithoutAMixRestartsAndForcesTheNextUpdate) {
  // Moves off frame 0, so that the reset checked below can be seen.
  s.UpdatePose(10, 0, 0, 1, 1, 0, nullptr, nullptr);
  // The result tells whether a mix is used, not whether the change took place: "run" is set here
  // all the same. An unknown name gives false too, so the caller cannot tell the two apart by it.
  EXPECT_FALSE(s.SetAnimation("run", true, nullptr));
  EXPECT_EQ(s.frame, 0);
  EXPECT_EQ(s.dirty, 1);
  // A mix has a direction. "run" is playing by now, so the pair has to be run to walk for the next
  // change to find it.
  s.SetMix("run", "walk", 0.25f);
  EXPECT_TRUE(s.SetAnimation("walk", true, nullptr)) << "a mixed change";
  EXPECT_FALSE(s.SetAnimation("nope", true, nullptr));
}

TEST_F(SkeletonInstanceTest, AnEmptyTrackZeroAdvancesOneSecondWhenDirty) {
  s.ClearTrack(0);
  s.SetAnimationOnTrack("run", 1, true, nullptr);
  // Without an animation on track 0 there is no frame count from which to turn a frame number into
  // a time.
  EXPECT_EQ(s.GetTrackFrames(nullptr, 0), 0);
  s.dirty = 1;
  s.UpdatePose(3, 0, 0, 1, 1, 0, nullptr, nullptr);
  // Track 1 moves by a whole second; the frame number 3 passed above does not scale the step.
  EXPECT_FLOAT_EQ(Track(1)->trackTime, 1);
}

TEST_F(SkeletonInstanceTest, BlendModesPutTheFourStatesBack) {
  // A global switch, turned on so that the additive slot goes through the blend-mode path and
  // turned off at the end so that later tests do not inherit it.
  g_DrawSwitches.skeletonBlendModes = true;
  const int32_t states[4] = {6, 7, 34, 35};
  // Four different values, 10 to 13, so that a state put back with another one's value is noticed.
  for (int i = 0; i < 4; ++i) g_RenderStateManager.SetRenderState(states[i], 10 + i);
  s.UpdatePose(0, 0, 0, 1, 1, 0, nullptr, nullptr);
  Skeleton_DrawSlots(&sprite, s.skeleton, 0xFFFFFF, 1);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(g_RenderStateManager.GetRenderState(states[i]), 10 + i) << states[i];
  g_DrawSwitches.skeletonBlendModes = false;
}

TEST_F(SkeletonInstanceTest, ReplacingACustomAttachmentKeepsTheSlotsShowingIt) {
  ASSERT_TRUE(s.AddAttachment("patch", "patch", -1, 4, 4, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0xFFFFFF, 1, false));
  EXPECT_FALSE(s.FindAttachment("body", "nothing", false));
  EXPECT_TRUE(s.FindAttachment("body", "red", false)) << "skins are searched";
  // With true as the last argument the skins are left out, and "red" exists only in a skin.
  EXPECT_FALSE(s.FindAttachment("body", "red", true));
  s.SetAttachment("body", "patch", false);
  EXPECT_STREQ(s.GetSlotAttachmentName("body"), "patch") << "found after the skins";
  // The same name is added again at 6 x 6, this time with true at the end. The list must still
  // hold one entry, and the slot must point at the new attachment, since a pointer to the replaced
  // one would be stale.
  ASSERT_TRUE(s.AddAttachment("patch", "patch", -1, 6, 6, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0xFFFFFF, 1, true));
  ASSERT_EQ(s.customAttachments.size(), 1u);
  EXPECT_EQ(s.skeleton->slots[0].attachment, s.customAttachments[0]);
  EXPECT_EQ(s.skeleton->slots[0].attachment->width, 6);

  // Set before the copy is made, because the copy's mix table is checked below.
  s.SetMix("walk", "run", 0.5f);
  CSkeletonInstance copy;
  copy.CopyFrom(s);
  EXPECT_STREQ(copy.GetSlotAttachmentName("body"), "patch");
  ASSERT_EQ(copy.customAttachments.size(), 1u);
  // A shared pointer would tie the copy to an attachment that the original removes a few lines
  // further down.
  EXPECT_NE(copy.customAttachments[0], s.customAttachments[0]) << "its own copy";
  EXPECT_FLOAT_EQ(spAnimationStateData_getMix(copy.stateData, spSkeletonData_findAnimation(sprite.data, "walk"),
                                              spSkeletonData_findAnimation(sprite.data, "run")),
                  0.5f);
  EXPECT_TRUE(s.RemoveAttachment("patch"));
  // Removal also clears the slot that showed it, whose name then reads as empty text.
  EXPECT_STREQ(s.GetSlotAttachmentName("body"), "");
}

TEST_F(SkeletonInstanceTest, BoneStateNearTheWorldPositionSetsTheLocalPosition) {
  // Places the arm at world x 10, the value that the maps below are measured against.
  s.UpdatePose(0, 0, 0, 1, 1, 0, nullptr, nullptr);
  const int32_t state = DS_MapCreateIndex(0);
  ASSERT_TRUE(s.GetBoneState("arm", state));
  DS_MapDestroyIndex(state);
  int32_t map = DS_MapCreateIndex(0);
  // Only 0.005 away from the present 10, which counts as not moved, so the local x and y in the
  // map are used.
  DS_MapAddReal(map, "worldX", 10.005);
  DS_MapAddReal(map, "x", 3);
  DS_MapAddReal(map, "y", 4);
  ASSERT_TRUE(s.SetBoneState("arm", map));
  EXPECT_FLOAT_EQ(s.skeleton->bones[1].x, 3);
  EXPECT_FLOAT_EQ(s.skeleton->bones[1].y, 4);
  DS_MapDestroyIndex(map);
  map = DS_MapCreateIndex(0);
  DS_MapAddReal(map, "worldX", 20);  // far from it: the world position is converted
  DS_MapAddReal(map, "worldY", 0);
  ASSERT_TRUE(s.SetBoneState("arm", map));
  // The root is at the origin, unturned and unscaled, so world x 20 is also local x 20.
  EXPECT_NEAR(s.skeleton->bones[1].x, 20, 1e-4);
  EXPECT_FALSE(s.SetBoneState("nobone", map));
  DS_MapDestroyIndex(map);
}

TEST_F(SkeletonInstanceTest, BoundsTestsAndSlotColours) {
  // The thin box lies on the diagonal of (0, 0)-(100, 100), away from the rectangle's edges.
  EXPECT_TRUE(s.CollidesWithRectangle(0, 0, 0, 1, 1, 0, 0, 0, 100, 100));
  // This rectangle begins at y 100, while the box ends at 62.
  EXPECT_FALSE(s.CollidesWithRectangle(0, 0, 0, 1, 1, 0, 0, 100, 100, 200));
  // The box is a sliver from its tip at (40, 40) to the short side between (62, 60) and (60, 62).
  // It holds (54, 54), but (10, 10) lies on the same diagonal before the tip.
  EXPECT_TRUE(s.CollidesWithPoint(0, 0, 0, 1, 1, 0, 54, 54));
  EXPECT_FALSE(s.CollidesWithPoint(0, 0, 0, 1, 1, 0, 10, 10));
  // The line runs along the other diagonal and crosses the sliver at (50, 50).
  EXPECT_TRUE(s.CollidesWithLine(0, 0, 0, 1, 1, 0, 0, 100, 100, 0));
  EXPECT_TRUE(s.CollidesWithEllipse(0, 0, 0, 1, 1, 0, 50, 50, 60, 60));
  EXPECT_FALSE(s.CollidesWithEllipse(0, 0, 0, 1, 1, 0, 0, 0, 20, 20));
  float minX, minY, maxX, maxY;
  ASSERT_TRUE(s.GetBoundsMinMax(&minX, &minY, &maxX, &maxY));
  EXPECT_FLOAT_EQ(minX, 40);
  EXPECT_FLOAT_EQ(maxY, 62);
  const char* name = nullptr;
  int32_t points = 0;
  const float* xy = nullptr;
  ASSERT_TRUE(s.GetBoundsPolygon(0, &name, &points, &xy));
  EXPECT_STREQ(name, "box");
  EXPECT_EQ(points, 3);
  // Only the bounding box counts as a polygon; the region slot does not, so index 1 is past the
  // end.
  EXPECT_FALSE(s.GetBoundsPolygon(1, &name, &points, &xy));
  EXPECT_EQ(s.GetSlotColour("body"), 4294967295.0);
  // An unknown slot answers like an untouched one: opaque white, 0xFFFFFFFF, and below an alpha of
  // 1.
  EXPECT_EQ(s.GetSlotColour("nothing"), 4294967295.0);
  s.SetSlotColour("body", 0x0000FF);
  s.SetSlotAlpha("body", 0.5f);
  // The top byte stays FF although the alpha is now 0.5: the alpha is reported only by
  // GetSlotAlpha.
  EXPECT_EQ(s.GetSlotColour("body"), double(0xFF0000FFu));
  EXPECT_FLOAT_EQ(s.GetSlotAlpha("body"), 0.5f);
  EXPECT_FLOAT_EQ(s.GetSlotAlpha("nothing"), 1);
}

struct Placement {
  float x, y, xscale, yscale, angle;
};

// The ellipse test maps points back by the angle and scales only to skip those outside the box of
// the unturned pose: it finds exactly the ellipses that hold a point the point test accepts.
TEST_F(SkeletonInstanceTest, TheEllipseTestAgreesWithThePointTestTurnedScaledAndMirrored) {
  // Unchanged, a quarter turn with uneven scales, mirrored in x with a turn, and mirrored in y
  // with a half turn.
  const Placement placements[] = {{0, 0, 1, 1, 0}, {20, 10, 2, 0.5f, 90}, {-10, 5, -1, 1, -30}, {5, 5, 1, -2, 180}};
  for (const Placement& p : placements) {
    // Called for its pose as much as for its answer: it leaves the bounds of this placement for
    // the next call to read, and the far point must miss.
    ASSERT_FALSE(s.CollidesWithPoint(0, p.x, p.y, p.xscale, p.yscale, p.angle, -1000, -1000));
    float minX, minY, maxX, maxY;
    ASSERT_TRUE(s.GetBoundsMinMax(&minX, &minY, &maxX, &maxY));
    int hits = 0, misses = 0;
    // The centres start 2 outside the bounds and step by 3, so the grid covers places that meet
    // the box as well as places that do not.
    for (float cy = std::floor(minY) - 2; cy <= maxY + 2; cy += 3) {
      for (float cx = std::floor(minX) - 2; cx <= maxX + 2; cx += 3) {
        bool expected = false;
        for (float py = cy - 2; py <= cy + 2 && !expected; ++py) {
          for (float px = cx - 2; px <= cx + 2 && !expected; ++px) {
            const float dx = (px - cx) / 2, dy = (py - cy) / 2;
            // The centre is a whole number and both radii are 2, so 13 of the 25 points tried lie
            // in the ellipse: (2, 0) from the centre gives exactly 1 and counts, (2, 1) gives 1.25
            // and does not. The point test runs only for those inside.
            expected = dx * dx + dy * dy <= 1 && s.CollidesWithPoint(0, p.x, p.y, p.xscale, p.yscale, p.angle, px, py);
          }
        }
        const bool met = s.CollidesWithEllipse(0, p.x, p.y, p.xscale, p.yscale, p.angle, cx - 2, cy - 2, cx + 2, cy + 2);
        EXPECT_EQ(met, expected) << "ellipse at (" << cx << ", " << cy << ") angle " << p.angle << " scales "
                                 << p.xscale << ", " << p.yscale;
        ++(met ? hits : misses);
      }
    }
    // Agreement proves little if a placement gives only hits or only misses, so both must occur.
    EXPECT_GT(hits, 0) << "angle " << p.angle;
    EXPECT_GT(misses, 0) << "angle " << p.angle;
  }
}

}  // namespace
