// The navigation step (the controller's Begin Step) in a battle after a full draft: dice in the
// tray, dice and stamina buttons in the four nest rows, both sides' wounds and status icons and
// the hero's item row, on the default data as the game test harness runs it. Four inputs: no
// press, a direction held between its repeats, a fresh press (the battle areas rebuilt), and a
// firm right-stick push (the areas rebuilt and a jump by its angle).
#include <benchmark/benchmark.h>

#include <initializer_list>
#include <utility>

#include "bench/BattleRun.h"
#include "runtime/Files/Object/Instance.h"

void ksl_Object_obj_control_Step_1(KVObjectBase* self, KVObjectBase* other);

namespace {

using game_test::CallBuiltin;
using ksl::Value;

constexpr int32_t kObjStatusEffect = 20, kObjControl = 76, kObjBattle = 77, kObjDie = 81, kObjBtn = 84;
constexpr int32_t kObjStaminaBtn = 85, kObjWoundBtn = 88, kObjGp = 89, kObjInvBtn = 90;
constexpr int32_t kActRight = 3;
constexpr int32_t kHeld = 0, kPressed = 1;

void Set(const Value& i, const char* name, const Value& value) { CallBuiltin("variable_instance_set", {i, name, value}); }

Value Thing(int32_t object, double x, double y, std::initializer_list<std::pair<const char*, Value>> fields) {
  const Value i = CallBuiltin("instance_create_depth", {x, y, 0, object});
  const Value fill = CallBuiltin("asset_get_index", {"spr_fill"});
  Set(i, "sprite_index", fill);
  Set(i, "mask_index", fill);
  Set(i, "image_xscale", 16);
  Set(i, "image_yscale", 16);
  for (const auto& [name, value] : fields) Set(i, name, value);
  return i;
}

struct Board {
  Value control, gp, start;
};

// The battle's board after the draft, the controller in gamepad mode with its cursor on a tray die.
const char* LayOut(game_test::GameRun& run, Board* board) {
  if (const char* failed = bench_battle::Enter(run)) return failed;
  for (int32_t object : {kObjDie, kObjWoundBtn, kObjStatusEffect, kObjStaminaBtn, kObjInvBtn}) {
    CallBuiltin("instance_destroy", {object});
  }
  run.SetGlobal("g_gamepad_mode_enabled", true);
  for (const char* flag : {"can_discard", "can", "relocate", "keep_one", "challenge", "g_paused", "any_dragged"}) {
    run.SetGlobal(flag, false);
  }
  run.SetGlobal("dice_drafted", 6);
  for (CInstance* battle : run.Instances(kObjBattle)) Set(battle->id, "wait", false);
  for (int32_t r = 0; r < 4; ++r) {
    const double y = 40 + 30 * r;
    Thing(kObjStaminaBtn, 160, y, {{"type", r}, {"plus", true}});
    Thing(kObjStaminaBtn, 60, y, {{"type", r}, {"plus", false}});
    for (int32_t c = 0; c < 2; ++c) {
      Thing(kObjDie, 100 + 30 * c, y, {{"nest", r}, {"alignment", 0}, {"anchored", false}, {"target", false}});
    }
    Thing(kObjDie, 300 + 30 * r, 40, {{"nest", r}, {"alignment", 1}, {"anchored", false}, {"target", false}});
  }
  Value first = -1;
  for (int32_t i = 0; i < 6; ++i) {
    const Value die = Thing(kObjDie, 100 + 24 * i, 170, {{"nest", -1}, {"alignment", 0}, {"anchored", false}, {"target", false}});
    if (i == 0) first = die;
  }
  for (int32_t side = 0; side < 2; ++side) {
    for (int32_t i = 0; i < 4; ++i) {
      Thing(kObjWoundBtn, 20 + 400 * side, 190 + 15 * i, {{"alignment", side}, {"type", i}});
      Thing(kObjStatusEffect, 20 + 400 * side + 20 * i, 150, {{"alignment", side}});
    }
  }
  for (int32_t i = 0; i < 6; ++i) {
    Thing(kObjInvBtn, 100 + 30 * i, 245, {{"player", true}, {"alignment", 2}, {"type", i}, {"equipable", false}});
  }
  board->control = CallBuiltin("instance_find", {kObjControl, 0});
  board->gp = CallBuiltin("instance_find", {kObjGp, 0});
  board->start = first;
  Set(board->control, "gp_battle_previous_dice_drafted", 6);
  Set(board->control, "gp_battle_draft_ended", true);
  Set(board->control, "gp_current_btn", first);
  if (run.Instances(kObjBtn).empty()) return "the battle made no buttons";
  return run.ScriptErrors().empty() ? nullptr : run.ScriptErrors().front().c_str();
}

void Input(const Board& b, int32_t action, int32_t state, bool on) {
  CallBuiltin("array_set", {game_test::ArrayAt(CallBuiltin("variable_instance_get", {b.gp, "inputs"}), action), state, on});
}

enum class Kind { kNoPress, kHeldBetweenRepeats, kFreshPress, kRightStick };

void BM_CursorStep(benchmark::State& state, Kind kind) {
  game_test::GameRun run;
  Board b;
  if (const char* failed = LayOut(run, &b)) {
    state.SkipWithError(failed);
    return;
  }
  KVObjectBase* control = reinterpret_cast<KVObjectBase*>(run.Instances(kObjControl).front());
  const bool direction = kind == Kind::kHeldBetweenRepeats || kind == Kind::kFreshPress;
  Input(b, kActRight, kHeld, direction);
  Input(b, kActRight, kPressed, kind == Kind::kFreshPress);
  Set(b.gp, "analog_rh", kind == Kind::kRightStick ? 1.0 : 0.0);
  Set(b.gp, "analog_rv", 0);
  Set(b.gp, "analog_angle_r", 180);
  for (auto _ : state) {
    Set(b.control, "gp_current_btn", b.start);
    Set(b.control, "gp_dir_held_time", kind == Kind::kHeldBetweenRepeats ? 10 : 0);
    ksl_Object_obj_control_Step_1(control, control);
  }
  if (!run.ScriptErrors().empty()) state.SkipWithError(run.ScriptErrors().front().c_str());
}

BENCHMARK_CAPTURE(BM_CursorStep, NoPress, Kind::kNoPress)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CursorStep, HeldBetweenRepeats, Kind::kHeldBetweenRepeats)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CursorStep, FreshPress, Kind::kFreshPress)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CursorStep, RightStickJump, Kind::kRightStick)->Unit(benchmark::kMicrosecond);

}  // namespace
