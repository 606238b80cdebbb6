// The run for the tests of the item rules: the item run with the real counting over slot buttons,
// the run state the rules read (no town window, no tutorial, a campaign past its first quests,
// three lives, no wounds, no battle effects), slot buttons made by the test and scripts run with a
// button as self, as the slot buttons run them.
#pragma once
#include <initializer_list>
#include <utility>

#include "game/items/OwnContainers.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/InstanceIdMap.h"
#include "tests/game/items/SlotButtons.h"

namespace items_test {

class RulesRun : public ItemsRun {
 protected:
  void SetUp() override {
    ItemsRun::SetUp();
    if (!run || HasFatalFailure()) return;
    run->OverrideScript("ksl_Script_inv_count", nullptr);
    run->SetGlobal("g_town_window", -1);
    run->SetGlobal("g_tutorial_progression", 0);
    run->SetGlobal("g_quest_progression", 100);
    run->SetGlobal("g_current_quest", 2);
    run->SetGlobal("g_bait_tutorial", false);
    run->SetGlobal("g_challenge_mode", false);
    run->SetGlobal("g_life", Array({3, 3}));
    run->SetGlobal("g_wounds", Array({0, 0}));
    run->SetGlobal("dmg_received", Array({0, 0}));
    run->SetGlobal("g_key_count", 0);
    run->SetGlobal("g_current_zone", 0);
    run->SetGlobal("g_max_dur", 5);
    run->SetGlobal("g_bank_cells", 4);
    run->SetGlobal("g_smith_buff_limit", 2);
    run->SetGlobal("g_rest_used", Array({0, 0, 0, 0}));
    for (const char* flag : {"challenge", "bomb_res", "dodge", "pick3", "keep_one", "relocate", "DEF_is_ATK"}) {
      run->SetGlobal(flag, false);
    }
    run->SetGlobal("dice_drafted", 0);
    run->SetGlobal("can_discard", 0);
    run->SetGlobal("can", 0);
  }

  // The live instance with that id.
  static KVObjectBase* Instance(const ksl::Value& id) {
    CInstance* instance = Instance_FindById(id.Int());
    if (instance == nullptr) ADD_FAILURE() << "no instance " << id.Real();
    return static_cast<KVObjectBase*>(instance);
  }
  // A slot button with further variables: {"player", true}, ...
  ksl::Value Button(int32_t alignment, int32_t type,
                    std::initializer_list<std::pair<const char*, ksl::Value>> variables = {}) {
    const ksl::Value button = MakeSlotButton(alignment, type);
    Set(button, "pos", type);
    Set(button, "mouseover_time", 6);
    Set(button, "shake_time", 0);
    Set(button, "shake_time_max", 12);
    for (const auto& [name, value] : variables) Set(button, name, value);
    return button;
  }
  static void Set(const ksl::Value& instance, const char* name, const ksl::Value& value) {
    game_test::CallBuiltin("variable_instance_set", {instance, name, value});
  }
  // The script run with the instance (a button) as self.
  static ksl::Value As(const ksl::Value& self, const char* script, std::initializer_list<ksl::Value> arguments) {
    return game_test::CallScript(game_test::ScriptNamed(script), arguments, Instance(self));
  }
  // The script run with the global struct as self.
  static ksl::Value Call(const char* script, std::initializer_list<ksl::Value> arguments) {
    return game_test::CallScript(game_test::ScriptNamed(script), arguments);
  }
  // Sets position p of slot s of a container's global array in place.
  void SetSlot(int32_t c, int32_t s, int32_t p, const ksl::Value& value) const {
    game_test::CallBuiltin("array_set", {items::At(game_test::CallScript(ksl_Script_get_inv, {c}), s), p, value});
  }
  int32_t Sounds(int32_t sound) const { return CallsOf("sound_play", sound); }
  int32_t CallsNamed(const char* name) const {
    int32_t n = 0;
    for (const game_test::LoggedCall& call : run->Calls()) n += call.name == name ? 1 : 0;
    return n;
  }
  // Fills the bag of class 0 (container 2): the starting gem in the gem slot, then `items`.
  void FillBag(std::initializer_list<int32_t> items) {
    Call("inv_push_starting_weapon", {true});
    for (int32_t item : items) Push({2, item});
  }
};

}  // namespace items_test
