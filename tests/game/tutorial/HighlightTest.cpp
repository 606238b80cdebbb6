// The tutorial highlight on the default data: its rectangle, its border's clock, the capture
// surface it leaves behind, and the pointer box that stands in front of its veil.
#include "tests/game/dialogue/DialogueTestSupport.h"

namespace {

using namespace dialogue_test;

// Creates highlights through the game's own instance_create, steps them by whole frames and reads
// their fields back. A new highlight has width 0, so a test that needs a real one sets width and
// height right after creating it, before any frame runs. The last test opens a dialogue first and
// checks the drawing order of both together.
class Highlight : public DialogueRun {
 protected:
  static Value Create(double x, double y) { return Call("instance_create", {x, y, kObjTutorialHighlight}); }
};

TEST_F(Highlight, ItsCornerIsTwoPixelsUpAndLeftOfTheNamedPoint) {
  const Value h = Create(202, 2);
  EXPECT_EQ(Field(h, "x").Real(), 200);
  EXPECT_EQ(Field(h, "y").Real(), 0);
  EXPECT_EQ(Field(h, "depth").Real(), -101);
  EXPECT_EQ(Field(h, "surf").Real(), -1);
  EXPECT_EQ(Field(h, "width").Real(), 0);
}

TEST_F(Highlight, TheBorderRunsAtOnceThenRestsSixtyStepsAndNeverPassesThirtyTwo) {
  const Value h = Create(50, 50);
  SetField(h, "width", 20);
  SetField(h, "height", 20);
  std::vector<double> frames;
  // Two whole cycles are sampled: 32 steps counting up to 32, then 61 at 0, the return and the
  // sixty of rest, make 93.
  for (int32_t i = 0; i < 2 * 93; ++i) {
    run->Frames(1);
    frames.push_back(Field(h, "frame").Real());
  }
  EXPECT_EQ(frames[0], 1) << "the first run starts at once";
  EXPECT_EQ(frames[31], 32);
  EXPECT_EQ(frames[32], 0);
  EXPECT_EQ(frames[92], 0) << "the pause";
  EXPECT_EQ(frames[93], 1) << "a cycle of 93 steps";
  EXPECT_EQ(*std::max_element(frames.begin(), frames.end()), 32);
}

TEST_F(Highlight, ItsCaptureSurfaceGoesWithIt) {
  const Value h = Create(50, 50);
  SetField(h, "width", 20);
  SetField(h, "height", 20);
  const Value surf = game_test::CallBuiltin("surface_create", {20, 20});
  SetField(h, "surf", surf);
  // The surface's handle is kept outside the instance, so it can still be asked about once the
  // instance is gone.
  game_test::CallBuiltin("instance_destroy", {h});
  EXPECT_FALSE(game_test::CallBuiltin("surface_exists", {surf}).Truth());
}

TEST_F(Highlight, WithAHighlightUpThePointerBoxAndItsButtonStandBeforeTheVeil) {
  const Value box = Open(1);
  run->Frames(1);
  AdvanceTo(box, 8);
  const Value h = Create(100, 100);
  SetField(h, "width", 20);
  SetField(h, "height", 20);
  ASSERT_EQ(Count(kObjDialogPointer), 1);
  const Value pointer = game_test::CallBuiltin("instance_find", {kObjDialogPointer, 0});
  run->Frames(2);
  // A lower depth is drawn in front: the veil is at -101, the box at -105 and its button at -106.
  EXPECT_EQ(Field(pointer, "depth").Real(), -105);
  EXPECT_EQ(Field(Field(pointer, "button"), "depth").Real(), -106);
}

}  // namespace
