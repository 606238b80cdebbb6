// The gesture built-ins: each setter stores its threshold (times given in seconds, kept in
// microseconds) and its getter answers it in the script's units.
#include <gtest/gtest.h>

#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/IO/Gesture.h"
#include "tests/support/BuiltinTestCall.h"

namespace {

using builtin_test::CallReleasing;
using builtin_test::Number;

// The built-ins are called by name, so they must be registered before each test. Their thresholds
// live in one global struct, which is reset on both sides of a test so that no changed threshold
// reaches another one.
class GestureBuiltinsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Function_FreeAll();
    Gesture_RegisterFunctions();
    g_GestureSettings = GestureSettings{};
  }
  void TearDown() override {
    g_GestureSettings = GestureSettings{};
    Function_FreeAll();
  }
};

TEST_F(GestureBuiltinsTest, SettersStoreTheirThresholdsAndGettersAnswerThem) {
  const struct {
    const char* setter;
    const char* getter;
    double value;
  } kRows[] = {
      {"gesture_drag_time", "gesture_get_drag_time", 0.25},
      {"gesture_drag_distance", "gesture_get_drag_distance", 0.5},
      {"gesture_flick_speed", "gesture_get_flick_speed", 3},
      {"gesture_double_tap_time", "gesture_get_double_tap_time", 0.2},
      {"gesture_double_tap_distance", "gesture_get_double_tap_distance", 0.25},
      {"gesture_pinch_distance", "gesture_get_pinch_distance", 0.75},
      {"gesture_pinch_angle_towards", "gesture_get_pinch_angle_towards", 30},
      {"gesture_pinch_angle_away", "gesture_get_pinch_angle_away", 60},
      {"gesture_rotate_time", "gesture_get_rotate_time", 0.5},
      {"gesture_rotate_angle", "gesture_get_rotate_angle", 10},
      {"gesture_tap_count", "gesture_get_tap_count", 0},
  };
  // Settings are not reset between rows, so the values stored here are still in the struct for the
  // field checks after the loop. There 0.25 seconds reads as 250000 microseconds, and a tap count
  // of 0 reads as false.
  for (const auto& row : kRows) {
    CallReleasing(row.setter, {Number(row.value)});
    EXPECT_DOUBLE_EQ(CallReleasing(row.getter), row.value) << row.setter;
  }
  EXPECT_EQ(g_GestureSettings.dragTime, 250000) << "kept in microseconds";
  EXPECT_EQ(g_GestureSettings.rotateTime, 500000);
  EXPECT_FALSE(g_GestureSettings.tapCount);
  // 0.0000019 seconds is 1.9 microseconds. Rounding would store 2, so the expected 1 tells
  // truncation from rounding.
  CallReleasing("gesture_drag_time", {Number(0.0000019)});
  EXPECT_EQ(g_GestureSettings.dragTime, 1) << "truncated to whole microseconds";
}

}  // namespace
