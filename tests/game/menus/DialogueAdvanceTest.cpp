// The dialogue advance, the dialogue box's buttons and the main menu's overlay.
#include "tests/game/menus/MenuTestSupport.h"

namespace menus_test {
namespace {

class DialogueAdvance : public MenuRun {
 protected:
  void SetUp() override {
    MenuRun::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    EnterMenu();
  }
  static Value Make(int32_t object) { return game_test::CallBuiltin("instance_create_depth", {0, 0, 5, object}); }
};

TEST_F(DialogueAdvance, TheBoxMovesOnAndThePointerBoxStartsLeavingWithItsButtonInFront) {
  Call("dialog_proceed", {});  // nothing open: nothing to do

  const Value pointer = Make(kObjDialogPointer);
  const Value carried = Call("create_btn", {0, 0, 161});
  SetField(pointer, "anim_speed", 0.05);
  SetField(pointer, "time", 0.4);
  SetField(pointer, "inc", 1);
  SetField(pointer, "button", carried);
  Call("dialog_proceed", {});
  EXPECT_DOUBLE_EQ(Field(pointer, "time").Real(), 0.95) << "a pointer box alone still leaves";
  EXPECT_EQ(Field(pointer, "inc").Real(), -1);
  EXPECT_EQ(Field(pointer, "depth").Real(), 0);
  EXPECT_EQ(Field(carried, "depth").Real(), -1);

  const Value box = Call("dialog_create", {78});
  SetField(box, "current_text", 0);  // on its first line: the advance brings the second
  SetField(box, "anim_speed", 0.1);
  SetField(box, "time", 0.7);
  SetField(box, "inc", -1);
  SetField(box, "deleting", true);  // closed behind a pointer box that has gone already
  SetField(box, "imgchar_spr_prev", 12);
  SetField(pointer, "time", 1);
  Call("dialog_proceed", {});
  EXPECT_FALSE(Field(box, "deleting").Truth()) << "it opens again and takes the next advance";
  EXPECT_DOUBLE_EQ(Field(box, "time").Real(), 0.1) << "its animation starts again";
  EXPECT_EQ(Field(box, "inc").Real(), 1);
  EXPECT_EQ(Field(box, "imgchar_spr_prev").Real(), -1);
  EXPECT_EQ(Field(box, "current_text").Real(), 1);
  EXPECT_DOUBLE_EQ(Field(pointer, "time").Real(), 0.95);
}

TEST_F(DialogueAdvance, OnlyTheDialogueBoxsButtonsAreRemoved) {
  const size_t pageButtons = PageButtons().size();
  ASSERT_EQ(pageButtons, 5u);
  for (int32_t type : {133, 179, 133}) Call("create_btn", {0, 0, type});
  const Value kept = Call("create_btn", {0, 0, 109});
  Call("destroy_dialog_button", {});
  EXPECT_EQ(PageButtons().size(), pageButtons);
  EXPECT_EQ(run->Instances(kObjBtn).size(), pageButtons + 1);
  EXPECT_EQ(Field(kept, "type").Real(), 109);
}

TEST_F(DialogueAdvance, TheOverlayDimsWithTheSpeechBubbleAndAlwaysDrawsIt) {
  ASSERT_EQ(run->Instances(kObjMenuOverlay).size(), 1u);
  EXPECT_EQ(run->Variable(run->Instances(kObjMenuOverlay)[0], "depth").Real(), -20);
  const Value control = IdOf(run->Instances(kObjControl).at(0));
  const auto dims = [&](int32_t frame) {
    std::vector<float> alphas;
    for (const game_test::RecordedDraw& d : run->DrawsOfFrame(frame)) {
      if (d.record.sprite == 25 && d.record.x == 0 && d.record.y == 0 && d.record.xScale == 30 && d.record.yScale == 270 / 16.0f) {
        alphas.push_back(d.record.alpha);
      }
    }
    return alphas;
  };
  SetField(control, "speech_bubble_time", 0.5);
  SetField(control, "speech_bubble_inc", 0);  // the bubble holds half shown
  run->Frames(1);
  EXPECT_EQ(dims(run->FrameCount()), (std::vector<float>{0.35f}));
  SetField(control, "speech_bubble_time", 0);
  run->LogInsteadOf<"draw_speech_bubble">();
  Mark();
  run->Frames(1);
  EXPECT_TRUE(dims(run->FrameCount()).empty());
  EXPECT_EQ(CallsOf("draw_speech_bubble"), 1u);
}

}  // namespace
}  // namespace menus_test
