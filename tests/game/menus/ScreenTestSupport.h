// A run of the default data with a game's globals, for the scripts the play screens share: the map
// room entered with its controller (its bottom bar made, the floor's scroll limits 300 and 200),
// or the town or another room. Scripts are called as the game calls them (set_camera on the map
// controller); sounds and the shop's layout are read from the call log.
#pragma once
#include <initializer_list>
#include <string>
#include <vector>

#include "tests/game/map/FloorTestSupport.h"

namespace screen_test {

using floor_test::AsObject;
using game_test::CallBuiltin;
using ksl::Value;

constexpr int32_t kRoomTown = 2, kRoomMap = 3;
constexpr int32_t kObjJournal = 22, kObjControl = 76, kObjMap = 78, kObjDie = 81, kObjBtn = 84;
constexpr int32_t kObjSlider = 87, kObjInvBtn = 90, kObjIngameMenu = 91;

inline Value Get(const Value& instance, const char* field) {
  return CallBuiltin("variable_instance_get", {instance, field});
}
inline void Set(const Value& instance, const char* field, const Value& value) {
  CallBuiltin("variable_instance_set", {instance, field, value});
}
inline bool Exists(const Value& instance) { return CallBuiltin("instance_exists", {instance}).Truth(); }

class ScreenRun : public floor_test::FloorRun {
 protected:
  void SetUp() override {
    FloorRun::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    run->LogInsteadOf<"sound_play">();
  }

  // The map room with its controller, its structures spread so that the view goes from (0, 0)
  // to (300, 200); the pointer at the view's centre.
  void EnterMap() {
    Enter({});
    ASSERT_NE(Controller(), nullptr);
    run->SetGlobal("g_max_scroll_left", 0);
    run->SetGlobal("g_max_scroll_top", 0);
    run->SetGlobal("g_max_scroll_right", 300 + 240);
    run->SetGlobal("g_max_scroll_bottom", 200 + 135);
    run->Frames(1);
    run->MouseMove(240, 135);
    run->Frames(1);
  }

  Value Map() const { return Value(Controller()->id); }
  Value Camera() const { return Get(Map(), "camera"); }
  double ViewX() const { return CallBuiltin("camera_get_view_x", {Camera()}).Real(); }
  double ViewY() const { return CallBuiltin("camera_get_view_y", {Camera()}).Real(); }
  void SetCamera(double x, double y) const { Call("set_camera", {x, y}, AsObject(Controller())); }

  // A new instance of the object; its id.
  static Value Make(int32_t object, double x = 0, double y = 0) { return Call("instance_create", {x, y, object}); }
  // A screen element at a view-relative place.
  static Value Element(int32_t object, double xstart, double ystart) {
    const Value made = Make(object, xstart, ystart);
    Set(made, "xstart", xstart);
    Set(made, "ystart", ystart);
    return made;
  }
  // The first button of a type, or -1.
  Value Button(double type) const {
    for (CInstance* b : run->Instances(kObjBtn)) {
      if (run->Variable(b, "type").Real() == type) return Value(b->id);
    }
    return Value(-1);
  }
  static double X(const Value& i) { return Get(i, "x").Real(); }
  static double Y(const Value& i) { return Get(i, "y").Real(); }
};

}  // namespace screen_test
