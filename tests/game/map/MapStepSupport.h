// The map controller's step on the default data: a campaign floor's map room entered with its
// controller, the pointer at the view's centre, one frame at a time. The sounds, the camera and
// bottom-bar calls and the zone music are logged; a test may give the hero's room a hero figure
// (an instance of its own that find_current_room answers) and set the controller's, the game
// controller's and the run's state directly.
#pragma once
#include <initializer_list>
#include <string>
#include <vector>

#include "tests/game/map/FloorTestSupport.h"

namespace floor_test {

constexpr int32_t kObjNest = 82;  // a plain object with no events: the hero figure's stand-in
constexpr int32_t kObjInvBtn = 90;
constexpr int32_t kKeyTab = 9, kKeyShift = 16, kKeySpace = 32;
constexpr int32_t kKeyA = 'A', kKeyD = 'D', kKeyE = 'E', kKeyS = 'S', kKeyW = 'W';

// What find_current_room answers while a test has given the hero a figure.
inline int32_t g_HeroFigure = -1;
inline RValue* HeroFigure(KVObjectBase*, KVObjectBase*, RValue* result, int32_t, RValue**) {
  return ksl::Return(result, Value(g_HeroFigure));
}

class MapStepRun : public FloorRun {
 protected:
  void SetUp() override {
    FloorRun::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    run->LogInsteadOf<"sound_play">();
    // What the step asks of the music and the texture loader, not their work.
    run->LogInsteadOf<"bgm_zone_play">();
    run->LogInsteadOf<"texture_load">();
    run->LogInsteadOf<"set_camera">();  // the camera's and the bar's requests, as asked
    run->LogInsteadOf<"toggle_bottom_bar">();
    g_HeroFigure = -1;
    run->OverrideScript("ksl_Script_find_current_room", HeroFigure);
    Enter({});
    ASSERT_NE(Controller(), nullptr);
    run->Frames(1);  // the map's view drawn, through which the pointer is placed
    run->MouseMove(240, 135);
    run->Frames(1);
  }

  // A fresh run, for a table whose cases each start from the map room as it was entered.
  void Restart() {
    TearDown();
    run.reset();
    SetUp();
  }
  // A logged call of set_camera.
  static std::string SetCamera(double x, double y) {
    return "set_camera(" + game_test::ValueText(x) + "," + game_test::ValueText(y) + ")";
  }

  Value Get(const char* field) const { return run->Variable(Controller(), field); }
  void Set(const char* field, const Value& value) const {
    CallBuiltin("variable_instance_set", {Controller()->id, field, value});
  }
  void SetControl(const char* field, const Value& value) const {
    CallBuiltin("variable_instance_set", {run->Instances(kObjControl).at(0)->id, field, value});
  }
  Value GetControl(const char* field) const { return run->Variable(run->Instances(kObjControl).at(0), field); }

  // An instance of the object at a point; its id.
  int32_t Make(int32_t object, double x = 0, double y = 0) {
    return Call("instance_create", {x, y, object}).Int();
  }
  // The hero figure at a room point, as find_current_room answers it.
  void GiveHeroFigure(double x, double y) { g_HeroFigure = Make(kObjNest, x, y); }

  void MoveView(double x, double y) const {
    CallBuiltin("camera_set_view_pos", {run->Variable(Controller(), "camera"), x, y});
  }

  // One frame with these keys pressed at its start (let go after it); the calls it logged.
  std::vector<std::string> Frame(std::initializer_list<int32_t> keys = {},
                                 std::initializer_list<const char*> names = {"set_camera", "sound_play",
                                                                             "toggle_bottom_bar"}) {
    for (int32_t key : keys) run->KeyPress(key);
    Mark();
    run->Frames(1);
    std::vector<std::string> calls = Logged(names);
    for (int32_t key : keys) run->KeyRelease(key);
    return calls;
  }
};

}  // namespace floor_test
