// check_end_turn_effects(): on the battle controller when the draft reaches "END": once a turn,
// the dice the end of a draft grants (Hamir's, the gem of growth, the cursed mask, the wizard
// hat, and item 130's stamina die once the hero has two stamina dice coming) are queued. Answers
// whether it queued anything; then the next entry is taken on the next step.
#include "game/battle/BattleState.h"
#include "game/battle/DraftQueue.h"
#include "game/setup/ObjectIndices.h"

KV_GLOBAL(check_end_turn_effects);
KV_GLOBAL(g_wounds);
KV_GLOBAL(g_stat_value);
KV_VARIABLE(end_of_turn_dice_spawn);
KV_VARIABLE(gem_of_growth_triggered);
KV_VARIABLE(new_draft_time);
KV_VARIABLE(alignment);
KV_VARIABLE(color);
KV_VARIABLE(dice_spawn);
KV_VARIABLE(dice_color);
KV_VARIABLE(is_dice_VFX);
KV_VARIABLE(player);

KV_DECLARE_SCRIPT(spawn_hamir_die);
KV_DECLARE_SCRIPT(get_gem);
KV_DECLARE_SCRIPT(spawn_dice_from_item);

using ksl::Value;
using namespace battle;

namespace {

using namespace assets;
constexpr int32_t kStaminaColour = 4;
constexpr int32_t kGemOfGrowth = 5;

// The grant's button shines, then makes its dice.
bool QueueGrant(ksl::Context& ksl, const Value& button) {
  if (button.IsUndefined() || button == Value(-1)) return false;
  EnqueueDraft(ksl, "FX_ID", {button});
  EnqueueDraft(ksl, "ITEM", {button});
  return true;
}

// The hero's stamina dice on the board, on the item buttons and in flight.
int32_t StaminaDiceComing(ksl::Context& ksl) {
  int32_t count = 0;
  ksl.With(kObjDie, [&] {
    if (ksl.self[v_alignment].Get() == Value(kHero) && ksl.self[v_color].Get() == Value(kStaminaColour)) ++count;
  });
  ksl.With(kObjInvBtn, [&] {
    const Value n = ksl.self[v_dice_spawn].Get();
    const Value colours = ksl.self[v_dice_color].Get();
    for (int32_t i = 0; !n.IsUndefined() && Value(i) < n; ++i) {
      if (At(colours, i) == Value(kStaminaColour)) ++count;
    }
  });
  ksl.With(kObjFx, [&] {
    auto& s = ksl.self;
    if (s[v_is_dice_VFX].Get().Truth() && s[v_player].Get() == Value(kHero) &&
        s[v_color].Get() == Value(kStaminaColour)) {
      ++count;
    }
  });
  return count;
}

}  // namespace

KV_SCRIPT(check_end_turn_effects) {
  auto& s = ksl.self;
  bool queued = false;
  if (!s[v_end_of_turn_dice_spawn].Get().Truth()) {
    s[v_end_of_turn_dice_spawn] = 1;
    // Hamir's dice stand on the board at once: the board count below counts them, once.
    ksl.Call(ksl_Script_spawn_hamir_die);
    int32_t stamina = 0;
    if (ksl.Call(ksl_Script_get_gem) == Value(kGemOfGrowth) && !s[v_gem_of_growth_triggered].Get().Truth()) {
      EnqueueDraft(ksl, "FX", {true, kGemOfGrowth, 0});
      EnqueueDraft(ksl, "GEM_OF_GROWTH");
      s[v_gem_of_growth_triggered] = true;
      queued = true;
      ++stamina;
    }
    if (At(ksl.global[v_g_wounds].Get(), kHero) == Value(2)) {
      queued |= QueueGrant(ksl, ksl.Call(ksl_Script_spawn_dice_from_item, 135, 2, 4, 4, 1));
    }
    if (Cell(ksl, v_g_stat_value, kSta, kHero) <= Value(2)) {
      queued |= QueueGrant(ksl, ksl.Call(ksl_Script_spawn_dice_from_item, 128, 4, 2));
    }
    stamina += StaminaDiceComing(ksl);
    if (stamina >= 2) queued |= QueueGrant(ksl, ksl.Call(ksl_Script_spawn_dice_from_item, 130, 4, 2));
  }
  if (queued) s[v_new_draft_time] = 1;
  return queued;
}

KV_GLOBAL_SCRIPT(check_end_turn_effects) {
  ksl.self[v_check_end_turn_effects] = ksl.Method(ksl_Script_check_end_turn_effects, ksl.self.Object());
  return Value();
}
