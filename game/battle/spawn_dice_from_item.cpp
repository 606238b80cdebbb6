// spawn_dice_from_item(item, colour1, value1, colour2, value2, ...): stores the dice that an
// equipped item grants (one colour and value pair per die; an odd last value is ignored) on the
// item's first equipped button, from where the draft queue makes them. Answers that button, or -1
// when nothing was granted: no grants in a challenge or the bait tutorial, and the wizard hat and
// the cursed mask grant once a turn (on the battle controller, whose flags they are).
#include <initializer_list>
#include <utility>

#include "game/battle/BattleState.h"

KV_GLOBAL(spawn_dice_from_item);
KV_GLOBAL(challenge);
KV_GLOBAL(g_bait_tutorial);
KV_GLOBAL(g_character_class);
KV_VARIABLE(wizard_hat_triggered);
KV_VARIABLE(cursed_mask_triggered);
KV_VARIABLE(alignment);
KV_VARIABLE(equipable);
KV_VARIABLE(type);
KV_VARIABLE(id);
KV_VARIABLE(dice_spawn);
KV_VARIABLE(dice_color);
KV_VARIABLE(dice_value);

KV_DECLARE_SCRIPT(trace);
KV_DECLARE_SCRIPT(get_inv);

using ksl::Value;
using namespace battle;

namespace {

constexpr int32_t kWizardHat = 128;
constexpr int32_t kCursedMask = 135;

}  // namespace

KV_SCRIPT(spawn_dice_from_item) {
  if (ksl.global[v_challenge].Get().Truth() || ksl.global[v_g_bait_tutorial].Get().Truth()) return -1;
  const Value item = args[0];
  for (const auto& [id, flag] : {std::pair{kWizardHat, &v_wizard_hat_triggered}, {kCursedMask, &v_cursed_mask_triggered}}) {
    if (item != Value(id)) continue;
    if (ksl.self[*flag].Get().Truth()) return -1;
    ksl.self[*flag] = true;
  }
  ksl.Call(ksl_Script_trace, "spawn dice from item", item);

  const Value equipment = ksl.global[v_g_character_class] + Value(6);
  const Value entries = ksl.Call(ksl_Script_get_inv, equipment);
  const int32_t dice = (args.Count() - 1) / 2;
  Value button = -1;
  ksl.With(kObjInvBtn, [&] {
    if (button != Value(-1) || ksl.self[v_alignment].Get() != equipment || !ksl.self[v_equipable].Get().Truth()) return;
    if (At(entries, ksl.self[v_type].Get().Int(), items::kItemId) != item) return;
    ksl.self[v_dice_spawn] = dice;
    for (int32_t i = 0; i < dice; ++i) {
      ksl.self[v_dice_color][i] = args[1 + 2 * i];
      ksl.self[v_dice_value][i] = args[2 + 2 * i];
    }
    button = ksl.self[v_id].Get();
  });
  return button;
}

KV_GLOBAL_SCRIPT(spawn_dice_from_item) {
  ksl.self[v_spawn_dice_from_item] = ksl.Method(ksl_Script_spawn_dice_from_item, ksl.self.Object());
  return Value();
}
