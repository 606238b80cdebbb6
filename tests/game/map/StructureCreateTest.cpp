// A map structure's own events: its Create widens the map camera's scroll bounds to its place,
// and the fishing spot's alarm 0 makes one sparkle a time, drawn in a fixed order.
#include <gtest/gtest.h>

#include "runtime/Files/Code/CodeVariable.h"
#include "tests/game/map/StructureTestSupport.h"

KV_FUNCTION(event_perform);

namespace floor_test {
namespace {

// with (args[0]) event_perform(ev_alarm, args[1]).
KV_LAMBDA(StructureAlarm) {
  const ksl::Value n = args[1];
  ksl.With(args[0], [&] { ksl.Call(f_event_perform, 2, n); });
  return ksl::Value();
}

constexpr int32_t kFx = 96;

class StructureCreate : public StructureRun {
 protected:
  struct Bounds {
    double top, bottom, left, right;
    bool operator==(const Bounds&) const = default;
  };
  double AlarmOf(const Value& instance, int32_t n) const {
    for (CInstance* i : run->Instances(kStructure)) {
      if (i->id == instance.Int()) return ksl::Member(AsObject(i), Variable_GetSlotForName("alarm"), n).Get().Real();
    }
    return -100;
  }
  Bounds Read() const {
    return {run->Global("g_max_scroll_top").Real(), run->Global("g_max_scroll_bottom").Real(),
            run->Global("g_max_scroll_left").Real(), run->Global("g_max_scroll_right").Real()};
  }
};

TEST_F(StructureCreate, EachStructureWidensTheScrollBoundsToItsPlace) {
  // As the generator starts a floor: nothing to scroll to yet.
  run->SetGlobal("g_max_scroll_top", 10000000000.0);
  run->SetGlobal("g_max_scroll_left", 10000000000.0);
  run->SetGlobal("g_max_scroll_bottom", -1);
  run->SetGlobal("g_max_scroll_right", -1);
  struct Case {
    const char* what;
    int32_t x, y;
    Bounds after;
  };
  for (const Case& c : {Case{"the first sets all four", 480, 360, {360, 360, 480, 480}},
                        Case{"one to the left", 240, 360, {360, 360, 240, 480}},
                        Case{"one above", 300, 120, {120, 360, 240, 480}},
                        Case{"one to the right", 720, 200, {120, 360, 240, 720}},
                        Case{"one below", 400, 600, {120, 600, 240, 720}},
                        Case{"one inside moves none", 500, 300, {120, 600, 240, 720}}}) {
    Make(kStructure, c.x, c.y);
    EXPECT_EQ(Read(), c.after) << c.what;
  }
}

TEST_F(StructureCreate, AFishingSpotsAlarmMakesOneSparkleAndSetsItselfAgain) {
  const Value spot = Make(kStructure, 240, 120);
  struct Case {
    double delay, dx, dy;
    int32_t sprite;
    double speed;
  };
  for (const Case& c : {Case{25, 4, 7, 331, 5}, Case{10, 2, 10, 564, 3}, Case{40, 10, 2, 331, 6}}) {
    SCOPED_TRACE(testing::Message() << "delay " << c.delay);
    DestroyAll(kFx);
    // The draws in their order: the delay, the x and y offsets, the picture, its speed.
    run->Random().Irandom(c.delay).Irandom(c.dx).Irandom(c.dy).Choose(c.sprite).Irandom(c.speed);
    game_test::CallScript(StructureAlarm, {spot, 0});
    EXPECT_EQ(run->Random().Pending(), 0u);
    EXPECT_EQ(AlarmOf(spot, 0), c.delay) << "set again";
    const std::vector<Value> sparkles = All(kFx);
    ASSERT_EQ(sparkles.size(), 1u) << "one sparkle";
    EXPECT_EQ(X(sparkles[0]), 240 + c.dx);
    EXPECT_EQ(Y(sparkles[0]), 120 + c.dy);
    EXPECT_EQ(Get(sparkles[0], "sprite_index").Real(), c.sprite);
    EXPECT_EQ(Get(sparkles[0], "anim_speed").Real(), c.speed);
    EXPECT_EQ(Get(sparkles[0], "depth").Real(), 30);
  }
}

}  // namespace
}  // namespace floor_test
