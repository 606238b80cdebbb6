// The release of a held die: a discarded enemy die goes; one taken over becomes the hero's; then
// the nests under the die, nearest first, are searched for one of its side, other than the one it
// came from, that takes its colour. Placed there, the placement's rules run (the tray's count and
// tutorial steps, the colour rules, the raise rule, the enemy's answering pick); placed nowhere,
// it goes home, and a row that refused it says why. Either way the drop targets go.
#include <utility>

#include "game/battle/BattleState.h"
#include "game/battle/DieStep.h"
#include "game/setup/AssetIndices.h"
#include "game/setup/ObjectIndices.h"

KV_GLOBAL(can);
KV_GLOBAL(relocate);
KV_GLOBAL(dice_drafted);
KV_GLOBAL(enemy_dice_drafted);
KV_GLOBAL(draft);
KV_GLOBAL(g_tutorial_progression);
KV_GLOBAL(g_bait_tutorial);
KV_GLOBAL(g_enemy_ability);
KV_GLOBAL(challenge);
KV_GLOBAL(all_yellow);
KV_GLOBAL(all_6);
KV_GLOBAL(shield_of_courage);
KV_GLOBAL(ember_of_destruction);
KV_GLOBAL(dice_relocated);
KV_GLOBAL(pick3);
KV_VARIABLE(dragged);
KV_VARIABLE(alignment);
KV_VARIABLE(nest);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(xnest);
KV_VARIABLE(ynest);
KV_VARIABLE(type);
KV_VARIABLE(value);
KV_VARIABLE(next_value);
KV_VARIABLE(color);
KV_VARIABLE(next_color);
KV_VARIABLE(draft_order);
KV_VARIABLE(fishnet);
KV_VARIABLE(available);
KV_VARIABLE(fright_triggered);
KV_VARIABLE(shield_of_courage_effect_triggered);
KV_VARIABLE(alarm);
KV_VARIABLE(index);
KV_VARIABLE(pos);
KV_VARIABLE(decay_time);
KV_VARIABLE(target);
KV_VARIABLE(target_despawn);
KV_VARIABLE(target_anim_speed);
KV_FUNCTION(ds_list_create);
KV_FUNCTION(ds_list_destroy);
KV_FUNCTION(ds_list_find_value);
KV_FUNCTION(instance_place_list);
KV_FUNCTION(instance_destroy);
KV_FUNCTION(irandom_range);

KV_DECLARE_SCRIPT(die_anim);
KV_DECLARE_SCRIPT(die_add);
KV_DECLARE_SCRIPT(die_delete);
KV_DECLARE_SCRIPT(die_in_nest);
KV_DECLARE_SCRIPT(die_change_color);
KV_DECLARE_SCRIPT(dice_platfrom_disappear);
KV_DECLARE_SCRIPT(AI_use_stamina);
KV_DECLARE_SCRIPT(AI_pick_die);
KV_DECLARE_SCRIPT(tutorial_proceed);
KV_DECLARE_SCRIPT(dialog_create);
KV_DECLARE_SCRIPT(dialog_proceed);
KV_DECLARE_SCRIPT(has_wound);
KV_DECLARE_SCRIPT(sound_play);
KV_DECLARE_SCRIPT(set_icon_shine);
KV_DECLARE_SCRIPT(buff_stamina);
KV_DECLARE_SCRIPT(get_stat_value);
KV_DECLARE_SCRIPT(show_tooltip);
KV_DECLARE_SCRIPT(gtxt);

using ksl::Value;
using namespace battle;

namespace {

using namespace assets;
constexpr int32_t kTrayWound = 25;      // the tray goes after the first die placed from it
constexpr int32_t kNetAbility = 8;      // the enemy nets every die the hero places
constexpr int32_t kSecondPickAbility = 7;
constexpr int32_t kDraftLockButton = 165;
constexpr int32_t kFrightIcon = 35;
constexpr int32_t kShieldIcon = 15;
constexpr int32_t kEmberIcon = 13;
constexpr int32_t kTraySize = 6;
constexpr int32_t kTextOnlyItsColour = 955, kTextOwnRows = 956;
constexpr int32_t kStatButton = 117;  // the hero's value of a stat, beside its row
// The dialog the fifth die from the tray opens, by tutorial step.
constexpr std::pair<int32_t, int32_t> kFifthDieDialogs[] = {{4, 69}, {5, 70}, {6, 71}, {8, 74}};

bool Is(const Value& v, int32_t n) { return v == Value(n); }
bool Flag(ksl::Context& ksl, const ksl::Name& global) { return ksl.global[global].Get().Truth(); }
bool HeroRelic(ksl::Context& ksl, const ksl::Name& relic) { return At(ksl.global[relic].Get(), kHero).Truth(); }

// The tray's count, the tutorial's dialogs at the fifth die, the draft order, and what the first
// placement from the tray sets off.
void PlaceFromTray(ksl::Context& ksl, const Value& nestType) {
  auto& d = ksl.self;
  auto& g = ksl.global;
  if (Is(nestType, kAtk)) ksl.Call(ksl_Script_tutorial_proceed, 23);
  g[v_dice_drafted] += 1;
  const Value drafted = g[v_dice_drafted].Get();
  if (Is(drafted, 5)) {
    const Value step = g[v_g_tutorial_progression].Get();
    for (const auto& [tutorialStep, dialog] : kFifthDieDialogs) {
      if (Is(step, tutorialStep)) ksl.Call(ksl_Script_dialog_create, dialog);
    }
    if (Is(g[v_g_bait_tutorial].Get(), 1)) ksl.With(kObjDialog, [&] { ksl.self[v_alarm][3] = 60; });
    if (Is(g[v_g_bait_tutorial].Get(), 5)) ksl.Call(ksl_Script_dialog_create, 93);
    ksl.Call(ksl_Script_tutorial_proceed, 31);
  }
  Value order = g[v_enemy_dice_drafted] + Value(1);
  if (Is(g[v_g_enemy_ability].Get(), kSecondPickAbility)) order = order - Value(1);
  if (Flag(ksl, v_challenge)) order = drafted;
  d[v_draft_order] = order;
  const bool trayWound = ksl.Call(ksl_Script_has_wound, kEnemy, kTrayWound).Truth() ||
                         ksl.Call(ksl_Script_has_wound, kHero, kTrayWound).Truth();
  if (Is(drafted, trayWound ? 1 : kTraySize)) ksl.Call(ksl_Script_dice_platfrom_disappear);
  if (Is(g[v_g_enemy_ability].Get(), kNetAbility)) d[v_fishnet] = true;
  ksl.With(kObjBtn, [&] {
    if (Is(ksl.self[v_type].Get(), kDraftLockButton)) ksl.self[v_available] = false;
  });
  if (FirstField(ksl, kObjBattle, v_fright_triggered).Truth() && Is(d[v_alignment].Get(), kHero)) {
    ksl.Call(ksl_Script_sound_play, kSoundRaise);
    ksl.Call(ksl_Script_set_icon_shine, false, kFrightIcon, kHero);
    ksl.Call(ksl_Script_die_anim, Is(d[v_value].Get(), 1) ? "_despawn" : "_degrade");
  }
}

// The tutorial steps that any placement moves on.
void NoteTutorial(ksl::Context& ksl, const Value& nestType) {
  auto& g = ksl.global;
  const Value colour = ksl.self[v_color].Get();
  if (Is(nestType, kDef)) ksl.Call(ksl_Script_tutorial_proceed, 27);
  if (Is(colour, kSta) && Is(nestType, kAtk)) ksl.Call(ksl_Script_tutorial_proceed, 33);
  if (Is(colour, kAcc) && Is(nestType, kAtk)) ksl.Call(ksl_Script_tutorial_proceed, 37);
  const Value bait = g[v_g_bait_tutorial].Get();
  bool proceed = Is(colour, 1) && ((Is(nestType, kAtk) && Is(bait, 2)) || (Is(nestType, kAcc) && Is(bait, 3)));
  if (Is(colour, 1) && Is(bait, 6)) {
    proceed = proceed || Is(ksl.Call(ksl_Script_get_stat_value, kAtk, kEnemy) -
                                ksl.Call(ksl_Script_get_stat_value, kDef, kHero),
                            2);
  }
  if (!proceed) return;
  ksl.Call(ksl_Script_dialog_proceed);
  g[v_g_bait_tutorial] += 1;
}

// A wild die takes a random colour, all-yellow makes every die yellow, and the hero's shield of
// courage makes the first die drafted yellow, once a battle.
void ApplyColourRules(ksl::Context& ksl) {
  auto& d = ksl.self;
  const Value colour = d[v_color].Get();
  bool change = false;
  if ((Flag(ksl, v_all_yellow) && !Is(colour, kSta)) || Is(colour, 5)) {
    d[v_next_color] = Is(colour, 5) ? ksl.Call(f_irandom_range, 0, 4) : Value(kSta);
    change = true;
  }
  if (!Flag(ksl, v_challenge) && HeroRelic(ksl, v_shield_of_courage) && Is(d[v_draft_order].Get(), 1) &&
      !FirstField(ksl, kObjBattle, v_shield_of_courage_effect_triggered).Truth()) {
    ksl.Call(ksl_Script_set_icon_shine, false, kShieldIcon, kHero);
    d[v_next_color] = kSta;
    change = true;
    ksl.With(kObjBattle, [&] { ksl.self[v_shield_of_courage_effect_triggered] = true; });
  }
  if (change) ksl.Call(ksl_Script_die_change_color);
}

// All-6 (or the hero's ember on a red die) raises a die placed from the tray; a 6 gives stamina.
void ApplyRaiseRule(ksl::Context& ksl) {
  auto& d = ksl.self;
  const bool ember = HeroRelic(ksl, v_ember_of_destruction) && !Flag(ksl, v_challenge) && Is(d[v_color].Get(), kAtk);
  if (!Flag(ksl, v_all_6) && !ember) return;
  const Value value = d[v_value].Get();
  if (Is(value, 6)) ksl.Call(ksl_Script_buff_stamina, kHero, 1);
  if (value < Value(6)) {
    ksl.Call(ksl_Script_sound_play, kSoundRaise);
    ksl.Call(ksl_Script_die_anim, "_degrade");
    d[v_next_value] = value + Value(1);
  }
  ksl.Call(ksl_Script_set_icon_shine, false, kEmberIcon, kHero);
}

// The enemy answers a die drafted from the tray with a pick of its own.
void EnemyAnswers(ksl::Context& ksl) {
  auto& g = ksl.global;
  if (Flag(ksl, v_pick3)) {
    if (g[v_dice_drafted].Get() != Value(3) + g[v_enemy_dice_drafted].Get()) return;
    ksl.Call(ksl_Script_AI_pick_die);
    ksl.With(kObjBattle, [&] { ksl.self[v_alarm][1] = 10; });
    ksl.With(kObjStatusEffect, [&] {
      if (Is(ksl.self[v_alignment].Get(), kHero) && Is(ksl.self[v_index].Get(), 1)) ksl.self[v_decay_time] = 1;
    });
  } else if (!Flag(ksl, v_challenge)) {
    ksl.Call(ksl_Script_AI_pick_die);
  }
}

void Place(ksl::Context& ksl, const Value& nestType, const Value& oldNest) {
  auto& d = ksl.self;
  if (Is(oldNest, -1)) PlaceFromTray(ksl, nestType);
  NoteTutorial(ksl, nestType);
  ApplyColourRules(ksl);
  ksl.Call(ksl_Script_die_add, nestType, d[v_value].Get(), d[v_alignment].Get());
  if (Is(oldNest, -1)) ApplyRaiseRule(ksl);
  if (Flag(ksl, v_relocate)) ksl.global[v_dice_relocated] = true;
  if (ksl.global[v_dice_drafted].Get() < Value(kTraySize) && Is(oldNest, -1)) EnemyAnswers(ksl);
}

// No nest took the die: home, and back into a nest list when it came from one (a 1 whose nest
// no longer takes it goes to the nest of its colour).
void ReturnHome(ksl::Context& ksl) {
  auto& d = ksl.self;
  d[v_x] = d[v_xnest].Get();
  d[v_y] = d[v_ynest].Get();
  if (Is(d[v_nest].Get(), -1)) return;
  if (Is(d[v_value].Get(), 1) && !ksl.Call(ksl_Script_die_in_nest, d[v_nest].Get()).Truth()) {
    d[v_nest] = d[v_color].Get();
  }
  ksl.Call(ksl_Script_die_add, d[v_nest].Get(), d[v_value].Get(), ksl.global[v_relocate].Get());
}

// The drop targets fade out; the one in the die's nest goes at once.
void DismissTargets(ksl::Context& ksl) {
  const Value nest = ksl.self[v_nest].Get();
  ksl.With(kObjDie, [&] {
    auto& t = ksl.self;
    if (!t[v_target].Get().Truth()) return;
    t[v_target_despawn] = Value(2) * t[v_target_anim_speed].Get();
    if (t[v_nest].Get() != nest) return;
    ksl.Call(ksl_Script_die_delete);
    ksl.Call(f_instance_destroy);
  });
}

// The nest stat whose stat button (the hero's value beside its row) lies under the die; -1 when
// none.
Value StatRowUnder(ksl::Context& ksl) {
  const Value buttons = ksl.Call(f_ds_list_create);
  const int32_t n = ksl.Call(f_instance_place_list, ksl.self[v_x].Get(), ksl.self[v_y].Get(), kObjBtn, buttons, true).Int();
  Value row = -1;
  for (int32_t i = 0; i < n && Is(row, -1); ++i) {
    ksl.With(ksl.Call(f_ds_list_find_value, buttons, i), [&] {
      const Value pos = ksl.self[v_pos].Get();
      if (Is(ksl.self[v_type].Get(), kStatButton) && pos >= Value(0) && pos < Value(kNestStats)) row = pos;
    });
  }
  ksl.Call(f_ds_list_destroy, buttons);
  return row;
}

}  // namespace

void battle::ReleaseDie(ksl::Context& ksl) {
  auto& d = ksl.self;
  auto& g = ksl.global;
  d[v_dragged] = false;
  if (Is(d[v_alignment].Get(), kEnemy) && !Flag(ksl, v_relocate)) {
    if (!Flag(ksl, v_can)) {
      // Discarded by the press: it goes.
      ksl.Call(ksl_Script_die_anim, "_despawn");
      d[v_nest] = -1;
      if (Is(g[v_dice_drafted].Get(), kTraySize) && Flag(ksl, v_draft)) ksl.Call(ksl_Script_AI_use_stamina, false);
      return;
    }
    g[v_can] -= 1;
    d[v_alignment] = kHero;
  }
  const Value oldNest = d[v_nest].Get();
  const Value nests = ksl.Call(f_ds_list_create);
  const int32_t count = ksl.Call(f_instance_place_list, d[v_x].Get(), d[v_y].Get(), kObjNest, nests, true).Int();
  bool placed = false, otherSide = false, wrongColour = false;
  for (int32_t i = 0; i < count && !placed; ++i) {
    const Value nest = ksl.Call(f_ds_list_find_value, nests, i);
    Value nestType, nestSide;
    ksl.With(nest, [&] {
      nestType = ksl.self[v_type].Get();
      nestSide = ksl.self[v_alignment].Get();
    });
    if (nestSide != d[v_alignment].Get()) {
      otherSide = true;
      continue;
    }
    if (nestType == d[v_nest].Get()) continue;
    if (!ksl.Call(ksl_Script_die_in_nest, nestType).Truth()) {
      wrongColour = true;
      continue;
    }
    placed = true;
    Place(ksl, nestType, oldNest);
  }
  // Over no nest but on the hero's value of a stat (its stat button, beside the row, whose hover
  // opens the stat's tooltip): that stat's row.
  if (!placed && count == 0 && Is(d[v_alignment].Get(), kHero)) {
    const Value row = StatRowUnder(ksl);
    if (!Is(row, -1) && row != d[v_nest].Get()) {
      if (ksl.Call(ksl_Script_die_in_nest, row).Truth()) {
        placed = true;
        Place(ksl, row, oldNest);
      } else {
        wrongColour = true;
      }
    }
  }
  if (!placed) {
    ReturnHome(ksl);
    // A die let go over a row that refuses it says why (let go elsewhere, it is only put back).
    if (wrongColour || otherSide) ksl.Call(ksl_Script_show_tooltip, ksl.Call(ksl_Script_gtxt, wrongColour ? kTextOnlyItsColour : kTextOwnRows));
  }
  DismissTargets(ksl);
  ksl.Call(f_ds_list_destroy, nests);
  ksl.Call(ksl_Script_sound_play, kSoundMove);
}
