// The hand-laid map of MapPlay with what the map's interactions need: the bubble, the dialogues
// and the achievements logged, the controller's alarms read and raised as the engine raises them
// when they run out.
#pragma once
#include "runtime/Files/Code/CodeVariable.h"
#include "tests/game/harness/CallSequence.h"
#include "tests/game/map/MapPlaySupport.h"

KV_FUNCTION(event_perform);

// with (instance) event_perform(ev_alarm, n).
KV_LAMBDA(MapAlarmRaise) {
  const ksl::Value n = args[1];
  ksl.With(args[0], [&] { ksl.Call(f_event_perform, 2, n); });
  return ksl::Value();
}

namespace floor_test {

using Lines = std::vector<std::string>;

class MapInteraction : public MapPlay {
 protected:
  void SetUp() override {
    MapPlay::SetUp();
    if (!run) return;
    run->LogInsteadOf<"show_tooltip">();
    run->LogInsteadOf<"create_tooltip_btn">();
    run->LogInsteadOf<"dialog_create">();
    run->LogInsteadOf<"award_achievement">();
    run->LogInsteadOf<"change_quest_progression">();
    run->LogInsteadOf<"increase_steam_stat">();
    run->SetGlobal("g_challenge_mode", false);
    run->SetGlobal("g_character_class", 0);
    run->SetGlobal("g_map_trading", false);
    run->SetGlobal("g_gamepad_mode_enabled", false);
  }
  void Chapter(int32_t chapter) const { run->SetGlobal("g_quest_progression", ChapterProgression(chapter)); }
  double Alarm(int32_t n) const {
    return ksl::Member(AsObject(Controller()), Variable_GetSlotForName("alarm"), n).Get().Real();
  }
  void SetAlarm(int32_t n, const Value& steps) const {
    ksl::Member(AsObject(Controller()), Variable_GetSlotForName("alarm"), n) = steps;
  }
  void Raise(int32_t alarm) {
    const Value controller = Controller()->id;
    game_test::CallScript(MapAlarmRaise, {controller, alarm});
  }
  static std::string Text(int32_t id) { return game_test::ValueText(Call("gtxt", {id})); }
  Lines Bubbles() const { return Logged({"show_tooltip", "create_tooltip_btn", "dialog_create"}); }
  double TradeSlot(int32_t field = 0) const { return game_test::ArrayAt(game_test::ArrayAt(run->Global("g_e_inv"), 0), field).Real(); }
  double TradeItems() const { return game_test::ArrayAt(run->Global("g_inv_size"), 1).Real(); }
};

}  // namespace floor_test
