// Button actions: the two-button prompts of the controller's speech bubble (the elevator, the
// smith reset, the item prompt) and their answers, and the answers to Greed's offer in battle.
// A prompt's first answer is made by show_tooltip, its second by create_tooltip_btn; both go
// with tooltip_clear.
#include "game/items/ItemRecord.h"
#include "game/setup/AssetIndices.h"
#include "game/ui/ButtonActions.h"
#include "game/ui/Buttons.h"

KV_GLOBAL(g_paused);
KV_GLOBAL(g_character_class);
KV_GLOBAL(g_character_unlocked);
KV_GLOBAL(g_character_unlock_tip);
KV_GLOBAL(skip_elevator_promt);
KV_GLOBAL(g_smith_buff);
KV_GLOBAL(g_blacksmith_tip);
KV_GLOBAL(g_gold);
KV_VARIABLE(type);
KV_VARIABLE(id);
KV_VARIABLE(character);
KV_VARIABLE(gp_current_btn);
KV_VARIABLE(alarm);
KV_FUNCTION(event_user);

KV_DECLARE_SCRIPT(gtxt);
KV_DECLARE_SCRIPT(show_tooltip);
KV_DECLARE_SCRIPT(create_tooltip_btn);
KV_DECLARE_SCRIPT(tooltip_clear);
KV_DECLARE_SCRIPT(toggle_building);
KV_DECLARE_SCRIPT(update_weapon);
KV_DECLARE_SCRIPT(blacksmith_init);
KV_DECLARE_SCRIPT(use_item);
KV_DECLARE_SCRIPT(sound_play);
KV_DECLARE_SCRIPT(activate_light_footed_dodge);
KV_DECLARE_SCRIPT(after_calculating_attack_result);

using ksl::Value;
using namespace buttons;

namespace button_actions {
namespace {

constexpr int32_t kTextElevatorTitle = 7958;
constexpr int32_t kTextElevator = 7959;
constexpr int32_t kTextSmithReset = 902;
constexpr int32_t kTypeElevatorCancel = 494;
constexpr int32_t kTypeElevatorGo = 194;
constexpr int32_t kTypeSmithCancel = 499;
constexpr int32_t kTypeSmithReset = 498;
constexpr int32_t kTypeQuestChoice = 144;
constexpr int32_t kElevatorWindow = 5;
constexpr int32_t kHeroes = 4;
constexpr int32_t kSmithSlots = 4;
constexpr int32_t kGreedPrice = 8;
using namespace assets;

// The prompt: its text with the first answer, the second answer beside it.
void OpenPrompt(ksl::Context& ksl, const Value& text, int32_t first, int32_t second) {
  ksl.Call(ksl_Script_show_tooltip, text, 0, first);
  ksl.Call(ksl_Script_create_tooltip_btn, second, 2);
}

// The gamepad cursor on the button of that type.
void CursorOn(ksl::Context& ksl, int32_t type) {
  ksl.With(kObjBtn, [&] {
    if (ksl.self[v_type].Get() != Value(type)) return;
    const Value me = ksl.self[v_id].Get();
    ksl.With(kObjControl, [&] { ksl.self[v_gp_current_btn] = me; });
  });
}

Flow ClearAndUnpause(ksl::Context& ksl) {
  ksl.Call(ksl_Script_tooltip_clear);
  ksl.global[v_g_paused] = false;
  return Flow::kGoOn;
}

}  // namespace

// 177: Open the elevator prompt (answers 494 and 194); the cursor starts on the cancel answer.
Flow Type177(ksl::Context& ksl) {
  const Value text = ksl.Call(ksl_Script_gtxt, kTextElevatorTitle) + Value("\n\n\n\n") +
                     ksl.Call(ksl_Script_gtxt, kTextElevator) + Value("\n");
  OpenPrompt(ksl, text, kTypeElevatorCancel, kTypeElevatorGo);
  CursorOn(ksl, kTypeElevatorCancel);
  return Flow::kGoOn;
}

// 497: Open the smith reset prompt (answers 499 and 498).
Flow Type497(ksl::Context& ksl) {
  OpenPrompt(ksl, ksl.Call(ksl_Script_gtxt, kTextSmithReset), kTypeSmithCancel, kTypeSmithReset);
  if (GamepadMode(ksl)) CursorOn(ksl, kTypeSmithReset);
  return Flow::kGoOn;
}

// 499, 2008: Cancel a prompt and unpause.
Flow Type499(ksl::Context& ksl) { return ClearAndUnpause(ksl); }

// 2007: Confirm the item prompt: use the item whose id the prompt keeps.
Flow Type2007(ksl::Context& ksl) {
  ksl.Call(ksl_Script_tooltip_clear);
  ksl.Call(ksl_Script_use_item, ksl.global[v_g_blacksmith_tip].Get());
  ksl.global[v_g_paused] = false;
  return Flow::kGoOn;
}

// 498: Reset the current character's smith upgrades (the game stays paused).
Flow Type498(ksl::Context& ksl) {
  auto buffs = ksl.global[v_g_smith_buff][ksl.global[v_g_character_class].Get().Int()];
  for (int32_t i = 0; i < kSmithSlots; ++i) buffs.SetInner(i, 0);
  ksl.Call(ksl_Script_update_weapon);
  ksl.Call(ksl_Script_blacksmith_init);
  ksl.Call(ksl_Script_tooltip_clear);
  return Flow::kGoOn;
}

// 494: Cancel the elevator prompt.
Flow Type494(ksl::Context& ksl) { return ClearAndUnpause(ksl); }

// 194: Continue to the elevator: the quest board opens and the current hero's quest is chosen.
Flow Type194(ksl::Context& ksl) {
  auto& g = ksl.global;
  g[v_g_paused] = false;
  ksl.Call(ksl_Script_tooltip_clear, 1, 1);
  // The town announces the heroes unlocked since, one step later.
  for (int32_t i = 1; i < kHeroes; ++i) {
    const bool unlocked = items::At(g[v_g_character_unlocked].Get(), i).Truth();
    const bool announced = items::At(g[v_g_character_unlock_tip].Get(), i).Truth();
    if (unlocked && !announced) ksl.With(kObjTown, [&] { ksl.self[v_alarm][2] = 1; });
  }
  g[v_skip_elevator_promt] = true;
  ksl.Call(ksl_Script_toggle_building, kElevatorWindow);
  const Value hero = g[v_g_character_class].Get();
  ksl.With(kObjBtn, [&] {
    if (ksl.self[v_type].Get() == Value(kTypeQuestChoice) && ksl.self[v_character].Get() == hero) {
      ksl.Call(f_event_user, 2);
    }
  });
  return Flow::kGoOn;
}

// 187: Greed's offer: pay 8 gold for a dodge; with less the click only closes the offer.
Flow Type187(ksl::Context& ksl) {
  auto& g = ksl.global;
  if (g[v_g_gold].Get() >= Value(kGreedPrice)) {
    g[v_g_gold] -= kGreedPrice;
    ksl.Call(ksl_Script_sound_play, kSoundDodge);
    ksl.With(kObjBattle, [&] { ksl.Call(ksl_Script_activate_light_footed_dodge, 0); });
  }
  ksl.Call(ksl_Script_tooltip_clear, 1, 1);
  return Flow::kGoOn;
}

// 188: Greed's offer: refuse; the pending attack's outcome is computed.
Flow Type188(ksl::Context& ksl) {
  ksl.With(kObjBattle, [&] { ksl.Call(ksl_Script_after_calculating_attack_result, 1); });
  ksl.Call(ksl_Script_tooltip_clear, 1, 1);
  return Flow::kGoOn;
}

}  // namespace button_actions
