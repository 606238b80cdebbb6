// The Mouse events of the instances under the pointer, through the mouse-event pass: the press
// reaches only the instance under the pointer's room position through a scrolled and scaled
// view, and Mouse Enter / Mouse Leave follow each instance's 2-bit pointer-over state.
#include <gtest/gtest.h>

#include "runtime/Files/IO/InputEvents.h"
#include "runtime/Files/IO/InputSeams.h"
#include "runtime/Files/IO/PointerEvents.h"
#include "runtime/Files/IO/PointerTestWorld.h"

PASS_TEST_EVENT(obj_pointer_button, Mouse, 4)
PASS_TEST_EVENT(obj_pointer_button, Mouse, 3)
PASS_TEST_EVENT(obj_pointer_hover, Mouse, 10)
PASS_TEST_EVENT(obj_pointer_hover, Mouse, 11)

namespace {

using object_test::MakeEvent;
using object_test::MakeObject;
using pass_test::kBlockSprite;

constexpr int32_t kButton = 0;
constexpr int32_t kHover = 1;

class PointerEventsTest : public pointer_test::PointerWorld {
 protected:
  void SetUp() override {
    PointerWorld::SetUp();
    Build({MakeObject("obj_pointer_button", -1,
                      {MakeEvent(EVENT_MOUSE, 4, "ksl_Object_obj_pointer_button_Mouse_4"),
                       MakeEvent(EVENT_MOUSE, 3, "ksl_Object_obj_pointer_button_Mouse_3")}),
           MakeObject("obj_pointer_hover", -1,
                      {MakeEvent(EVENT_MOUSE, MOUSE_ENTER, "ksl_Object_obj_pointer_hover_Mouse_10"),
                       MakeEvent(EVENT_MOUSE, MOUSE_LEAVE, "ksl_Object_obj_pointer_hover_Mouse_11")})});
    g_InputEventDispatch.performUnderPointer = Mouse_PerformEventUnderPointer;
    g_InputEventDispatch.performEnterLeave = Mouse_PerformEnterLeave;
  }
  void TearDown() override {
    g_InputEventDispatch = InputEventDispatch{};
    PointerWorld::TearDown();
  }

  // One mouse pass with the pointer at a window position, button 1 pressed or not.
  static void Pass(int32_t x, int32_t y, bool pressed) {
    Touch(0, x, y, pressed);
    g_InputFrame.buttonPressed[0][0] = pressed ? 1 : 0;
    Event_MousePass();
  }
};

TEST_F(PointerEventsTest, LeftPressedReachesOnlyTheInstanceUnderTheRoomPositionThroughTheView) {
  // The view shows room (200, 100) .. (520, 340) in the 640 x 480 window: half size, scrolled.
  ShowView(200, 100, 320, 240);
  CInstance* hit = Create(kButton, 300, 200, kBlockSprite);   // window (200, 200) .. (232, 232)
  CInstance* miss = Create(kButton, 100, 100, kBlockSprite);  // the window point (100, 100) itself
  Pass(208, 208, true);                                       // room (304, 204)
  EXPECT_EQ(g_MouseRoomX, 304);
  EXPECT_EQ(g_MouseRoomY, 204);
  EXPECT_EQ(Count(EVENT_MOUSE, 4, hit), 1);
  EXPECT_EQ(Count(EVENT_MOUSE, 4, miss), 0) << "the window position alone is not the room's";

  // Without a press, No Button reaches the instance under the pointer only.
  pass_test::RaisedEvents().clear();
  Pass(100, 100, false);  // room (250, 150): over neither
  EXPECT_EQ(CountType(EVENT_MOUSE, 3), 0);
  Pass(216, 216, false);
  EXPECT_EQ(Count(EVENT_MOUSE, 3, hit), 1);
  EXPECT_EQ(Count(EVENT_MOUSE, 3, miss), 0);
}

TEST_F(PointerEventsTest, EnterAndLeaveFireOncePerChangeByTheTwoBitState) {
  CInstance* fresh = Create(kHover, 100, 100, kBlockSprite);
  CInstance* untested = Create(kHover, 300, 300, kBlockSprite);
  untested->stateWord = 0;  // a word never tested (as a restored state may hold)
  struct Step {
    int32_t x, y;
    int32_t freshEnter, freshLeave, untestedEnter, untestedLeave;
  };
  const Step steps[] = {
      {0, 0, 0, 0, 0, 1},      // first test outside: a fresh instance starts "not over"; a 0 word leaves
      {0, 0, 0, 0, 0, 0},      // still outside: nothing
      {104, 104, 1, 0, 0, 0},  // over the fresh one: enter
      {110, 110, 0, 0, 0, 0},  // still over: nothing
      {304, 304, 0, 1, 1, 0},  // from one to the other
      {0, 0, 0, 0, 0, 1},
  };
  for (size_t i = 0; i < sizeof steps / sizeof steps[0]; ++i) {
    const Step& s = steps[i];
    pass_test::RaisedEvents().clear();
    Pass(s.x, s.y, false);
    EXPECT_EQ(Count(EVENT_MOUSE, MOUSE_ENTER, fresh), s.freshEnter) << "step " << i;
    EXPECT_EQ(Count(EVENT_MOUSE, MOUSE_LEAVE, fresh), s.freshLeave) << "step " << i;
    EXPECT_EQ(Count(EVENT_MOUSE, MOUSE_ENTER, untested), s.untestedEnter) << "step " << i;
    EXPECT_EQ(Count(EVENT_MOUSE, MOUSE_LEAVE, untested), s.untestedLeave) << "step " << i;
  }
}

}  // namespace
