// The run for the slot button tests: the rules run with the game's own set of slot buttons (made
// by the set-up), the purse kept by a recording coin counter, and the button events raised on one
// button as the parent and the frame raise them.
#pragma once
#include <string>
#include <vector>

#include "runtime/Files/Code/CodeVariable.h"
#include "tests/game/items/ItemRulesSupport.h"

KV_DECLARE_SCRIPT(define_globals);
void ksl_Object_obj_inv_btn_Other_10(KVObjectBase* self, KVObjectBase* other);
void ksl_Object_obj_inv_btn_Other_12(KVObjectBase* self, KVObjectBase* other);

namespace items_test {

// The purse changes by the amount alone, and the call is recorded: these tests follow what the
// slot asked of the coin counter (the counter's own tests are the town's).
inline RValue* AddCoins(KVObjectBase*, KVObjectBase*, RValue* result, int32_t argc, RValue** args) {
  CallLog_Record("update_coins", argc, args);
  const ksl::Value gold = game_test::CallBuiltin("variable_global_get", {"g_gold"});
  game_test::CallBuiltin("variable_global_set", {"g_gold", gold.Real() + ksl::Value(args[0]).Real()});
  return Answer(result, ksl::Value());
}

class SlotButtonRun : public RulesRun {
 protected:
  void SetUp() override {
    RulesRun::SetUp();
    if (!run || HasFatalFailure()) return;
    game_test::CallScript(ksl_Script_define_globals, {});
    run->SetGlobal("g_quest_progression", 100);
    run->SetGlobal("g_current_quest", 2);
    run->SetGlobal("g_gold", 0);
    run->SetGlobal("g_battle_ui_visible", true);
    run->SetGlobal("g_bottom_bar_visible", true);
    run->SetGlobal("g_bottom_bar_bump", 0);
    run->SetGlobal("g_paused", false);
    run->SetGlobal("g_greed_trading", false);
    run->SetGlobal("g_map_trading", false);
    run->SetGlobal("choice", false);
    run->SetGlobal("g_buyback_index", Array({0, 0, 0, 0}));
    run->SetGlobal("g_dungeon_buyback_index", 0);
    run->OverrideScript("ksl_Script_update_coins", AddCoins);
    run->LogInsteadOf<"sold_out">();
  }

  // A town controller with the fields the town's scene reads, its window opened (`appear_time`).
  ksl::Value MakeTown() {
    const ksl::Value town = MakeInstance(1);
    for (const char* field : {"ycam_dest", "ycam_mid", "ycam_real", "ycam"}) Set(town, field, 0);
    Set(town, "ycam_mouse_hover_enabled", false);
    Set(town, "appear_time", 1);
    return town;
  }
  // The set-up's button of slot `type` of container `alignment`.
  ksl::Value SetButton(int32_t alignment, int32_t type) {
    for (CInstance* b : run->Instances(items::kObjInvBtn)) {
      if (run->Variable(b, "alignment") == ksl::Value(alignment) && run->Variable(b, "type") == ksl::Value(type)) {
        return b->id;
      }
    }
    ADD_FAILURE() << "no button of slot " << type << " of container " << alignment;
    return -4;
  }
  // Alarm n of the instance runs out in the next frame.
  static void StartAlarm(const ksl::Value& instance, int32_t n) {
    ksl::Member(Instance(instance), Variable_GetSlotForName("alarm"), n) = ksl::Value(1);
  }
  ksl::Value Get(const ksl::Value& button, const char* name) const { return ButtonVariable(button, name); }
  void Click(const ksl::Value& button) { ksl_Object_obj_inv_btn_Other_10(Instance(button), Instance(button)); }
  void RightClick(const ksl::Value& button) { ksl_Object_obj_inv_btn_Other_12(Instance(button), Instance(button)); }
  // An offer in slot `slot` of the offer container at that base price.
  void Offer(int32_t item, double price) {
    const int32_t slot = int32_t(Size(1));
    Push({1, item});
    SetSlot(1, slot, items::kItemPrice, price);
  }
  // The global's element i.
  double GlobalAt(const char* global, int32_t i) const { return items::At(run->Global(global), i).Real(); }
  // The first logged call of the stand-in, or null.
  const game_test::LoggedCall* FirstCall(const char* name) const {
    for (const game_test::LoggedCall& call : run->Calls()) {
      if (call.name == name) return &call;
    }
    return nullptr;
  }
};

}  // namespace items_test
