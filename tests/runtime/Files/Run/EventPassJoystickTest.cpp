// The legacy joystick events from a fake joystick query: directions past the thresholds and the
// buttons held raise their mouse events, once a listed object asked for joystick events.
#include <gtest/gtest.h>

#include "runtime/Files/Run/EventPassTestWorld.h"
#include "runtime/Files/Shell/WindowHooks.h"

namespace {

constexpr int32_t kPlayer = 0;

JoystickPosition g_Stick;
bool g_StickPresent = true;
int32_t g_Queries = 0;

// The call is counted before the checks, so a count of 0 proves that the pass never asked, not
// merely that it got no stick. On failure `out` is left untouched.
bool ReadStick(int32_t joystick, JoystickPosition* out) {
  ++g_Queries;
  if (joystick != 0 || !g_StickPresent) return false;
  *out = g_Stick;
  return true;
}

}  // namespace

// BuildPlayer finds these bodies by name, such as `ksl_Object_obj_pass_player_Mouse_16`, so the
// numbers here and in its loop must stay the same.
PASS_TEST_EVENT(obj_pass_player, Mouse, 16)
PASS_TEST_EVENT(obj_pass_player, Mouse, 19)
PASS_TEST_EVENT(obj_pass_player, Mouse, 21)
PASS_TEST_EVENT(obj_pass_player, Mouse, 22)
PASS_TEST_EVENT(obj_pass_player, Mouse, 28)
PASS_TEST_EVENT(obj_pass_player, Mouse, 36)

namespace {

using object_test::MakeEvent;
using object_test::MakeObject;
using pass_test::RaisedEvents;

class EventPassJoystickTest : public pass_test::EventPassWorld {
 protected:
  void SetUp() override {
    EventPassWorld::SetUp();
    Joystick_Reset();
    g_JoystickQuery.readPosition = ReadStick;
    // Both axes rest at 32768, between the thresholds of 20000 and 44000, so a test sees events
    // just for what it changes.
    g_Stick = {32768, 32768, 0};
    g_StickPresent = true;
    g_Queries = 0;
  }
  void TearDown() override {
    // The query and the setting are globals that outlive the fixture, so they go back to their
    // defaults for the tests that follow.
    g_JoystickQuery = JoystickQuery{};
    g_WindowSettings.noDirectInput = false;
    Joystick_Reset();
    EventPassWorld::TearDown();
  }
  void BuildPlayer() {
    std::vector<kvd::ObjectEvent> events;
    for (int32_t n : {16, 19, 21, 22, 28, 36}) {
      const std::string entry = "ksl_Object_obj_pass_player_Mouse_" + std::to_string(n);
      events.push_back(MakeEvent(EVENT_MOUSE, n, entry.c_str()));
    }
    Build({MakeObject("obj_pass_player", -1, events)});
  }
  static std::vector<int32_t> Raised() {
    std::vector<int32_t> numbers;
    for (const pass_test::Raised& r : RaisedEvents()) numbers.push_back(r.number);
    return numbers;
  }
};

TEST_F(EventPassJoystickTest, TwoHeldButtonsRaiseExactlyTheirTwoEvents) {
  BuildPlayer();
  Create(kPlayer);
  // Bit n of the mask raises mouse event 21 + n: bit 0 gives 21 and bit 7 gives 28.
  g_Stick.buttons = 0x1 | 0x80;  // buttons 1 and 8
  HandleJoystick();
  EXPECT_EQ(Raised(), (std::vector<int32_t>{21, 28}));
}

TEST_F(EventPassJoystickTest, AxesPastTheThresholdsRaiseTheirDirections) {
  BuildPlayer();
  Create(kPlayer);
  // Each axis is one step past its threshold: 19999 raises 16 and 44001 raises 19. Mask 0x2 is bit
  // 1, hence 22.
  g_Stick = {19999, 44001, 0x2};  // left, down, button 2
  HandleJoystick();
  EXPECT_EQ(Raised(), (std::vector<int32_t>{16, 19, 22}));
  RaisedEvents().clear();
  g_Stick = {20000, 44000, 0};  // on the thresholds: nothing
  HandleJoystick();
  EXPECT_TRUE(RaisedEvents().empty());
}

TEST_F(EventPassJoystickTest, AJoystickThatAppearsLaterIsFoundOnDetect) {
  BuildPlayer();
  Create(kPlayer);
  g_StickPresent = false;
  HandleJoystick();  // detects: none
  g_StickPresent = true;
  g_Stick.buttons = 0x1;
  // The earlier miss is remembered: this pass raises nothing although the stick now answers and
  // holds a button.
  HandleJoystick();
  EXPECT_TRUE(RaisedEvents().empty());
  Joystick_Detect();  // a device change
  HandleJoystick();
  EXPECT_EQ(Raised(), (std::vector<int32_t>{21}));
}

TEST_F(EventPassJoystickTest, NothingIsAskedWhenNoObjectWantsJoystickEvents) {
  // The object has no events at all, so neither the pass nor an explicit detect may reach the
  // query.
  Build({MakeObject("obj_pass_player")});
  Create(kPlayer);
  HandleJoystick();
  Joystick_Detect();
  HandleJoystick();
  EXPECT_EQ(g_Queries, 0);
}

TEST_F(EventPassJoystickTest, TheNoDirectInputOptionSwitchesThePassOff) {
  BuildPlayer();
  Create(kPlayer);
  g_WindowSettings.noDirectInput = true;
  g_Stick.buttons = 0x1;
  HandleJoystick();
  EXPECT_EQ(g_Queries, 0);
  EXPECT_TRUE(RaisedEvents().empty());
}

}  // namespace
