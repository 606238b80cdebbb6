// The battle controller's opponent: a chest challenge (four stats the hero must match), an enemy
// or a boss (with its chapter's own set-up), then the battle's first status icons and the hints
// a first battle of a class or chapter shows.
#include <initializer_list>

#include "game/battle/BattleController.h"
#include "game/battle/BattleState.h"
#include "game/setup/AssetIndices.h"

// Prepares the enemy side of the battle's global tables and then starts the draft.
// SetUpChestChallenge fills that side itself from random points, while SetUpEnemyOrBoss hands it
// to generate_enemy and lets SetUpBoss adjust the result before new_draft runs.
// AddStartIconsAndHints works from the names, classes and flags in the globals, and delays its
// hints through the battle controller's alarms. Methods here write the controller's own fields
// through self, so it must be the current instance.
KV_DECLARE_SCRIPT(get_chapter);
KV_DECLARE_SCRIPT(new_draft);
KV_DECLARE_SCRIPT(create_btn);
KV_DECLARE_SCRIPT(get_btn_text);
KV_DECLARE_SCRIPT(create_bottom_bar_btn);
KV_DECLARE_SCRIPT(generate_enemy);
KV_DECLARE_SCRIPT(enemy_has_ability);
KV_DECLARE_SCRIPT(add_enemy_ability);
KV_DECLARE_SCRIPT(set_enemy_stats);
KV_DECLARE_SCRIPT(parallax_init);
KV_DECLARE_SCRIPT(sound_play);
KV_DECLARE_SCRIPT(change_quest_progression);
KV_DECLARE_SCRIPT(create_status_effect);
KV_DECLARE_SCRIPT(gtxt);

KV_GLOBAL(g_base_value);
KV_GLOBAL(g_stat_value);
KV_GLOBAL(g_body);
KV_GLOBAL(g_life);
KV_GLOBAL(g_wounds);
KV_GLOBAL(g_character_name);
KV_GLOBAL(g_character_class);
KV_GLOBAL(g_character_tutorial);
KV_GLOBAL(g_character_dice);
KV_GLOBAL(g_AI_level);
KV_GLOBAL(g_difficulty);
KV_GLOBAL(g_dungeon_floor);
KV_GLOBAL(g_quest_progression);
KV_GLOBAL(g_quest_intro);
KV_GLOBAL(g_current_quest_slot);
KV_GLOBAL(g_challenge_mode);
KV_GLOBAL(g_tutorial_progression);
KV_GLOBAL(finale_progression);
KV_GLOBAL(boss);
KV_GLOBAL(challenge_rerolls);
KV_GLOBAL(challenge_passed);
KV_GLOBAL(in_building);
KV_GLOBAL(ember_of_destruction);
KV_GLOBAL(drop_of_nourishment);
KV_GLOBAL(shield_of_courage);
KV_GLOBAL(efficient_passive);
KV_VARIABLE(reroll_time);
KV_VARIABLE(max_reroll_time);
KV_VARIABLE(cart_time);
KV_VARIABLE(kohler_x);
KV_VARIABLE(character_hint);
KV_VARIABLE(ability_hint);
KV_VARIABLE(new_draft_time);
KV_VARIABLE(alarm);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(xstart);
KV_VARIABLE(ystart);
KV_FUNCTION(clamp);
KV_FUNCTION(irandom);
KV_FUNCTION(string);
KV_FUNCTION(string_pos);
KV_FUNCTION(string_width);
KV_FUNCTION(show_debug_message);
KV_FUNCTION(ds_list_create);
KV_FUNCTION(ds_exists);

using ksl::Value;

namespace battle {
namespace {

constexpr int32_t kChestBodySlots = 61;
constexpr int32_t kChallengeButton = 114;
constexpr int32_t kBottomBarButton = 128;
constexpr int32_t kCorruptAbility = 5;
constexpr int32_t kNecromancerAbility = 11;
using namespace assets;

Value EnemyName(ksl::Context& ksl) { return At(ksl.global[v_g_character_name].Get(), kEnemy); }

// Runs after generate_enemy and before new_draft, so what it sets replaces the ordinary enemy's
// values in time for the draft.
void SetUpBoss(ksl::Context& ksl) {
  auto& g = ksl.global;
  ksl.Call(f_show_debug_message, "boss");
  // This overrides the level the caller derived from the enemy's ability: a boss gets 1 on
  // difficulty 0 and 2 on any other.
  g[v_g_AI_level] = g[v_g_difficulty].Get() == Value(0) ? 1 : 2;
  const Value chapter = ksl.Call(ksl_Script_get_chapter);
  const bool deep = g[v_g_dungeon_floor].Get() >= Value(4);
  if (chapter == Value(1)) {
    ksl.With(kObjBg, [&] { ksl.Call(ksl_Script_parallax_init); });
    ksl.Call(ksl_Script_sound_play, kSoundKohlerTheme, true);
    // Progress moves on only from exactly this step, so a battle entered at another step leaves
    // the quest alone.
    if (g[v_g_quest_progression].Get() == Value(8)) ksl.Call(ksl_Script_change_quest_progression);
    ksl.self[v_cart_time] = 0;
  } else if (chapter == Value(3) && deep) {
    // The name comes from the global table, not from the caller's local one, which may have been
    // swapped for the necromancer's.
    TakeEnemyStats(ksl, EnemyName(ksl));
  } else if (chapter == Value(6) && deep) {
    // One new list for each stat with a dice nest, ATK to SPD; stamina has none.
    for (int32_t k = 0; k < kNestStats; ++k) g[v_g_character_dice][k] = ksl.Call(f_ds_list_create);
    if (g[v_g_quest_progression].Get() == Value(30009)) ksl.Call(ksl_Script_change_quest_progression);
    // Inside With, self is each inventory button in turn, so every one goes back to the position
    // it was created at.
    ksl.With(kObjInvBtn, [&] {
      ksl.self[v_x] = ksl.self[v_xstart].Get();
      ksl.self[v_y] = ksl.self[v_ystart].Get();
    });
  }
  ksl.self[v_kohler_x] = 0;
}

// The description's text id must directly follow the name's: 3057 names the icon and 3058
// describes it.
void StatusIcon(ksl::Context& ksl, int32_t index, int32_t nameText, int32_t side) {
  ksl.Call(ksl_Script_create_status_effect, index, ksl.Call(ksl_Script_gtxt, nameText),
           ksl.Call(ksl_Script_gtxt, nameText + 1), side);
}

}  // namespace

void TakeEnemyStats(ksl::Context& ksl, const Value& name) {
  const Value stats = ksl.Call(ksl_Script_set_enemy_stats, name, Value(), Value(), Value());
  // The bound is inclusive, so six entries are copied. Entry 5 is the life, stored in base row 5
  // as well as in g_life; entry 4 also becomes the current stamina. The current ATK to SPD values
  // are not touched.
  for (int32_t k = 0; k <= kStats; ++k) SetCell(ksl, v_g_base_value, k, kEnemy, At(stats, k));
  ksl.global[v_g_life][kEnemy] = At(stats, 5);
  SetCell(ksl, v_g_stat_value, kSta, kEnemy, At(stats, 4));
}

bool DsExists(ksl::Context& ksl, const Value& id, int32_t kind) {
  // An undefined id stops at the number test and answers false without reaching ds_exists.
  return id.IsNumber() && ksl.Call(f_ds_exists, id, kind).Truth();
}

void SetUpChestChallenge(ksl::Context& ksl) {
  auto& g = ksl.global;
  const Value level = ksl.Call(f_clamp, ksl.Call(ksl_Script_get_chapter), 1, 5);
  // Chapter 1 gives 18 points and chapter 5 gives 26; the clamp holds later chapters at 26.
  const int32_t pool = 16 + 2 * level.Int();
  ksl.Call(f_show_debug_message, Value("pool size--") + ksl.Call(f_string, pool));
  for (int32_t k = 0; k < kNestStats; ++k) SetCell(ksl, v_g_base_value, k, kEnemy, 1);
  // Indices 0 to 60 are cleared, one slot more than kBodySlots counts.
  for (int32_t k = 0; k < kChestBodySlots; ++k) SetCell(ksl, v_g_body, k, kEnemy, false);
  for (int32_t i = 0; i < pool; ++i) {
    // irandom includes its upper bound, so each point lands on one of the four stats 0 to 3. Since
    // each starts at 1, none ends below 1, and in chapter 1 the four add up to 4 + 18 = 22.
    const int32_t r = ksl.Call(f_irandom, 3).Int();
    SetCell(ksl, v_g_base_value, r, kEnemy, Cell(ksl, v_g_base_value, r, kEnemy) + Value(1));
  }
  for (int32_t k = 0; k < 3; ++k) ksl.self[v_reroll_time][k] = 0;
  ksl.self[v_max_reroll_time] = 15;
  g[v_in_building] = false;
  g[v_challenge_rerolls] = 3;
  g[v_challenge_passed] = false;
  ksl.Call(ksl_Script_new_draft);
  const Value width = ksl.Call(f_string_width, ksl.Call(ksl_Script_get_btn_text, kChallengeButton));
  // 240 is the middle of the 480-wide drawing space. A text 60 wide puts the button at 240 - 30 -
  // 23 = 187, so it stays centred as the text's length changes.
  ksl.Call(ksl_Script_create_btn, Value(240) - width / Value(2) - Value(23), 120, kChallengeButton);
  ksl.Call(ksl_Script_create_bottom_bar_btn, kBottomBarButton);
  g[v_g_wounds][kEnemy] = 0;
  g[v_g_life][kEnemy] = 3;
  g[v_g_character_name][kEnemy] = "chest";
  // Two tutorial steps replace the chest's current stats with fixed ones, written after new_draft;
  // the random base values stay as rolled.
  const Value progression = g[v_g_tutorial_progression].Get();
  if (progression == Value(13)) {
    const int32_t first = g[v_g_difficulty].Get() == Value(0) ? 9 : 8;
    const int32_t stats[kNestStats] = {first, 4, 3, 7};
    for (int32_t k = 0; k < kNestStats; ++k) SetCell(ksl, v_g_stat_value, k, kEnemy, stats[k]);
  } else if (progression == Value(15)) {
    const int32_t stats[kNestStats] = {3, 3, 4, 4};
    for (int32_t k = 0; k < kNestStats; ++k) SetCell(ksl, v_g_stat_value, k, kEnemy, stats[k]);
  }
}

void SetUpEnemyOrBoss(ksl::Context& ksl) {
  auto& g = ksl.global;
  // Greed comes in as the necromancer until the finale brings it (alarm 9).
  Value name = EnemyName(ksl);
  // Only the local name changes; the table keeps "greed", which is why AddStartIconsAndHints
  // repeats this test.
  if (name == Value("greed") && g[v_finale_progression].Get() < Value(2)) name = "necromancer";
  ksl.Call(ksl_Script_generate_enemy, name);
  // For a boss this level is only provisional, as SetUpBoss sets it again.
  g[v_g_AI_level] = ksl.Call(ksl_Script_enemy_has_ability, kCorruptAbility).Truth() ? 2 : 1;
  if (g[v_boss].Get().Truth()) SetUpBoss(ksl);
  ksl.Call(ksl_Script_new_draft, true);
}

void AddStartIconsAndHints(ksl::Context& ksl) {
  auto& g = ksl.global;
  auto& s = ksl.self;
  const int32_t c = g[v_g_character_class].Get().Int();
  // Class 2 gets icon 30 with texts 3059 and 3060, matching its row in kCharacterClasses. Class 0
  // is left out because its icon, 32, depends on efficient_passive below.
  if (c >= 1 && c <= 3) StatusIcon(ksl, 28 + c, 3055 + 2 * c, kHero);
  for (int32_t side = kHero; side <= kEnemy; ++side) {
    if (At(g[v_ember_of_destruction].Get(), side).Truth()) StatusIcon(ksl, 13, 3025, side);
    if (At(g[v_drop_of_nourishment].Get(), side).Truth()) StatusIcon(ksl, 14, 3027, side);
    if (At(g[v_shield_of_courage].Get(), side).Truth()) StatusIcon(ksl, 15, 3029, side);
  }
  const Value name = EnemyName(ksl);
  // Greed before finale stage 2 fights as the necromancer, so it needs that ability too; from
  // stage 2 on it does not get it here.
  if (name == Value("necromancer") || (name == Value("greed") && g[v_finale_progression].Get() < Value(2))) {
    ksl.Call(ksl_Script_add_enemy_ability, kNecromancerAbility);
  }
  if (g[v_efficient_passive].Get().Truth()) {
    StatusIcon(ksl, 32, 3065, kHero);
    // Entry 0 is marked as soon as the hint is scheduled, so later battles skip it.
    if (!At(g[v_g_character_tutorial].Get(), 0).Truth()) {
      g[v_g_character_tutorial][0] = true;
      s[v_character_hint] = true;
      s[v_ability_hint] = 32;
      // The alarm fires after 40 steps. The chapter hint below sets the same alarm to the same
      // delay, so the two can coincide without moving it.
      s[v_alarm][7] = 40;
    }
  }
  const Value intro = At(g[v_g_quest_intro].Get(), g[v_g_current_quest_slot].Get().Int());
  if (ksl.Call(ksl_Script_get_chapter) == Value(2) && !g[v_g_challenge_mode].Get().Truth() && intro == Value(2) &&
      ksl.Call(f_string_pos, "corrupted", name).Truth()) {
    s[v_alarm][7] = 40;
    s[v_new_draft_time] = 0;
  }
  // Class 0 has its hint above and is excluded here. For the others the entry is only read, not
  // marked, at this point.
  if (c != 0 && !At(g[v_g_character_tutorial].Get(), c).Truth()) {
    s[v_alarm][6] = 40;
    s[v_new_draft_time] = 0;
  }
}

}  // namespace battle
