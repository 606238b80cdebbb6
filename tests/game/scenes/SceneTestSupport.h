// A run of the default data with the scene background at hand: the run started, define_globals
// called (which makes `obj_bg`), its fields read and written by name, its events raised directly,
// and the draws and calls since a mark.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/Files/Code/CodeVariable.h"
#include "runtime/Files/Object/Instance.h"
#include "tests/game/harness/GameRun.h"
#include "tests/game/setup/SetupTestSupport.h"

KV_DECLARE_SCRIPT(define_globals);
void ksl_Object_obj_bg_Other_24(KVObjectBase* self, KVObjectBase* other);

namespace game_test {

constexpr int32_t kObjBg = 93;
constexpr int32_t kObjBattleController = 77;
constexpr int32_t kRoomBattle = 4;

// The seconds the layer pass reads from get_sec while a test holds its clock.
inline double g_SceneSeconds = 0;
inline RValue* HeldSceneSeconds(KVObjectBase*, KVObjectBase*, RValue* result, int32_t, RValue**) {
  RValue_FromReal(result, g_SceneSeconds);
  return result;
}

class SceneRun : public DefaultDataRunTest {
 protected:
  // The scene's animations stand at `seconds`.
  void HoldClock(double seconds) {
    g_SceneSeconds = seconds;
    run->OverrideScript("ksl_Script_get_sec", HeldSceneSeconds);
  }
  // Makes both layer caches due for a redraw on the next pass.
  void DueCaches() {
    for (int32_t k = 0; k < 2; ++k) {
      Variable_SetOnObject(Bg(), Variable_GetSlotForName("surf_layer_redraw_cooldown"), k, ksl::Value(0).Raw());
    }
  }
  void SetUp() override {
    DefaultDataRunTest::SetUp();
    if (run == nullptr) return;
    // The scene's pass is checked for the effects it calls; the effects' own tests play them.
    run->LogInsteadOf<"draw_attack_fx">();
    run->LogInsteadOf<"hfx_draw">();
    run->LogInsteadOf<"draw_shard_fx">();
    run->LogInsteadOf<"create_bottom_bar_btn">();  // the screens' buttons are asked for, not made
    CallScript(ksl_Script_define_globals, {});
    ASSERT_EQ(run->Instances(kObjBg).size(), 1u);
    SetStartStatTable();
  }
  CInstance* Bg() { return run->Instances(kObjBg).front(); }
  ksl::Value Get(const char* name) { return run->Variable(Bg(), name); }
  double Real(const char* name) { return Get(name).Real(); }
  ksl::Value At(const char* name, int32_t i) { return ArrayAt(Get(name), i); }
  void Set(const char* name, const ksl::Value& value) { Set(Bg(), name, value); }
  static void Set(CInstance* instance, const char* name, const ksl::Value& value) {
    Variable_SetOnObject(instance, Variable_GetSlotForName(name), ARRAY_NO_INDEX, value.Raw());
  }
  // Runs one of obj_bg's events (its compiled function) now, outside a frame.
  void Raise(void (*event)(KVObjectBase*, KVObjectBase*)) { event(Bg(), Bg()); }
  // Enters a room and runs the frame that starts it.
  // In the battle room the battle controller is taken out once its Create has run: its Step
  // steers the camera's focus and its Draw raises the foreground pass (its own tests check both),
  // while these tests set the focus and raise each pass themselves.
  void Enter(int32_t room) {
    run->EnterRoom(room);
    ASSERT_EQ(run->Room(), room);
    if (room == kRoomBattle) CallBuiltin("instance_destroy", {kObjBattleController});
  }
  // The fight as the map code leaves it: the zone, the opponent (element 1 of g_character_name)
  // and the map's choice flag.
  void SetFight(double zone, const char* opponent) {
    run->SetGlobal("g_current_zone", zone);
    run->SetGlobal("choice", false);
    ksl::Value names = CallBuiltin("array_create", {2, ""});
    CallBuiltin("array_set", {names, 1, opponent});
    run->SetGlobal("g_character_name", names);
    run->SetGlobal("g_attack_number", CallBuiltin("array_create", {2, 0}));  // as the map's cell sets it
  }
  // The battle screen's foreground pass, raised as its Draw raises it.
  void ForegroundPass() {
    Set("fg_is_drawing", true);
    ksl_Object_obj_bg_Other_24(Bg(), Bg());
    Set("fg_is_drawing", false);
  }
  CInstance* Make(int32_t object) {
    const ksl::Value made = CallBuiltin("instance_create_depth", {0, 0, 0, object});
    for (CInstance* i : run->Instances(object)) {
      if (i->id == made.Int()) return i;
    }
    return nullptr;
  }

  void Mark() {
    callMark_ = run->Calls().size();
    drawMark_ = run->Draws().size();
  }
  std::vector<LoggedCall> CallsOf(const std::string& name) const {
    std::vector<LoggedCall> found;
    const auto& calls = run->Calls();
    for (size_t i = callMark_; i < calls.size(); ++i) {
      if (calls[i].name == name) found.push_back(calls[i]);
    }
    return found;
  }
  std::vector<RecordedDraw> DrawsSinceMark() const {
    const auto& draws = run->Draws();
    return std::vector<RecordedDraw>(draws.begin() + std::ptrdiff_t(drawMark_), draws.end());
  }
  std::vector<RecordedDraw> DrawsOf(int32_t sprite) const {
    std::vector<RecordedDraw> out;
    for (const RecordedDraw& d : DrawsSinceMark()) {
      if (d.record.sprite == sprite) out.push_back(d);
    }
    return out;
  }

 private:
  size_t callMark_ = 0;
  size_t drawMark_ = 0;
};

}  // namespace game_test
