// roll_dice(): one draft. Six colours are drawn from a weighted bag without replacement, sorted,
// and stand as six new dice on the tray with random faces and staggered spawns; then the draft's
// special rules: the smoke gem's flying icon, the tutorials' scripted dice, the digger's lock on
// its colour and the dice platform's shadow.
#include <cstdint>

#include "game/battle/BattleState.h"
#include "game/setup/AssetIndices.h"
#include "game/setup/ObjectIndices.h"

KV_GLOBAL(g_tutorial_progression);
KV_GLOBAL(g_bait_tutorial);
KV_GLOBAL(g_current_quest);
KV_GLOBAL(challenge);
KV_GLOBAL(challenge_rerolls);
KV_GLOBAL(g_challenge_mode);
KV_GLOBAL(g_pink_dice_tip);
KV_GLOBAL(g_enemy_ability);
KV_GLOBAL(g_die_xstep);
KV_GLOBAL(g_flying_icon_curve);
KV_VARIABLE(tech_used);
KV_VARIABLE(color);
KV_VARIABLE(value);
KV_VARIABLE(spawn_delay);
KV_VARIABLE(from_draft);
KV_VARIABLE(locked);
KV_VARIABLE(lock_time);
KV_VARIABLE(id);
KV_VARIABLE(sprite_index);
KV_VARIABLE(depth);
KV_VARIABLE(spd);
KV_VARIABLE(target_x);
KV_VARIABLE(target_y);
KV_VARIABLE(curve);
KV_VARIABLE(shadow_state);
KV_VARIABLE(shadow_speed);
KV_VARIABLE(shadow_time);
KV_FUNCTION(ds_list_create);
KV_FUNCTION(ds_list_add);
KV_FUNCTION(ds_list_clear);
KV_FUNCTION(ds_list_size);
KV_FUNCTION(ds_list_find_value);
KV_FUNCTION(ds_list_find_index);
KV_FUNCTION(ds_list_delete);
KV_FUNCTION(ds_list_set);
KV_FUNCTION(ds_list_sort);
KV_FUNCTION(ds_list_destroy);
KV_FUNCTION(irandom_range);

KV_DECLARE_SCRIPT(trace);
KV_DECLARE_SCRIPT(instance_create);
KV_DECLARE_SCRIPT(die_anim);
KV_DECLARE_SCRIPT(get_gem);
KV_DECLARE_SCRIPT(get_digger_lock_color);
KV_DECLARE_SCRIPT(set_icon_shine);
KV_DECLARE_SCRIPT(sound_play);

using ksl::Value;
using namespace battle;

namespace {

constexpr int32_t kDice = 6;
using namespace assets;
constexpr int32_t kLockAbility = 9;
constexpr int32_t kPinkAbility = 3;
constexpr int32_t kSmokeGem = 7;
constexpr int32_t kGemIconSprite = 50;
constexpr int32_t kLockPassive = 25;
// A digger's draft is drawn again until it holds the lock colour; after this many drafts the
// colour is put in by hand (the redraw has no bound of its own).
constexpr int32_t kMaxDrafts = 50;

// The tutorials' scripted dice: colour and face of dice 0 to 5 (-1: the rolled die stays).
struct ScriptedDraft {
  int8_t step;
  int8_t color[kDice];
  int8_t value[kDice];
};
constexpr ScriptedDraft kTutorialDrafts[] = {
    {2, {2, 2, 2, 3, 0, 0}, {1, 1, 1, 1, 6, 2}},     {4, {3, 3, 0, 0, 1, 1}, {1, 1, 1, 1, 4, 3}},
    {5, {3, 3, 3, 3, 1, 1}, {1, 1, 1, 1, 6, 6}},     {6, {1, 1, 1, 1, 0, 0}, {1, 1, 1, 1, 5, 6}},
    {8, {2, 0, 1, 0, 1, 2}, {1, 4, 1, 4, 1, 1}},     {13, {0, 1, 1, 0, 2, 0}, {5, 1, 4, 1, 1, 2}},
    {14, {-1, 3, -1, 2, -1, -1}, {-1, 3, -1, 6, -1, -1}},
};
constexpr ScriptedDraft kBaitDrafts[] = {
    {1, {0, 0, 1, 1, 1, 1}, {3, 3, 3, 3, 3, 3}},
    {4, {0, 0, 1, 1, 1, 1}, {3, 3, 6, 6, 5, 5}},
};

template <size_t N>
const ScriptedDraft* Scripted(const ScriptedDraft (&table)[N], const Value& step) {
  for (const ScriptedDraft& row : table) {
    if (step == Value(row.step)) return &row;
  }
  return nullptr;
}

void Append(ksl::Context& ksl, const Value& list, int32_t colour, int32_t times) {
  for (int32_t k = 0; k < times; ++k) ksl.Call(f_ds_list_add, list, colour);
}

// The bag of this draft: the four nest colours, the wild colour 4 where allowed, the pink 5
// for the enemies and quests that bring it.
void FillBag(ksl::Context& ksl, const Value& bag, int32_t ones, bool yellowAllowed) {
  auto& g = ksl.global;
  Append(ksl, bag, 0, 2);
  Append(ksl, bag, 1, ones);
  Append(ksl, bag, 3, 4);
  Append(ksl, bag, 2, 3);
  if (yellowAllowed) Append(ksl, bag, 4, 2);
  if (g[v_g_enemy_ability].Get() == Value(kPinkAbility)) Append(ksl, bag, 5, 2);
  if ((g[v_g_current_quest].Get() > Value(5) && g[v_g_pink_dice_tip].Get().Truth()) ||
      g[v_g_challenge_mode].Get().Truth()) {
    Append(ksl, bag, 5, 2);
  }
}

// Six colours out of the bag, without putting any back.
void Draw(ksl::Context& ksl, const Value& bag, const Value& draft) {
  for (int32_t i = 0; i < kDice; ++i) {
    const Value k = ksl.Call(f_irandom_range, 0, ksl.Call(f_ds_list_size, bag) - Value(1));
    ksl.Call(f_ds_list_add, draft, ksl.Call(f_ds_list_find_value, bag, k));
    ksl.Call(f_ds_list_delete, bag, k);
  }
}

// The digger locks the highest drafted die of its colour (the first of equal highest).
void LockDiggersColour(ksl::Context& ksl) {
  Value best = -1;
  Value bestValue = 0;
  ksl.With(kObjDie, [&] {
    auto& d = ksl.self;
    if (!d[v_from_draft].Get().Truth() || d[v_color].Get() != ksl.Call(ksl_Script_get_digger_lock_color)) return;
    if (d[v_value].Get() > bestValue) {
      bestValue = d[v_value].Get();
      best = d[v_id].Get();
    }
  });
  if (best >= Value(0)) {
    ksl.With(best, [&] {
      ksl.self[v_locked] = true;
      ksl.self[v_lock_time] = 1;
    });
  }
  ksl.Call(ksl_Script_set_icon_shine, false, kLockPassive, kEnemy);
}

// The smoke gem sends its icon from a drafted colour-4 die to the gem, which it wears down.
void SendGemIcon(ksl::Context& ksl, const Value& x, const Value& y) {
  const Value icon = ksl.Call(ksl_Script_instance_create, x, y, kObjFlyingIcon);
  const Value curve = ksl.global[v_g_flying_icon_curve].Get();
  ksl.With(icon, [&] {
    auto& s = ksl.self;
    s[v_sprite_index] = kGemIconSprite;
    s[v_depth] = -100;
    s[v_spd] = 0.025;
    s[v_target_x] = 120;
    s[v_target_y] = 242;
    s[v_curve] = curve;
  });
}

}  // namespace

KV_SCRIPT(roll_dice) {
  auto& g = ksl.global;
  const Value bag = ksl.Call(f_ds_list_create);
  const Value draft = ksl.Call(f_ds_list_create);
  const Value tutorial = g[v_g_tutorial_progression].Get();
  const bool challenge = g[v_challenge].Get().Truth();
  bool yellowAllowed = tutorial == Value(0) || tutorial > Value(11);
  if (g[v_g_current_quest].Get() == Value(1) && challenge) yellowAllowed = false;
  ksl.Call(ksl_Script_trace, "roll_dice");
  const Value techUsed = FirstField(ksl, kObjBattle, v_tech_used);
  const int32_t ones = At(techUsed, 0).Truth() && At(techUsed, 1).Truth() ? 1 : 3;
  const bool digger = g[v_g_enemy_ability].Get() == Value(kLockAbility);

  for (int32_t drafts = 1;; ++drafts) {
    ksl.Call(f_ds_list_clear, bag);
    ksl.Call(f_ds_list_clear, draft);
    FillBag(ksl, bag, ones, yellowAllowed);
    Draw(ksl, bag, draft);
    if (!digger) break;
    const Value lock = ksl.Call(ksl_Script_get_digger_lock_color);
    if (ksl.Call(f_ds_list_find_index, draft, lock) != Value(-1)) break;
    if (drafts == kMaxDrafts) {
      // The last die stands in for the colour: the first one may still be forced below.
      if (!lock.IsUndefined()) ksl.Call(f_ds_list_set, draft, kDice - 1, lock);
      break;
    }
  }

  if (tutorial == Value(11)) ksl.Call(f_ds_list_set, draft, 0, 4);
  if (g[v_g_current_quest].Get() > Value(5) && !g[v_g_pink_dice_tip].Get().Truth() && !challenge) {
    ksl.Call(f_ds_list_set, draft, 0, 5);
  }
  ksl.Call(f_ds_list_sort, draft, true);

  const ScriptedDraft* scripted[2] = {Scripted(kTutorialDrafts, tutorial),
                                      Scripted(kBaitDrafts, g[v_g_bait_tutorial].Get())};
  for (int32_t i = 0; i < kDice; ++i) {
    const Value x = Value(kTrayX) + Value(i) * g[v_g_die_xstep].Get();
    const Value die = ksl.Call(ksl_Script_instance_create, x, kTrayY, kObjDie);
    const Value colour = ksl.Call(f_ds_list_find_value, draft, i);
    ksl.With(die, [&] {
      auto& s = ksl.self;
      s[v_color] = colour;
      s[v_value] = ksl.Call(f_irandom_range, 1, 6);
      s[v_spawn_delay] = i * 2;
      s[v_from_draft] = true;
      ksl.Call(ksl_Script_die_anim, "_spawn");
      if (!challenge && ksl.Call(ksl_Script_get_gem) == Value(kSmokeGem) && s[v_color].Get() == Value(4)) {
        SendGemIcon(ksl, x, kTrayY);
      }
      for (const ScriptedDraft* row : scripted) {
        if (row == nullptr || row->color[i] < 0) continue;
        s[v_color] = row->color[i];
        s[v_value] = row->value[i];
      }
    });
  }
  ksl.Call(f_ds_list_destroy, bag);
  ksl.Call(f_ds_list_destroy, draft);
  ksl.Call(ksl_Script_sound_play, kSoundRoll);

  if (digger) LockDiggersColour(ksl);
  if (!(challenge && g[v_challenge_rerolls].Get() < Value(3))) {
    ksl.With(kObjControl, [&] {
      ksl.self[v_shadow_state] = 1;
      ksl.self[v_shadow_speed] = 2;
      ksl.self[v_shadow_time] = 0;
    });
  }
  return Value();
}
