// The controller's speech bubble, stepped frame by frame: opening and closing, its auto close,
// an empty text that keeps what shows, its buttons and item slot, and where it stands.
#include <gtest/gtest.h>

#include "tests/game/ui/ButtonTestSupport.h"

namespace game_test {
namespace {

constexpr int32_t kObjInvBtn = 90;

class SpeechBubble : public ButtonRun {
 protected:
  void SetUp() override {
    ButtonRun::SetUp();
    if (run == nullptr) return;
    run->Frames(1);
  }
  ksl::Value Show(std::initializer_list<ksl::Value> arguments) {
    return CallScript(ScriptNamed("show_tooltip"), arguments);
  }
  void Clear(std::initializer_list<ksl::Value> arguments = {}) { CallScript(ScriptNamed("tooltip_clear"), arguments); }
  double Time() { return Real(Control(), "speech_bubble_time"); }
  // Frames until the bubble's time passes the limit (up) or falls to it (down); -1 after 40.
  int StepsUntil(bool up) {
    for (int steps = 1; steps <= 40; ++steps) {
      run->Frames(1);
      if (up ? Time() >= 1 : Time() <= 0) return steps;
    }
    return -1;
  }
};

TEST_F(SpeechBubble, OpensInTwelveStepsAndClosesInTwelve) {
  Show({"Hello"});
  EXPECT_DOUBLE_EQ(Time(), 0.08);
  EXPECT_EQ(Real(Control(), "speech_bubble_inc"), 1);
  EXPECT_EQ(run->Alarm(Control(), 1), 100);
  EXPECT_EQ(StepsUntil(true), 12);
  Clear();
  EXPECT_EQ(Real(Control(), "speech_bubble_inc"), -1);
  EXPECT_EQ(StepsUntil(false), 12);
  EXPECT_GT(run->Alarm(Control(), 1), 0) << "the auto close keeps running";
}

TEST_F(SpeechBubble, ADelayPostponesTheOpeningAndTheAutoClose) {
  Show({"Later", true, false, false, 5});
  EXPECT_EQ(run->Alarm(Control(), 1), 105);
  run->Frames(5);
  EXPECT_DOUBLE_EQ(Time(), 0.08) << "waiting";
  run->Frames(1);
  EXPECT_GT(Time(), 0.08);
  Show({"Stays", false});
  EXPECT_EQ(run->Alarm(Control(), 1), -1) << "no auto close";
}

TEST_F(SpeechBubble, TheAutoCloseClosesItAfterAHundredSteps) {
  Show({"Bye"});
  run->Frames(100);
  EXPECT_EQ(Real(Control(), "speech_bubble_inc"), -1);
}

TEST_F(SpeechBubble, AnEmptyTextKeepsWhatShows) {
  Show({"Hello there", true, false, false, 0, 14, 6});
  run->Frames(3);
  const double time = Time();
  const double width = Real(Control(), "speech_bubble_width");
  Show({"", false});
  EXPECT_EQ(Time(), time);
  EXPECT_EQ(Real(Control(), "speech_bubble_width"), width);
  EXPECT_STREQ(Get(Control(), "speech_bubble_text").Text(), "Hello there");
  EXPECT_EQ(Real(Control(), "speech_bubble_owner"), 14);
  EXPECT_EQ(Real(Control(), "speech_bubble_type"), 6);
  EXPECT_EQ(run->Alarm(Control(), 1), -1) << "the alarm is still set anew";
}

TEST_F(SpeechBubble, ItsButtonsGoWithItAndTheClearEmptiesTheFields) {
  Show({"Take it?", true, 114});
  const ksl::Value first = Get(Control(), "speech_bubble_button");
  ASSERT_TRUE(first.Truth());
  EXPECT_EQ(run->Instances(kObjBtn).size(), 1u);
  EXPECT_EQ(Real(run->Instances(kObjBtn).front(), "type"), 114);
  // The same bubble again without a button: the old one goes, its field is left as it was.
  Show({"", true});
  EXPECT_TRUE(run->Instances(kObjBtn).empty());
  EXPECT_EQ(Real(Control(), "speech_bubble_button"), first.Real());
  Show({"Again", true, 114});
  CallScript(ScriptNamed("create_tooltip_btn"), {115, 2});
  EXPECT_EQ(run->Instances(kObjBtn).size(), 2u);
  Clear();
  EXPECT_TRUE(run->Instances(kObjBtn).empty());
  EXPECT_EQ(Real(Control(), "speech_bubble_button"), -1);
  EXPECT_EQ(Real(Control(), "speech_bubble_second_button"), -1);
}

TEST_F(SpeechBubble, ANewOfferReplacesTheSlotOnShow) {
  Show({"An item", true, false, 3});
  ASSERT_EQ(run->Instances(kObjInvBtn).size(), 1u);
  EXPECT_EQ(Real(Control(), "speech_bubble_item_type"), 3);
  Show({"Another", true, false, 7});
  EXPECT_EQ(run->Instances(kObjInvBtn).size(), 1u) << "no slot is left without its bubble";
  Show({"Same offer"});
  EXPECT_EQ(run->Instances(kObjInvBtn).size(), 1u) << "no item kind keeps the slot";
  Clear();
  EXPECT_TRUE(run->Instances(kObjInvBtn).empty());
  EXPECT_EQ(Real(Control(), "speech_bubble_item"), -1);
}

// A map bubble (the map lesson's first tip) is not drawn over the map's overview, whichever layer
// draws it (the controller's, the overlay over the bottom bar's attack rows): it waits under the
// overview and shows again once the overview is gone.
TEST_F(SpeechBubble, OnTheMapItWaitsUnderTheOverview) {
  constexpr int32_t kObjMapOverview = 75, kRoomMap = 3;
  run->EnterRoom(kRoomMap);
  run->LogInsteadOf<"draw_tooltip">();
  Show({"Click a room next to you to move.", false});
  Set(Control(), "speech_bubble_time", 1);
  const auto drawn = [&] {
    Mark();
    CallScript(ScriptNamed("draw_speech_bubble"), {});
    return CallsOf("draw_tooltip").size();
  };
  EXPECT_EQ(drawn(), 1u) << "the bubble on the map";
  const ksl::Value overview = CallBuiltin("instance_create_depth", {0, 0, 0, kObjMapOverview});
  EXPECT_EQ(drawn(), 0u) << "the bubble under the open overview";
  CallBuiltin("instance_destroy", {overview});
  EXPECT_EQ(drawn(), 1u) << "the bubble after the overview";
}

TEST_F(SpeechBubble, TheWidthFollowsTheText) {
  struct Case {
    const char* text;
    double type;
    double owner;
    double at_least, at_most;
    const char* what;
  };
  const Case cases[] = {
      {"Hi", 3, 33, 21, 40, "a short text"},
      {"A long text that cannot fit on a single line of the bubble", 3, 33, 114, 114, "wraps at 114"},
      {"A long text that cannot fit on a single line of the bubble", 6, 33, 114, 114, "an offer too"},
  };
  for (const Case& c : cases) {
    Show({c.text, true, false, false, 0, c.owner, c.type});
    const double width = Real(Control(), "speech_bubble_width");
    EXPECT_GE(width, c.at_least) << c.what;
    EXPECT_LE(width, c.at_most) << c.what;
  }
  Show({"Hi", true, false, false, 0, 33, 3});
  const double plain = Real(Control(), "speech_bubble_width");
  Show({"Hi", true, false, false, 0, 33, 6});
  EXPECT_EQ(Real(Control(), "speech_bubble_width"), plain + 20) << "an offer leaves room for its slot";
}

}  // namespace
}  // namespace game_test
