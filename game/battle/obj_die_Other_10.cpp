// obj_die, User event 0 (press): an enemy die under the hero's reroll wound rerolls; otherwise,
// unless the tutorial or the greed's trade refuses it, the die is picked up: the hero's (or one
// the hero may take or relocate) shows its drop targets, an enemy die is discarded.
#include "game/battle/BattleState.h"
#include "game/battle/DraftQueue.h"
#include "game/setup/AssetIndices.h"
#include "game/setup/ObjectIndices.h"

KV_GLOBAL(g_paused);
KV_GLOBAL(g_tutorial_progression);
KV_GLOBAL(dice_drafted);
KV_GLOBAL(g_bait_tutorial);
KV_GLOBAL(g_greed_trading);
KV_GLOBAL(can);
KV_GLOBAL(relocate);
KV_GLOBAL(can_discard);
KV_GLOBAL(total_dice_discarded);
KV_GLOBAL(g_new_draft_queue);
KV_GLOBAL(g_gamepad_mode_enabled);
KV_VARIABLE(alignment);
KV_VARIABLE(rerolled);
KV_VARIABLE(wait);
KV_VARIABLE(type);
KV_VARIABLE(dragged);
KV_VARIABLE(target);
KV_VARIABLE(color);
KV_VARIABLE(value);
KV_VARIABLE(mouseover_time);
KV_VARIABLE(slade_debuff_time);
KV_VARIABLE(thorns_time);
KV_VARIABLE(nest);
KV_VARIABLE(id);
KV_VARIABLE(stun_spawn);
KV_VARIABLE(new_draft_time);
KV_FUNCTION(event_user);
KV_FUNCTION(instance_destroy);
KV_FUNCTION(ds_queue_head);

KV_DECLARE_SCRIPT(has_wound);
KV_DECLARE_SCRIPT(die_anim);
KV_DECLARE_SCRIPT(die_delete);
KV_DECLARE_SCRIPT(sound_play);
KV_DECLARE_SCRIPT(show_tooltip);
KV_DECLARE_SCRIPT(tooltip_clear);
KV_DECLARE_SCRIPT(gtxt);
KV_DECLARE_SCRIPT(new_draft);
KV_DECLARE_SCRIPT(award_achievement);
KV_DECLARE_SCRIPT(buff_stamina);
KV_DECLARE_SCRIPT(inv_count);
KV_DECLARE_SCRIPT(set_icon_shine);
KV_DECLARE_SCRIPT(spawn_dice_from_item);
KV_DECLARE_SCRIPT(dice_vfx_create);

using ksl::Value;
using namespace battle;

namespace {

using namespace assets;
constexpr int32_t kRerollButton = 100;
constexpr int32_t kRerollWound = 1;
constexpr int32_t kPickOneOfThree = -3;
constexpr int32_t kPickedOneOfThree = -4;
constexpr int32_t kStunningWait = -10;
constexpr int32_t kStaminaCharm = 85;
constexpr int32_t kDiscardGrant = 138;

bool Any(ksl::Context& ksl, const ksl::Name& flag) {
  bool any = false;
  ksl.With(kObjDie, [&] { any = any || ksl.self[flag].Get().Truth(); });
  return any;
}

// The tooltip text the tutorials answer a press of this die with; -1 when they allow it.
int32_t TutorialRefusal(ksl::Context& ksl) {
  const Value step = ksl.global[v_g_tutorial_progression].Get();
  const Value bait = ksl.global[v_g_bait_tutorial].Get();
  const Value drafted = ksl.global[v_dice_drafted].Get();
  const Value colour = ksl.self[v_color].Get();
  const Value value = ksl.self[v_value].Get();
  auto is = [](const Value& a, int32_t b) { return a == Value(b); };
  if (!is(colour, 1) && ((is(step, 5) && is(drafted, 0)) || (is(step, 8) && is(drafted, 2)) ||
                         (is(step, 4) && is(drafted, 0)))) {
    return 910;
  }
  if (!is(colour, 0) && (is(step, 6) || is(step, 8)) && is(drafted, 0)) return 944;
  if (is(step, 13) && ((is(colour, 0) && value < Value(2)) || (is(colour, 1) && value < Value(4)))) {
    return drafted > Value(3) ? 950 : 949;
  }
  if (!is(colour, 0) && is(bait, 1) && is(drafted, 0)) return 944;
  if (!is(colour, 1) && is(bait, 5) && (is(drafted, 0) || is(drafted, 2))) return 910;
  return -1;
}

void Refuse(ksl::Context& ksl, int32_t text) {
  ksl.self[v_mouseover_time] = 0;
  ksl.Call(ksl_Script_show_tooltip, ksl.Call(ksl_Script_gtxt, text));
  ksl.Call(ksl_Script_sound_play, kSoundRefused);
}

// The hero discards an enemy die: the discard's item rewards, the stun it may bring.
void Discard(ksl::Context& ksl) {
  auto& g = ksl.global;
  g[v_can_discard] -= 1;
  g[v_total_dice_discarded] += 1;
  if (g[v_total_dice_discarded].Get() == Value(5)) ksl.Call(ksl_Script_award_achievement, "DISCARD");
  ksl.Call(ksl_Script_buff_stamina, kHero, ksl.Call(ksl_Script_inv_count, kStaminaCharm));
  ksl.Call(ksl_Script_set_icon_shine, true, kStaminaCharm, kHero);
  ksl.Call(ksl_Script_spawn_dice_from_item, kDiscardGrant, 0, 2);
  // The flag is the battle's per-side pair: a stun on the hero shows with this discard, once.
  if (At(FirstField(ksl, kObjBattle, v_stun_spawn), kHero).Truth()) {
    ksl.Call(ksl_Script_dice_vfx_create, kHero, ksl.self[v_color].Get(), 1);
    ksl.With(kObjBattle, [&] { ksl.self[v_stun_spawn][kHero] = false; });
  }
  if (!g[v_g_paused].Get().Truth()) return;
  ksl.Call(ksl_Script_tooltip_clear);
  if (ksl.Call(f_ds_queue_head, g[v_g_new_draft_queue].Get()) != Value("STUN")) EnqueueDraft(ksl, "STUN");
  ksl.With(kObjBattle, [&] {
    if (ksl.self[v_wait].Get() != Value(kStunningWait)) ksl.self[v_new_draft_time] = 70;
  });
  // With the mouse the die stays held and goes when it is let go.
  if (g[v_g_gamepad_mode_enabled].Get().Truth()) ksl.Call(f_instance_destroy);
}

}  // namespace

KV_OBJECT_EVENT(obj_die, Other, 10) {
  auto& s = ksl.self;
  auto& g = ksl.global;
  const Value battleWait = FirstField(ksl, kObjBattle, v_wait);
  if (s[v_alignment].Get() == Value(kEnemy) && !s[v_rerolled].Get().Truth() &&
      ksl.Call(ksl_Script_has_wound, kEnemy, kRerollWound).Truth() &&
      (!g[v_g_paused].Get().Truth() || battleWait == Value(-1))) {
    ksl.Call(ksl_Script_die_anim, "_reroll");
    ksl.Call(ksl_Script_sound_play, kSoundReroll);
    ksl.With(kObjBtn, [&] {
      if (ksl.self[v_type].Get() == Value(kRerollButton)) ksl.Call(f_event_user, 2);
    });
    return;
  }
  if (Any(ksl, v_dragged) || Any(ksl, v_target)) return;
  const int32_t refusal = TutorialRefusal(ksl);
  if (refusal != -1) {
    Refuse(ksl, refusal);
    return;
  }
  if (g[v_g_greed_trading].Get().Truth()) {
    Refuse(ksl, 963);
    return;
  }

  s[v_slade_debuff_time] = 0;
  s[v_dragged] = true;
  s[v_thorns_time] = 0;
  ksl.Call(ksl_Script_sound_play, kSoundSkip);
  if (s[v_nest].Get() != Value(-1)) ksl.Call(ksl_Script_die_delete);

  if (s[v_alignment].Get() != Value(kEnemy) || g[v_can].Get().Truth() || g[v_relocate].Get().Truth()) {
    ksl.Call(f_event_user, 2);
    if (battleWait == Value(kPickOneOfThree)) {
      // The two dice left on the tray go to the enemy; dice already in nests stay whose they are.
      const Value me = s[v_id].Get();
      ksl.With(kObjDie, [&] {
        if (ksl.self[v_id].Get() != me && ksl.self[v_nest].Get() == Value(-1)) ksl.self[v_alignment] = kEnemy;
      });
      ksl.With(kObjBattle, [&] {
        ksl.Call(ksl_Script_new_draft);
        ksl.self[v_wait] = kPickedOneOfThree;
      });
      ksl.Call(ksl_Script_tooltip_clear);
    }
    return;
  }
  Discard(ksl);
}
