// The slider: a volume knob placed from its value, dragged to an end and released, writing the
// volume; the shop's bar shown only for an overflowing list, scrolling it by rows and pixels, by
// the wheel and by a glide; on the pause menu's sound page the bar sprite and the options knob.
#include <string>
#include <vector>

#include "tests/game/menus/ScreenTestSupport.h"

namespace screen_test {
namespace {

// Tests one slider object in its different uses by planting its fields directly and running
// frames. Volume makes a horizontal knob and ShopBar a vertical one; each test then sets a drag or
// a glide and reads back the knob's position or the global it writes. A frame has to run after the
// fields are set, because the knob takes its place and visibility from them in its own events. The
// last test lets the pause menu make the sliders and counts what they draw.
constexpr int32_t kSprOptionsBar = 790, kSprOptionsKnob = 992;

// Answers 0 whatever the arguments, so the script's real result plays no part in these tests.
RValue* BuybackLast(KVObjectBase*, KVObjectBase*, RValue* result, int32_t, RValue**) {
  return ksl::Return(result, Value(0));
}

class MenuSlider : public ScreenRun {
 protected:
  void SetUp() override {
    ScreenRun::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // The call is logged in place of running, so the scroll values read later are the slider's own
    // work.
    run->LogInsteadOf<"scroll_shop">();
    run->OverrideScript("ksl_Script_get_buyback_index", BuybackLast);
    run->EnterRoom(kRoomTown);
    run->Frames(1);
  }
  // The knob is made at x 100, off its track of 282 to 382, so its first placement must come from
  // the value: 282 + 0.5 * 100 = 332.
  Value Volume(double value) {
    const Value s = Make(kObjSlider, 100, 200);
    Set(s, "type", 110);
    Set(s, "value", value);
    Set(s, "x1", 282);
    Set(s, "len", 100);
    Set(s, "x2", 382);
    return s;
  }
  // The item count goes into element 1 of g_inv_size before the slider exists. The track runs down
  // from y 84 to 142, with both x ends equal.
  Value ShopBar(int32_t items) {
    Value sizes = CallBuiltin("array_create", {3, 0});
    CallBuiltin("array_set", {sizes, 1, items});
    run->SetGlobal("g_inv_size", sizes);
    const Value s = Make(kObjSlider, 280, 84);
    Set(s, "hor", false);
    Set(s, "type", 130);
    Set(s, "len", 58);
    Set(s, "x1", 280);
    Set(s, "x2", 280);
    Set(s, "y1", 84);
    Set(s, "y2", 84 + 58);
    return s;
  }
};

TEST_F(MenuSlider, AVolumeKnobStandsAtItsValueAndTheReleaseAtAnEndWritesExactlyIt) {
  const Value s = Volume(0.5);
  run->Frames(1);
  EXPECT_EQ(X(s), 332);
  // A known volume between the two ends lets the test see both that holding leaves it alone and
  // that the release changes it.
  run->SetGlobal("g_music_volume", 0.5);
  Set(s, "dragged", true);
  run->MouseMove(470, 200);
  // The pointer goes well past x2, so the knob has to be held at 382 and the volume at exactly 1.
  run->MousePress();
  run->Frames(2);
  EXPECT_EQ(X(s), 382) << "stopped at the end";
  EXPECT_EQ(run->Global("g_music_volume").Real(), 0.5) << "unchanged while held";
  run->MouseRelease();
  run->Frames(1);
  EXPECT_FALSE(Get(s, "dragged").Truth());
  EXPECT_EQ(run->Global("g_music_volume").Real(), 1);

  Set(s, "dragged", true);
  run->MouseMove(10, 200);
  run->MousePress();
  run->Frames(2);
  run->MouseRelease();
  run->Frames(1);
  EXPECT_EQ(run->Global("g_music_volume").Real(), 0);
}

TEST_F(MenuSlider, TheShopBarShowsOnlyForAnOverflowingListAndScrollsItByRowsAndPixels) {
  struct Case {
    int32_t items;
    bool shown;
  };
  // Three items fit without a bar and the fourth brings it out. Each bar is destroyed before the
  // next is made, so the cases do not mix.
  for (const Case c : {Case{3, false}, Case{4, true}}) {
    const Value s = ShopBar(c.items);
    run->Frames(1);
    EXPECT_EQ(Get(s, "visible").Truth(), c.shown) << c.items;
    CallBuiltin("instance_destroy", {s});
  }
  const Value s = ShopBar(10);
  run->Frames(1);
  // Dragged to the middle of its track.
  Mark();
  Set(s, "dragged", true);
  // Half of the 58 pixel track is 29. Ten items leave seven beyond the three that fit, and half of
  // that is 3.5 rows: 3 whole rows, with the 9.5 pixels as the remaining half row.
  run->MouseMove(280, 84 + 29);
  run->Frames(1);
  EXPECT_EQ(run->Global("g_shop_scroll").Real(), 3);
  EXPECT_NEAR(run->Global("g_shop_scroll_mod").Real(), 9.5, 1e-9);
  EXPECT_EQ(Logged({"scroll_shop"}), std::vector<std::string>{"scroll_shop()"});
}

TEST_F(MenuSlider, AGlideMovesTheKnobOnNineStepsToItsTarget) {
  const Value s = ShopBar(10);
  run->Frames(1);
  Set(s, "start_y", 84);
  Set(s, "target_y", 142);
  Set(s, "scroll_time", 0.1);
  std::vector<double> ys;
  for (int32_t i = 0; i < 12; ++i) {
    run->Frames(1);
    ys.push_back(Y(s));
  }
  // Starts at 1 because the first recorded y already follows the first move away from 84, which
  // the comparison of neighbours cannot count. Twelve frames leave room to see the knob rest after
  // the ninth move.
  int32_t moves = 1;
  for (size_t i = 1; i < ys.size(); ++i) moves += ys[i] != ys[i - 1];
  EXPECT_EQ(moves, 9);
  EXPECT_NEAR(ys.back(), 142, 1e-6);
}

TEST_F(MenuSlider, OnThePauseMenusSoundPageTheTrackIsTheBarSprite) {
  run->SetGlobal("g_paused", true);
  const Value menu = Make(kObjIngameMenu);
  run->Frames(10);
  run->SetGlobal("g_menu_previous", 203);
  run->SetGlobal("g_menu_next", 210);
  // The page change is started by planting its globals and counter, not by a click; the frames
  // that follow carry it through to page 210.
  Set(menu, "anim_counter", -8);
  run->Frames(18);
  // Fatal, since the sprite counts below mean nothing on another page.
  ASSERT_EQ(run->Global("g_menu_current").Real(), 210);
  int32_t bars = 0, knobs = 0;
  for (const auto& d : run->DrawsOfFrame(run->FrameCount())) {
    bars += d.record.sprite == kSprOptionsBar;
    knobs += d.record.sprite == kSprOptionsKnob;
  }
  EXPECT_EQ(bars, 6) << "two tracks of three slices";
  EXPECT_EQ(knobs, 2);
  for (CInstance* s : run->Instances(kObjSlider)) EXPECT_EQ(run->Variable(s, "sprite_index").Real(), kSprOptionsKnob);
}

}  // namespace
}  // namespace screen_test
