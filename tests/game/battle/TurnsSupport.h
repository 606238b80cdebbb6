// The turns of a battle on a dice run: the draft queue read back as text, the rules' fakes of
// a turn's neighbours, and a test pump that takes the draft queue's entries as the battle
// controller will (the pause counted down each frame, one tag and its payload at a time,
// "END" closing the draft and the new dice rolled).
#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "game/battle/DraftQueue.h"
#include "tests/game/battle/DiceTestSupport.h"

namespace battle_test {

class TurnsRun : public DiceRun {
 protected:
  void SetUp() override {
    DiceRun::SetUp();
    if (!run) return;
    // The enemy's end-of-turn roll for advanced behaviour draws from the generator the tests
    // script; the enemies' own tests run it.
    run->LogInsteadOf<"scr_calculate_advance_behaviour_chance">();
    run->SetGlobal("g_stat_multiplier", Table(5, 2, 1));
    run->SetGlobal("g_attack_number", Array({3, 3}));
    run->SetGlobal("weapon_hover", -1);
    run->SetGlobal("finale_progression", 0);
    run->SetGlobal("characters_availability_turns", Array({0, 0, 0, 0}));
    run->SetGlobal("efficient_passive", false);
    run->SetGlobal("keep_one", false);
    run->SetGlobal("enemy_dice_drafted", 0);
    SetField(battleId, "turn_extend_def", 2);
    SetField(battleId, "fright_triggered", false);
    SetField(battleId, "fleet_mon_passive", false);
    SetField(battleId, "end_of_turn_dice_spawn", false);
    SetField(battleId, "gem_of_growth_triggered", false);
    SetField(battleId, "hamir_die_spawned", false);
    SetField(battleId, "snack_effect_is_active", false);
  }

  // One value of the queue as the tests write it: texts as they are, truths as "true"/"false",
  // numbers and instance ids whole.
  static std::string Text(const Value& v) {
    if (v.Kind() == KIND_BOOL) return v.Truth() ? "true" : "false";
    if (v.IsUndefined()) return "undefined";
    if (v.Kind() == KIND_STRING) return v.Text();
    return std::to_string(int64_t(v.Real()));  // numbers and instance ids
  }
  Value Queue() const { return Global("g_new_draft_queue"); }
  // Every value of the queue, taken out.
  std::vector<std::string> Drain() const {
    std::vector<std::string> out;
    while (game_test::CallBuiltin("ds_queue_size", {Queue()}).Real() > 0) {
      out.push_back(Text(game_test::CallBuiltin("ds_queue_dequeue", {Queue()})));
    }
    return out;
  }
  void Enqueue(const std::vector<Value>& values) const {
    for (const Value& v : values) game_test::CallBuiltin("ds_queue_enqueue", {Queue(), v});
  }
  double DraftTime() const { return Field(battleId, "new_draft_time").Real(); }

  // One frame of the battle controller's own pump, read back: the entries it took are those at
  // the head of the queue before the frame that are gone after it (handlers may queue more
  // behind them). Answers the last tag taken ("" for none); the entries are kept in `taken`.
  // "END" started the turn (the new dice rolled) unless it was queued again.
  std::string PumpFrame() {
    const std::vector<std::string> before = Snapshot();
    run->Frames(1);
    const std::vector<std::string> after = Snapshot();
    size_t gone = 0;
    while (gone < before.size() && !IsPrefix(before, gone, after)) ++gone;
    std::string last;
    for (size_t i = 0; i < gone;) {
      const int32_t payload = std::max(0, battle::DraftPayloadCount(before[i].c_str()));
      std::string entry = before[i++];
      for (int32_t k = 0; k < payload && i < gone; ++k) entry += " " + before[i++];
      taken.push_back(entry);
      last = entry.substr(0, entry.find(' '));
    }
    if (last == "END" && (after.empty() || after.back() != "END")) rolled = true;
    return last;
  }
  // The queue's values as text, left in place.
  std::vector<std::string> Snapshot() const {
    std::vector<Value> values;
    while (game_test::CallBuiltin("ds_queue_size", {Queue()}).Real() > 0) {
      values.push_back(game_test::CallBuiltin("ds_queue_dequeue", {Queue()}));
    }
    Enqueue(values);
    std::vector<std::string> out;
    for (const Value& v : values) out.push_back(Text(v));
    return out;
  }
  static bool IsPrefix(const std::vector<std::string>& before, size_t from, const std::vector<std::string>& after) {
    if (before.size() - from > after.size()) return false;
    return std::equal(before.begin() + int64_t(from), before.end(), after.begin());
  }
  // Pumps until the new dice are rolled; answers the frames it took (at most `limit`).
  int32_t PumpTurn(int32_t limit = 1000) {
    rolled = false;
    int32_t frames = 0;
    while (!rolled && frames < limit) {
      PumpFrame();
      ++frames;
    }
    return frames;
  }

  // The dice of the object's instances that satisfy the field test.
  int32_t Count(int32_t object, const char* field, const Value& value) const {
    int32_t n = 0;
    for (CInstance* instance : run->Instances(object)) n += run->Variable(instance, field) == value ? 1 : 0;
    return n;
  }

  std::vector<std::string> taken;
  bool rolled = false;
};

}  // namespace battle_test
