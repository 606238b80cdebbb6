// Gesture recognition from synthetic device samples on a fake clock: one table of the
// recogniser's cases, each checking the events in order, that the instance under the gesture
// gets the instance event (13, kind) and the watcher the global one (13, 64 + kind), and the
// keys of the event maps.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "runtime/Files/IO/Gesture.h"
#include "runtime/Files/IO/GestureTypes.h"
#include "runtime/Files/IO/PointerTestWorld.h"

// Steps the gesture recogniser frame by frame over device positions set by the tests, and checks
// which events it raises. SetUp names an event function for each gesture kind, from 0 up for the
// pad and from 64 up for the watcher, so the entries here have to cover the same numbers. Frame
// moves the clock, runs one step and turns the raised events into Got records; Frames repeats that
// with a movement before each step. Recogniser state and settings last from frame to frame, so the
// order of touches, lifts and frames is part of each case.
PASS_TEST_EVENT(obj_gesture_pad, Gesture, 0)
PASS_TEST_EVENT(obj_gesture_pad, Gesture, 1)
PASS_TEST_EVENT(obj_gesture_pad, Gesture, 2)
PASS_TEST_EVENT(obj_gesture_pad, Gesture, 3)
PASS_TEST_EVENT(obj_gesture_pad, Gesture, 4)
PASS_TEST_EVENT(obj_gesture_pad, Gesture, 5)
PASS_TEST_EVENT(obj_gesture_pad, Gesture, 6)
PASS_TEST_EVENT(obj_gesture_pad, Gesture, 7)
PASS_TEST_EVENT(obj_gesture_pad, Gesture, 8)
PASS_TEST_EVENT(obj_gesture_pad, Gesture, 9)
PASS_TEST_EVENT(obj_gesture_pad, Gesture, 10)
PASS_TEST_EVENT(obj_gesture_pad, Gesture, 11)
PASS_TEST_EVENT(obj_gesture_pad, Gesture, 12)

PASS_TEST_EVENT(obj_gesture_watch, Gesture, 64)
PASS_TEST_EVENT(obj_gesture_watch, Gesture, 65)
PASS_TEST_EVENT(obj_gesture_watch, Gesture, 66)
PASS_TEST_EVENT(obj_gesture_watch, Gesture, 67)
PASS_TEST_EVENT(obj_gesture_watch, Gesture, 68)
PASS_TEST_EVENT(obj_gesture_watch, Gesture, 69)
PASS_TEST_EVENT(obj_gesture_watch, Gesture, 70)
PASS_TEST_EVENT(obj_gesture_watch, Gesture, 71)
PASS_TEST_EVENT(obj_gesture_watch, Gesture, 72)
PASS_TEST_EVENT(obj_gesture_watch, Gesture, 73)
PASS_TEST_EVENT(obj_gesture_watch, Gesture, 74)
PASS_TEST_EVENT(obj_gesture_watch, Gesture, 75)
PASS_TEST_EVENT(obj_gesture_watch, Gesture, 76)

namespace {

using object_test::MakeEvent;
using object_test::MakeObject;
using pointer_test::MapCopy;

constexpr int32_t kPad = 0;
constexpr int32_t kWatch = 1;
constexpr int32_t kPadSprite = 1;  // 200 x 200 from the room's origin
// The waits in the tests are counted in frames of this length, so 10 frames are 160,000
// microseconds.
constexpr int64_t kFrame = 16000;  // microseconds

// One event as delivered: its kind, whether the pad got the instance event before the watcher
// got the global one, and its map.
struct Got {
  int32_t kind;
  bool pad;
  MapCopy map;
};

class GestureTest : public pointer_test::PointerWorld {
 protected:
  void SetUp() override {
    PointerWorld::SetUp();
    std::vector<kvd::ObjectEvent> pad, watch;
    for (int32_t k = 0; k < GESTURE_EVENT_KINDS; ++k) {
      pad.push_back(MakeEvent(EVENT_GESTURE, k, ("ksl_Object_obj_gesture_pad_Gesture_" + std::to_string(k)).c_str()));
      const int32_t n = GESTURE_GLOBAL + k;
      watch.push_back(MakeEvent(EVENT_GESTURE, n, ("ksl_Object_obj_gesture_watch_Gesture_" + std::to_string(n)).c_str()));
    }
    Build({MakeObject("obj_gesture_pad", -1, pad), MakeObject("obj_gesture_watch", -1, watch)});
    // The pad is opaque and created at (0, 0), so touches below 200 on both axes hit it. The
    // watcher has no sprite and stands apart at (600, 400), so that it gets global events alone.
    test_sprites::OpaqueAt(kPadSprite, 200, 200, 1);
    LayoutGeneration2 = true;
    g_GestureSettings = GestureSettings{};
    Gesture_Shutdown();
    padId = Create(kPad, 0, 0, kPadSprite)->id;
    watchId = Create(kWatch, 600, 400)->id;
    now = 0;
  }
  void TearDown() override {
    Gesture_Shutdown();
    g_GestureSettings = GestureSettings{};
    PointerWorld::TearDown();
  }

  // One frame of the recogniser; the events it delivered. Every instance event must reach the
  // pad only, every global one the watcher only; an instance event is paired with its global.
  std::vector<Got> Frame() {
    now += kFrame;
    // Emptied before each step, so the records hold one frame at a time; PadEvents called after
    // Frames therefore counts in the last frame alone.
    pass_test::RaisedEvents().clear();
    pointer_test::EventMaps().clear();
    Gesture_Step(now);
    std::vector<Got> got;
    const auto& raised = pass_test::RaisedEvents();
    for (size_t i = 0; i < raised.size(); ++i) {
      EXPECT_EQ(raised[i].type, EVENT_GESTURE);
      const bool global = raised[i].number >= GESTURE_GLOBAL;
      EXPECT_EQ(raised[i].self, global ? watchId : padId) << "event " << raised[i].number;
      if (!global) continue;
      const int32_t kind = raised[i].number - GESTURE_GLOBAL;
      // An instance event is recorded right before its global twin, so looking one entry back is
      // enough. The maps are recorded in step with the events, which lets one index serve both
      // lists, and the twins must carry equal maps.
      const bool pad = i > 0 && raised[i - 1].number == kind;
      if (pad) {
        EXPECT_EQ(pointer_test::EventMaps()[i - 1], pointer_test::EventMaps()[i]) << "one map";
      }
      got.push_back({kind, pad, pointer_test::EventMaps()[i]});
    }
    return got;
  }
  // `frames` frames, `move` setting the devices before each; their events in order.
  std::vector<Got> Frames(int32_t frames, const std::function<void(int32_t)>& move = nullptr) {
    std::vector<Got> all;
    for (int32_t f = 0; f < frames; ++f) {
      if (move) move(f);
      for (Got& g : Frame()) all.push_back(std::move(g));
    }
    return all;
  }
  static std::vector<int32_t> Kinds(const std::vector<Got>& got) {
    std::vector<int32_t> kinds;
    for (const Got& g : got) kinds.push_back(g.kind);
    return kinds;
  }
  // The instance variant reached the pad for each global one seen (the pad is under the point).
  int32_t PadEvents(int32_t kind) const {
    int32_t n = 0;
    for (const auto& r : pass_test::RaisedEvents()) n += r.number == kind && r.self == padId;
    return n;
  }

  int64_t now = 0;
  int32_t padId = -1, watchId = -1;
};

TEST_F(GestureTest, ASingleTapCountsAtOnceOrAfterTheDoubleTapTime) {
  for (bool counting : {true, false}) {
    SCOPED_TRACE(counting ? "tap counting on" : "tap counting off");
    g_GestureSettings.tapCount = counting;
    Touch(0, 50, 60);
    // These 48 ms of holding have to stay short of the drag time, or the release would end a drag
    // instead of making a tap.
    EXPECT_TRUE(Frames(3).empty());
    Lift(0);
    std::vector<Got> got = Frame();
    if (!counting) {
      EXPECT_TRUE(got.empty()) << "waits for a second tap";
      got = Frames(8);
    } else {
      EXPECT_EQ(PadEvents(GESTURE_TAP), 1);
    }
    ASSERT_EQ(Kinds(got), std::vector<int32_t>{GESTURE_TAP});
    const MapCopy& m = got[0].map;
    EXPECT_EQ(m.at("tapcount"), 1);
    EXPECT_EQ(m.at("touch"), 0);
    EXPECT_EQ(m.at("rawposX"), 50);
    EXPECT_EQ(m.at("rawposY"), 60);
    EXPECT_EQ(m.at("posX"), 50) << "no view: the room is the window";
    EXPECT_EQ(m.at("rawstartposX"), 50);
    for (const char* key : {"gesture", "guiposX", "guiposY", "diffX", "diffY", "rawdiffX", "rawdiffY",
                            "guidiffX", "guidiffY", "guistartposX", "viewstartposX", "viewstartposY"}) {
      EXPECT_EQ(m.count(key), 1u) << key;
    }
    // The quiet frames also let a pending tap run out before the next round, as the recogniser is
    // not reset between the two.
    EXPECT_TRUE(Frames(10).empty());
  }
}

TEST_F(GestureTest, ADoubleTapGivesTapOneThenDoubleTapAndTapTwoOnTheSecondRelease) {
  Touch(0, 40, 40);
  Frame();
  Lift(0);
  std::vector<Got> first = Frame();
  ASSERT_EQ(Kinds(first), std::vector<int32_t>{GESTURE_TAP});
  EXPECT_EQ(first[0].map.at("tapcount"), 1);
  Touch(0, 40, 40);
  EXPECT_TRUE(Frame().empty());
  Lift(0);
  const std::vector<Got> second = Frame();
  // Both come in the release frame, the tap first. The count is on the tap alone; the double tap's
  // map has no such key.
  ASSERT_EQ(Kinds(second), (std::vector<int32_t>{GESTURE_TAP, GESTURE_DOUBLE_TAP}));
  EXPECT_EQ(second[0].map.at("tapcount"), 2);
  EXPECT_EQ(second[1].map.count("tapcount"), 0u);
  EXPECT_EQ(PadEvents(GESTURE_DOUBLE_TAP), 1);
  EXPECT_TRUE(Frames(10).empty());
}

TEST_F(GestureTest, TapCountingOffGivesTheFirstTapAtOnceWhenTheSecondPressIsFar) {
  g_GestureSettings.tapCount = false;
  Touch(0, 20, 20);
  Frame();
  Lift(0);
  EXPECT_TRUE(Frame().empty());
  Touch(0, 180, 180);
  // The second press lands 160 pixels away on both axes, too far for a double tap. That settles
  // the first tap in the very frame of the press, without waiting for the double-tap time to run
  // out.
  ASSERT_EQ(Kinds(Frame()), std::vector<int32_t>{GESTURE_TAP});
  Lift(0);
  EXPECT_TRUE(Frame().empty()) << "the second press is a gesture of its own";
  const std::vector<Got> later = Frames(8);
  ASSERT_EQ(Kinds(later), std::vector<int32_t>{GESTURE_TAP});
  EXPECT_EQ(later[0].map.at("rawposX"), 180);
}

TEST_F(GestureTest, HoldingPastTheDragTimeStartsADragWithZeroDiffs) {
  Touch(0, 70, 80);
  std::vector<Got> got;
  int32_t frames = 0;
  while (got.empty() && frames++ < 30) got = Frame();
  ASSERT_EQ(Kinds(got), std::vector<int32_t>{GESTURE_DRAG_START});
  // The loop above stops without another increment once an event has come, so frames is the number
  // of frames run. Its limit of 30 makes the test fail, not hang, if no drag starts.
  EXPECT_GT(int64_t(frames) * kFrame, g_GestureSettings.dragTime);
  for (const char* key : {"diffX", "diffY", "rawdiffX", "rawdiffY", "guidiffX", "guidiffY"}) {
    EXPECT_EQ(got[0].map.at(key), 0) << key;
  }
  EXPECT_EQ(PadEvents(GESTURE_DRAG_START), 1);
  EXPECT_TRUE(Frames(3).empty()) << "no dragging without movement";
}

TEST_F(GestureTest, AFastReleaseEndsTheDragWithIsFlickThenAFlick) {
  Touch(0, 20, 100);
  Frame();
  std::vector<Got> got = Frames(3, [](int32_t f) { Touch(0, 20 + 50 * (f + 1), 100); });
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got[0].kind, GESTURE_DRAG_START) << "moved past the drag distance";
  EXPECT_EQ(got.back().kind, GESTURE_DRAGGING);
  // The raw difference is measured from the previous frame: 170 - 120 = 50, where measuring from
  // the first touch would give 150.
  EXPECT_EQ(got.back().map.at("rawdiffX"), 50);
  Lift(0);
  got = Frame();
  ASSERT_EQ(Kinds(got), (std::vector<int32_t>{GESTURE_DRAG_END, GESTURE_FLICK}));
  EXPECT_TRUE(got[0].pad && got[1].pad);
  EXPECT_EQ(got[0].map.at("isflick"), 1);
  // A slow release is no flick.
  Touch(0, 20, 100);
  // These 192 ms of holding still start a drag by time alone, and its events are dropped here.
  // With no movement before the release, the end is not marked as a flick and no flick follows.
  Frames(12);
  Lift(0);
  got = Frame();
  ASSERT_EQ(Kinds(got), std::vector<int32_t>{GESTURE_DRAG_END});
  EXPECT_EQ(got[0].map.at("isflick"), 0);
}

TEST_F(GestureTest, APinchWhoseDistanceDoesNotChangeEmitsNothing) {
  Touch(1, 40, 100);
  Touch(2, 100, 100);
  // The distance grows from 60 to 80, 100, 120 and 140 while device 1 stays put. Device 2's
  // movement can raise one-finger events as well, hence the filter below.
  std::vector<Got> got = Frames(4, [](int32_t f) { Touch(2, 100 + 20 * (f + 1), 100); });
  std::vector<Got> pinch;
  for (Got& g : got) {
    if (g.kind >= GESTURE_PINCH_START && g.kind <= GESTURE_PINCH_END) pinch.push_back(g);
  }
  ASSERT_FALSE(pinch.empty());
  EXPECT_EQ(pinch[0].kind, GESTURE_PINCH_START);
  EXPECT_TRUE(pinch[0].pad);
  EXPECT_EQ(pinch[0].map.at("relativescale"), 1);
  EXPECT_EQ(pinch[0].map.at("touch1"), 1);
  EXPECT_EQ(pinch[0].map.at("touch2"), 2);
  for (const char* key : {"posX1", "rawposY2", "guiposX2", "midpointX", "rawmidpointY", "guimidpointX", "absolutescale"}) {
    EXPECT_EQ(pinch[0].map.count(key), 1u) << key;
  }
  for (size_t i = 1; i < pinch.size(); ++i) EXPECT_EQ(pinch[i].kind, GESTURE_PINCH_OUT);

  auto pinchKinds = [](const std::vector<Got>& events) {
    std::vector<int32_t> kinds;
    for (const Got& g : events) {
      if (g.kind >= GESTURE_PINCH_START && g.kind <= GESTURE_PINCH_END) kinds.push_back(g.kind);
    }
    return kinds;
  };
  // Still, then moved together: the distance is the same, so nothing.
  EXPECT_TRUE(pinchKinds(Frames(2)).empty());
  const int32_t x2 = g_InputFrame.deviceX[2];
  EXPECT_TRUE(pinchKinds(Frames(3, [x2](int32_t f) {
                Touch(1, 40, 100 + 10 * (f + 1));
                Touch(2, x2, 100 + 10 * (f + 1));
              })).empty());
  // Closer: pinch in, with the scale below 1; then both lifted: pinch end.
  Touch(2, x2 - 30, 130);
  // Device 2 is now at x = 150, so the distance drops from 140 to 110, a ratio of about 0.79.
  const std::vector<Got> in = Frame();
  ASSERT_EQ(pinchKinds(in), std::vector<int32_t>{GESTURE_PINCH_IN});
  for (const Got& g : in) {
    if (g.kind == GESTURE_PINCH_IN) {
      EXPECT_LT(g.map.at("relativescale"), 1);
    }
  }
  Lift(1);
  Lift(2);
  // Lifting both in one frame ends the pair once, not once per finger.
  EXPECT_EQ(pinchKinds(Frame()), std::vector<int32_t>{GESTURE_PINCH_END});
}

// Device 2 circles device 1 at (100, 100) from `from` degrees (0 straight below it), `step` a
// frame.
std::function<void(int32_t)> Circle(float from, float step) {
  return [from, step](int32_t f) {
    const float a = (from + step * float(f)) * 3.14159265f / 180.0f;
    // Sine goes to x and cosine to y because window y grows downwards: angle 0 is (100, 160).
    // Positions are rounded to whole pixels, so -24 degrees gives (76, 155) and the turn measured
    // per frame is near the step, not equal to it.
    g_InputFrame.deviceX[2] = 100 + int32_t(std::lround(60 * std::sin(a)));
    g_InputFrame.deviceY[2] = 100 + int32_t(std::lround(60 * std::cos(a)));
    g_InputFrame.buttonHeld[2][0] = 1;
  };
}

struct RotateCase {
  float from, step;
};

TEST_F(GestureTest, RotatingAcrossTheZeroAngleGivesSmallRelativeAnglesInEitherDirection) {
  for (const RotateCase& c : {RotateCase{-24, 2}, RotateCase{24, -2}}) {
    SCOPED_TRACE(c.step > 0 ? "anticlockwise" : "clockwise");
    Touch(1, 100, 100);
    // In 25 frames the first case goes from -24 to -24 + 24 * 2 = 24 degrees, through 0 in the
    // middle; the second runs the same arc back.
    const std::vector<Got> got = Frames(25, Circle(c.from, c.step));
    std::vector<Got> rotate;
    for (const Got& g : got) {
      if (g.kind >= GESTURE_ROTATE_START) rotate.push_back(g);
    }
    ASSERT_GE(rotate.size(), 3u);
    EXPECT_EQ(rotate[0].kind, GESTURE_ROTATE_START);
    EXPECT_TRUE(rotate[0].pad);
    EXPECT_EQ(rotate[0].map.at("relativeangle"), 0);
    for (const char* key : {"pivotX", "rawpivotY", "guipivotX", "touch1", "touch2", "absoluteangle"}) {
      EXPECT_EQ(rotate[0].map.count(key), 1u) << key;
    }
    double total = 0;
    for (size_t i = 1; i < rotate.size(); ++i) {
      EXPECT_EQ(rotate[i].kind, GESTURE_ROTATING);
      const double relative = rotate[i].map.at("relativeangle");
      // A wrap that was not taken out would show up here as a step of nearly 360 degrees; 5 leaves
      // room for pixel rounding on a step of 2.
      EXPECT_LT(std::fabs(relative), 5.0) << "frame " << i;
      EXPECT_GT(relative * c.step, 0) << "the turn keeps its direction across 0 / 360";
      total += relative;
      // The absolute angle is the running sum of the relative ones since the start event.
      EXPECT_NEAR(rotate[i].map.at("absoluteangle"), total, 0.01);
    }
    Lift(1);
    Lift(2);
    std::vector<int32_t> end;
    for (const Got& g : Frames(2)) {
      if (g.kind >= GESTURE_ROTATE_START) end.push_back(g.kind);
    }
    EXPECT_EQ(end, std::vector<int32_t>{GESTURE_ROTATE_END});
    Frames(2);
  }
}

TEST_F(GestureTest, AThirdFingerJoinsNoPairAndAPinchingPairMayStartARotate) {
  Touch(1, 40, 100);
  Touch(2, 100, 100);
  // Opens a pinch between 1 and 2. Its start event is dropped with this result, so the counts
  // below see new starts alone.
  Frames(4, [](int32_t f) { Touch(2, 100 + 20 * (f + 1), 100); });
  auto twoFinger = [](const std::vector<Got>& events, int32_t kind) {
    int32_t n = 0;
    for (const Got& g : events) n += g.kind == kind;
    return n;
  };
  // A third finger moves towards and around the others: no gesture takes it in.
  Touch(3, 100, 160);
  std::vector<Got> third = Frames(15, [](int32_t f) { Touch(3, 100 - 6 * f, 160 - 3 * f); });
  EXPECT_EQ(twoFinger(third, GESTURE_PINCH_START), 0);
  EXPECT_EQ(twoFinger(third, GESTURE_ROTATE_START), 0);
  for (const Got& g : third) {
    // One-finger events of device 3 are allowed; a map without touch2 is skipped.
    if (g.map.count("touch2")) {
      EXPECT_NE(g.map.at("touch2"), 3) << "kind " << g.kind;
    }
  }
  Lift(3);
  Frames(2);
  // The pinching pair turns: a rotate starts beside the pinch.
  const int32_t x1 = g_InputFrame.deviceX[1], y1 = g_InputFrame.deviceY[1];
  std::vector<Got> turn = Frames(20, [x1, y1](int32_t f) {
    // Angles are as in Circle: 90 is straight to the right of device 1, and 20 steps of 3 degrees
    // end at 30. The first step also pulls the distance in from 140 to 80, which the open pinch
    // has to take without starting anew.
    const float a = (90 - 3 * float(f + 1)) * 3.14159265f / 180.0f;
    Touch(2, x1 + int32_t(std::lround(80 * std::sin(a))), y1 + int32_t(std::lround(80 * std::cos(a))));
  });
  EXPECT_EQ(twoFinger(turn, GESTURE_ROTATE_START), 1);
  EXPECT_EQ(twoFinger(turn, GESTURE_PINCH_START), 0) << "the pinch goes on";
}

}  // namespace
