// The end actions of the conversations: what a closed dialogue box leads to, keyed on its
// conversation number and run with the box as `self` (the Step calls them once, and every step
// while a boss or finale scene counts `preboss_wait` down). An action that does not destroy the
// box leaves it closed and idle until the next conversation replaces it.
#include <cstdint>

#include <initializer_list>
#include <utility>

#include "game/dialogue/Dialogue.h"
#include "game/items/ItemRecord.h"
#include "game/ui/Buttons.h"

KV_GLOBAL(g_paused);
KV_GLOBAL(g_was_paused);
KV_GLOBAL(g_tutorial_progression);
KV_GLOBAL(g_current_quest);
KV_GLOBAL(g_current_quest_slot);
KV_GLOBAL(g_quest_intro);
KV_GLOBAL(g_quest_progression);
KV_GLOBAL(g_dungeon_floor);
KV_GLOBAL(boss_transition);
KV_GLOBAL(g_character_class);
KV_GLOBAL(g_character_name);
KV_GLOBAL(g_attack_number);
KV_GLOBAL(g_body);
KV_GLOBAL(g_wounds);
KV_GLOBAL(g_life);
KV_GLOBAL(g_stat_value);
KV_GLOBAL(g_base_value);
KV_GLOBAL(g_word_on_a_wall);
KV_GLOBAL(g_greed_trading);
KV_GLOBAL(g_challenge_mode);
KV_GLOBAL(g_new_draft_queue);
KV_GLOBAL(finale_progression);
KV_VARIABLE(alarm);
KV_VARIABLE(id);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(type);
KV_VARIABLE(visible);
KV_VARIABLE(object_index);
KV_VARIABLE(fleet);
KV_VARIABLE(character);
KV_VARIABLE(dialog);
KV_VARIABLE(gp_btn_autohover);
KV_VARIABLE(quest_time);
KV_VARIABLE(quest_anim_speed);
KV_VARIABLE(quest_inc);
KV_VARIABLE(new_draft_time);
KV_VARIABLE(character_hint);
KV_VARIABLE(ability_hint);
KV_VARIABLE(fade_text);
KV_VARIABLE(shard_name);
KV_VARIABLE(shard_desc);
KV_VARIABLE(gp_battle_previous_dice_drafted);
KV_VARIABLE(preboss_wait);
KV_VARIABLE(preboss_timer);
KV_VARIABLE(preboss_x);
KV_VARIABLE(preboss_y);
KV_VARIABLE(preboss_heroes_timer);
KV_VARIABLE(preboss_heroes_type);
KV_VARIABLE(preboss_heroes_img);
KV_VARIABLE(finale_fadeout);
KV_VARIABLE(finale_timer);
KV_VARIABLE(finale_ext1);
KV_VARIABLE(finale_ext2);
KV_VARIABLE(finale_ext3);
KV_VARIABLE(finale_ext4);
KV_VARIABLE(finale_factor);
KV_VARIABLE(finale_dialog_ended);
KV_VARIABLE(finale_frame);
KV_VARIABLE(finale_state);
KV_FUNCTION(instance_destroy);
KV_FUNCTION(instance_exists);
KV_FUNCTION(event_user);
KV_FUNCTION(array_create);
KV_FUNCTION(sprite_get_number);
KV_FUNCTION(ds_queue_enqueue);

KV_DECLARE_SCRIPT(gtxt);
KV_DECLARE_SCRIPT(show_tooltip);
KV_DECLARE_SCRIPT(show_unlocked_popup);
KV_DECLARE_SCRIPT(show_gem_equip_tip);
KV_DECLARE_SCRIPT(screen_fade);
KV_DECLARE_SCRIPT(sound_play);
KV_DECLARE_SCRIPT(bgm_play);
KV_DECLARE_SCRIPT(bgm_stop);
KV_DECLARE_SCRIPT(bgm_set_fade);
KV_DECLARE_SCRIPT(change_quest_progression);
KV_DECLARE_SCRIPT(save_quest_progression);
KV_DECLARE_SCRIPT(get_chapter);
KV_DECLARE_SCRIPT(award_achievement);
KV_DECLARE_SCRIPT(generate_floor);
KV_DECLARE_SCRIPT(find_current_room);
KV_DECLARE_SCRIPT(new_draft);
KV_DECLARE_SCRIPT(heal);
KV_DECLARE_SCRIPT(set_anim_state);
KV_DECLARE_SCRIPT(start_boss_battle);
KV_DECLARE_SCRIPT(AI_use_stamina);
KV_DECLARE_SCRIPT(set_enemy_stats);
KV_DECLARE_SCRIPT(set_enemy_attacks);
KV_DECLARE_SCRIPT(inv_init);
KV_DECLARE_SCRIPT(inv_push);
KV_DECLARE_SCRIPT(advance_finale_progression);
KV_DECLARE_SCRIPT(trace);

using ksl::Value;
using namespace dialogue;

namespace {

constexpr int32_t kHero = 0;
// Second index of the statistics tables and direct index of the life, wounds and name tables. It
// equals kEnemyItems by value, but that one numbers an item container, so the two are not
// interchangeable.
constexpr int32_t kEnemy = 1;
constexpr int32_t kEnemyItems = 1;  // container of the enemy's items
constexpr int32_t kStamina = 4;     // row of g_stat_value
constexpr int32_t kQuestButton = 144;
constexpr int32_t kStructureFleetTarget = 33;
constexpr int32_t kStructureGreed = 34;
// Larger than the 32-bit maximum of 2147483647, hence the 64-bit type here and the special
// handling in FinaleEnd.
constexpr int64_t kFinaleEndWait = 10000000000;  // never runs out by itself

// A thin set of shortcuts over the script context, made anew for each call of RunEndAction. It
// keeps a reference, so it must not outlive that context.
struct End {
  ksl::Context& ksl;

  // This is whatever instance is `self` at the moment, not a fixed box. Inside a ForEach body it
  // is the visited instance, so anything needed from the box has to be read before the loop or
  // written through its saved id.
  ksl::Scope& box() const { return ksl.self; }
  ksl::Scope& g() const { return ksl.global; }
  // Called without an argument, instance_destroy removes the current `self`. It therefore belongs
  // outside ForEach bodies, where it would remove the visited instance instead of the box.
  void DestroyBox() const { ksl.Call(f_instance_destroy); }
  template <typename Body>
  void ForEach(int32_t object, Body&& body) const { ksl.With(object, body); }
  // Sets the alarm of the current `self`: called directly it arms the box, as conversation 71
  // does, and inside ForEach it arms the visited battle, map or control.
  void Alarm(int32_t n, const Value& steps) const { ksl::Member(ksl.self.Object(), v_alarm.Id(), n) = steps; }
  // The boss and finale scenes raise both flags. GameEnd and conversation 71 set g_paused alone,
  // so this is not a drop-in replacement there.
  void Pause() const {
    g()[v_g_paused] = true;
    g()[v_g_was_paused] = true;
  }
  void FocusOnBox() const {
    box()[v_preboss_x] = box()[v_x].Get();
    box()[v_preboss_y] = box()[v_y].Get();
  }
  Value Text(int32_t id) const { return ksl.Call(ksl_Script_gtxt, id); }
  Value Chapter() const { return ksl.Call(ksl_Script_get_chapter); }
  void QuestSlot(const Value& value) const { g()[v_g_quest_intro][g()[v_g_current_quest_slot].Get().Int()] = value; }
  void Enemy(const ksl::Name& table, const Value& value) const { g()[table][kEnemy] = value; }
  // These tables are indexed by row first and side second, the reverse of what a per-enemy record
  // would suggest, so the write goes to the inner array of the row and leaves the hero's entry
  // alone.
  void EnemyCell(const ksl::Name& table, int32_t row, const Value& value) const {
    g()[table][row].SetInner(kEnemy, value);
  }
  bool InMap() const { return buttons::Room() == kRoomMap; }
};

void QuestBannerUp(const End& e) {
  e.ForEach(kObjControl, [&] {
    e.ksl.self[v_quest_time] = e.ksl.self[v_quest_anim_speed].Get();
    e.ksl.self[v_quest_inc] = 1;
  });
}

// Marks the current quest 4, or 5 in chapter 3, and saves before counting. With slots 4, 4 and 3,
// where the last is current, the mark makes three finished and the chapter's achievement follows;
// with 4, 2 and 3 the count stops at two. Chapters other than 2 and 3 award nothing.
void QuestDone(const End& e) {
  const bool third = e.Chapter() == Value(3);
  e.QuestSlot(third ? 5 : 4);
  e.ksl.Call(ksl_Script_save_quest_progression);
  e.ForEach(kObjMap, [&] { e.Alarm(6, 1); });
  int32_t done = 0;
  for (int32_t slot = 0; slot < 3; ++slot) {
    // Uses at least 4 rather than exactly 4, because a finished quest may already stand at 5.
    if (e.g()[v_g_quest_intro][slot].Get() >= Value(4)) ++done;
  }
  if (done < 3) return;
  const Value chapter = e.Chapter();
  if (chapter == Value(2)) e.ksl.Call(ksl_Script_award_achievement, "CHAPTER_2");
  if (chapter == Value(3)) e.ksl.Call(ksl_Script_award_achievement, "CHAPTER_3");
}

// The hint of a quest button's conversation is its click.
void ClickQuestButton(const End& e) {
  // Read before the loop, since inside it `type` is the button's own kind and the conversation
  // number is in the button's `dialog`.
  const Value type = e.box()[v_type].Get();
  e.ForEach(kObjBtn, [&] {
    auto& b = e.ksl.self;
    if (b[v_type].Get() == Value(kQuestButton) && b[v_dialog].Get() == type) e.ksl.Call(f_event_user, 2);
  });
}

void AimPadAtHero(const End& e) {
  if (!buttons::GamepadMode(e.ksl)) return;
  const Value hero = e.g()[v_g_character_class].Get();
  e.ForEach(kObjBtn, [&] {
    auto& b = e.ksl.self;
    if (b[v_type].Get() != Value(kQuestButton) || b[v_character].Get() != hero) return;
    // The button's id is taken before the inner With, where `self` becomes the control and the
    // button could no longer be reached.
    const Value button = b[v_id].Get();
    e.ksl.With(kObjControl, [&] { e.ksl.self[v_gp_btn_autohover] = button; });
  });
}

// The boss's stats by name (the statistics may borrow another's): base values, life, stamina.
void BossStats(const End& e, const Value& statsName) {
  const Value stats = e.ksl.Call(ksl_Script_set_enemy_stats, statsName, Value(), Value(), Value());
  e.ksl.Call(ksl_Script_set_enemy_attacks, statsName);
  for (int32_t i = 0; i <= 5; ++i) e.EnemyCell(v_g_base_value, i, items::At(stats, i));
  e.Enemy(v_g_wounds, 0);
  e.Enemy(v_g_life, items::At(stats, 5));
  e.EnemyCell(v_g_stat_value, kStamina, items::At(stats, 4));
}

void NameBoss(const End& e, const char* name) {
  e.g()[v_g_word_on_a_wall] = "";
  e.Enemy(v_g_character_name, name);
  e.Enemy(v_g_attack_number, 0);
}

// Counts a scene down; true on the call after it ran out (the scene finishes now).
bool SceneCountdown(const End& e) {
  // The wait doubles as the scene's state: -1 not started, above 0 running, -2 finished. A start
  // value of 30 gives 30 calls that answer false, including the one that set it, and the 31st
  // answers true. The caller must stop calling after that, as a further call would answer true
  // again.
  if (e.box()[v_preboss_wait].Get() > Value(0)) {
    e.box()[v_preboss_wait] -= 1;
    return false;
  }
  e.box()[v_preboss_wait] = -2;
  return true;
}

void FleetScene(const End& e) {
  auto& box = e.box();
  // Setup runs on the first call alone, because it replaces the -1 with 90. The quest slot is set
  // to 3 and saved before the countdown begins, not when the battle starts.
  if (box[v_preboss_wait].Get() == Value(-1)) {
    e.QuestSlot(3);
    e.ksl.Call(ksl_Script_save_quest_progression);
    e.Pause();
    e.ksl.Call(ksl_Script_bgm_set_fade, 0, 0.01);
    box[v_preboss_wait] = 90;
    box[v_preboss_timer] = 0;
    e.ksl.Call(ksl_Script_sound_play, 144);
    if (e.InMap()) {
      const Value me = box[v_id].Get();
      e.ForEach(kObjMapInteractable, [&] {
        // Leaves the body for this instance and moves on to the next. The position of a fleet
        // instance is copied to the box through `me`, because `self` is the map object here; with
        // several, the last one visited wins.
        if (!e.ksl.self[v_fleet].Get().Truth()) return;
        e.ksl.self[v_visible] = false;
        const Value x = e.ksl.self[v_x].Get(), y = e.ksl.self[v_y].Get();
        e.ksl.With(me, [&] {
          e.ksl.self[v_preboss_x] = x;
          e.ksl.self[v_preboss_y] = y;
        });
      });
    }
  }
  // The same countdown as SceneCountdown, written out because something happens along the way:
  // starting from 90, the 70th call leaves 20 and triggers the sound and the change of focus. The
  // 91st call falls through to the battle setup.
  if (box[v_preboss_wait].Get() > Value(0)) {
    box[v_preboss_wait] -= 1;
    if (box[v_preboss_wait].Get() == Value(20)) {
      e.ksl.Call(ksl_Script_sound_play, 3);
      if (e.InMap()) {
        const Value s = e.ksl.Call(ksl_Script_find_current_room, kStructureFleetTarget);
        // The order of the tests matters: -1 means no room was found, and the object is read only
        // after the instance is known to exist. If a test fails, the focus stays where it was.
        if (s != Value(-1) && e.ksl.Call(f_instance_exists, s).Truth() &&
            ksl::Scope(s.Object())[v_object_index].Get() == Value(kObjMapInteractable)) {
          box[v_preboss_x] = ksl::Scope(s.Object())[v_x].Get();
          box[v_preboss_y] = ksl::Scope(s.Object())[v_y].Get();
        }
      }
    }
    return;
  }
  box[v_preboss_wait] = -2;
  e.ksl.Call(ksl_Script_inv_init, kEnemyItems);
  e.ksl.Call(ksl_Script_inv_push, kEnemyItems, 73, 50);
  // Switches off body rows 1 to 6 and switches on row 7 for the enemy.
  for (int32_t row = 1; row <= 7; ++row) e.EnemyCell(v_g_body, row, row == 7);
  // The fleet gets its wounds, life and stamina directly and does not go through BossStats, so
  // g_base_value is not written here.
  e.Enemy(v_g_wounds, 0);
  e.Enemy(v_g_life, 3);
  e.EnemyCell(v_g_stat_value, kStamina, 5);
  NameBoss(e, "fleet");
  e.ksl.Call(ksl_Script_set_enemy_attacks, "fleet");
  e.ksl.Call(ksl_Script_start_boss_battle);
}

void NecromancerScene(const End& e) {
  auto& box = e.box();
  if (box[v_preboss_wait].Get() == Value(-1)) {
    e.ksl.Call(ksl_Script_bgm_set_fade, 0, 0.01);
    e.Pause();
    box[v_preboss_wait] = 30;
    // This scene has no map structure to look at, so the focus stays at the box's own position.
    e.FocusOnBox();
  }
  if (!SceneCountdown(e)) return;
  e.ksl.Call(ksl_Script_inv_init, kEnemyItems);
  // In challenge mode item 72 goes in first, ahead of item 73, which is pushed either way.
  if (e.g()[v_g_challenge_mode].Get().Truth()) e.ksl.Call(ksl_Script_inv_push, kEnemyItems, 72);
  e.ksl.Call(ksl_Script_inv_push, kEnemyItems, 73, 50);
  NameBoss(e, "necromancer");
  BossStats(e, "necromancer");
  e.ksl.Call(ksl_Script_start_boss_battle, 1);
  // Progress moves on only from exactly 30001, so reaching this scene at another stage leaves the
  // quest line as it is.
  if (e.g()[v_g_quest_progression].Get() == Value(30001)) e.ksl.Call(ksl_Script_change_quest_progression);
}

void GreedScene(const End& e) {
  auto& box = e.box();
  if (box[v_preboss_wait].Get() == Value(-1)) {
    e.ksl.Call(ksl_Script_bgm_stop);
    e.Pause();
    box[v_preboss_wait] = 90;
    box[v_preboss_timer] = 0;
    e.ForEach(kObjDialog, [&] {
      for (const ksl::Name* f : {&v_preboss_heroes_timer, &v_preboss_heroes_img, &v_preboss_heroes_type}) {
        // A separate array of four entries, all -1, is created for each field of each box, so
        // writing one does not change the others.
        e.ksl.self[*f] = e.ksl.Call(f_array_create, 4, -1);
      }
    });
    if (e.InMap()) {
      const Value me = box[v_id].Get();
      e.ForEach(kObjMapInteractable, [&] {
        auto& m = e.ksl.self;
        if (m[v_type].Get() == Value(kStructureFleetTarget)) m[v_visible] = false;
        if (m[v_type].Get() != Value(kStructureGreed)) return;
        const Value x = m[v_x].Get(), y = m[v_y].Get();
        e.ksl.With(me, [&] {
          e.ksl.self[v_preboss_x] = x;
          e.ksl.self[v_preboss_y] = y;
        });
      });
    }
  }
  if (!SceneCountdown(e)) return;
  e.ksl.Call(ksl_Script_inv_init, kEnemyItems);
  // Unlike the other two boss scenes, the battle is started before the name and statistics are
  // written, so the values below are the ones that stand after the call.
  e.ksl.Call(ksl_Script_start_boss_battle, 2);
  NameBoss(e, "greed");
  e.g()[v_g_greed_trading] = false;
  // Before the finale greed fights with the necromancer's numbers.
  BossStats(e, e.g()[v_finale_progression].Get() < Value(2) ? "necromancer" : "greed");
}

void FinaleScene(const End& e) {
  auto& box = e.box();
  // Outside finale stage 2 there is no scene to play and the box simply closes.
  if (e.g()[v_finale_progression].Get() != Value(2)) {
    e.DestroyBox();
    return;
  }
  if (box[v_preboss_wait].Get() == Value(-1)) {
    // Without a battle instance the wait stays 0, and SceneCountdown below then finishes the scene
    // in the same call.
    Value wait = 0;
    bool first = true;
    e.ForEach(kObjBattle, [&] {
      if (!first) return;
      first = false;
      auto& b = e.ksl.self;
      const Value six = 6;
      // The wait is the sum of the scene's parts: six steps for each frame of two sprites, the
      // four extensions, and 108 and 372 steps scaled by the factor, which make 480 at a factor of
      // 1. A change to the length of any part has to be repeated in this sum.
      wait = b[v_finale_ext1].Get() + six * e.ksl.Call(f_sprite_get_number, 565) + b[v_finale_ext2].Get() +
             six * e.ksl.Call(f_sprite_get_number, 807) + b[v_finale_ext3].Get() +
             Value(108) * b[v_finale_factor].Get() + Value(372) * b[v_finale_factor].Get() + b[v_finale_ext4].Get();
    });
    box[v_preboss_wait] = wait;
    e.Pause();
    e.FocusOnBox();
    e.ksl.Call(ksl_Script_bgm_play, 33, 1);
    e.ForEach(kObjBattle, [&] {
      e.ksl.self[v_finale_timer] = 0;
      e.ksl.Call(ksl_Script_set_anim_state, kEnemy, "_idle_0");
    });
  }
  // The answer is not needed, as nothing is started here. What matters is the -2 it leaves, the
  // value from which FinaleEnd begins.
  SceneCountdown(e);
}

void FinaleEnd(const End& e) {
  auto& box = e.box();
  // Set before the stage is checked, so the battle learns that the dialogue has ended at every
  // stage, even when this function then returns and leaves the box in place.
  e.ForEach(kObjBattle, [&] { e.ksl.self[v_finale_dialog_ended] = true; });
  if (e.g()[v_finale_progression].Get() != Value(2)) return;
  // Starts on the finished mark -2, not on -1 as the boss scenes do. The same call goes on to
  // count once, leaving 9999999999.
  if (box[v_preboss_wait].Get() == Value(-2)) {
    Value endless;
    RValue_FromInt64(endless.Raw(), kFinaleEndWait);
    box[v_preboss_wait] = endless;
    e.Pause();
    e.FocusOnBox();
    e.ForEach(kObjBattle, [&] {
      e.ksl.self[v_finale_frame] = 45;
      e.ksl.self[v_finale_state] = 1;
      e.ksl.self[v_finale_timer] = 271;
    });
  }
  const Value wait = box[v_preboss_wait].Get();
  if (wait > Value(0)) {
    Value one;  // the count stays a 64-bit integer
    RValue_FromInt64(one.Raw(), 1);
    // Subtracting a plain 1 is kept for waits of another kind; a 64-bit wait takes away a 64-bit
    // one.
    box[v_preboss_wait] = wait.Kind() == KIND_INT64 ? wait - one : wait - Value(1);
    return;
  }
  // A value of its own, because -2 would start the endless wait again if the action were run once
  // more.
  box[v_preboss_wait] = -3;
  e.ksl.Call(ksl_Script_advance_finale_progression);
  e.DestroyBox();
}

void GameEnd(const End& e) {
  e.ksl.Call(ksl_Script_trace, "game end (final boss defeated)");
  // The picture's fadeout and the music's fade get the same 1/180 and should be changed together.
  // The box is not destroyed, since it holds the fadeout value.
  e.box()[v_finale_fadeout] = 1.0 / 180;
  e.ksl.Call(ksl_Script_bgm_set_fade, 0, 1.0 / 180);
  e.g()[v_g_paused] = true;
}

void NextFloor(const End& e) {
  // Raised before generate_floor is called, so the new floor is built with the new number in
  // place.
  e.g()[v_g_dungeon_floor] += 1;
  e.ksl.Call(ksl_Script_generate_floor);
}

}  // namespace

namespace dialogue {

bool RunEndAction(ksl::Context& ksl, const Value& type) {
  // Fractions are refused because the switch works on whole numbers: 45.5 would otherwise be cut
  // to an integer and could start a boss scene.
  if (!type.IsNumber() || type.Real() != double(type.Int())) return false;
  const End e{ksl};
  auto& g = ksl.global;
  switch (type.Int()) {
    case 0:
      e.ForEach(kObjTutorial, [&] { e.Alarm(3, 200); });
      ksl.Call(ksl_Script_screen_fade);
      e.DestroyBox();
      break;
    case 2: ksl.Call(ksl_Script_screen_fade); break;
    case 71:
      g[v_g_tutorial_progression] += 1;
      ksl.Call(ksl_Script_AI_use_stamina, true);
      g[v_g_paused] = true;
      e.Alarm(2, 60);
      break;
    case 76:
      g[v_g_tutorial_progression] += 1;
      e.DestroyBox();
      ksl.Call(ksl_Script_show_gem_equip_tip);
      break;
    case 3: ksl.Call(ksl_Script_show_tooltip, e.Text(926), false); break;
    case 46: case 47:
      // Must come before the shared part below, so that change_quest_progression already runs with
      // quest 11 as the current one.
      g[v_g_current_quest] = 11;
      [[fallthrough]];
    case 5: case 9: case 44: case 59:
      ksl.Call(ksl_Script_change_quest_progression);
      QuestBannerUp(e);
      e.DestroyBox();
      break;
    case 7: ksl.Call(ksl_Script_change_quest_progression); break;
    case 6:
      e.ForEach(kObjBattle, [&] { ksl.Call(ksl_Script_new_draft); });
      ksl.Call(ksl_Script_heal, kHero);
      ksl.Call(ksl_Script_set_anim_state, kHero, "idle_1");
      e.DestroyBox();
      break;
    case 10:
      g[v_boss_transition] = true;
      e.ForEach(kObjMap, [&] { e.Alarm(7, 120); });
      ksl.Call(ksl_Script_bgm_stop);
      ksl.Call(ksl_Script_sound_play, 54);
      e.DestroyBox();
      break;
    case 11:
      e.ForEach(kObjBattle, [&] { e.Alarm(2, 30); });
      e.DestroyBox();
      break;
    case 12: e.ForEach(kObjBattle, [&] { e.Alarm(0, 30); }); break;
    case 13: e.ForEach(kObjControl, [&] { e.Alarm(5, 30); }); break;
    case 14:
      ksl.Call(ksl_Script_screen_fade);
      e.ForEach(kObjControl, [&] { ksl.self[v_fade_text] = e.Text(3006); });
      ksl.Call(ksl_Script_bgm_set_fade, 0, 0.005);
      break;
    case 15: {
      const Value popup = ksl.Call(ksl_Script_show_unlocked_popup, e.Text(5122), e.Text(951), false, false, -1, 3);
      // The popup's shard texts are filled in only when a live instance came back; the box closes
      // in either case.
      if (!popup.IsUndefined() && ksl.Call(f_instance_exists, popup).Truth()) {
        ksl.With(popup, [&] {
          ksl.self[v_shard_name] = e.Text(344);
          ksl.self[v_shard_desc] = e.Text(345);
        });
      }
      e.DestroyBox();
      break;
    }
    case 18: case 22: case 26: case 36: case 37: case 39: case 40: case 42: case 43: QuestDone(e); break;
    case 32: case 33: case 34:
      // The pad's target is chosen before the click, then the case shares the click with
      // conversation 31.
      AimPadAtHero(e);
      [[fallthrough]];
    case 31: ClickQuestButton(e); break;
    case 16: case 17: case 20: case 21: case 24: case 25:
      e.ForEach(kObjBattle, [&] { ksl.self[v_new_draft_time] = 1; });
      // Moves the current quest one stage on, for example from 1 to 2, without the finish check
      // that QuestDone makes.
      e.QuestSlot(e.g()[v_g_quest_intro][e.g()[v_g_current_quest_slot].Get().Int()].Get() + Value(1));
      ksl.Call(ksl_Script_save_quest_progression);
      break;
    case 27: case 28: case 29:
      for (int32_t slot = 0; slot < 3; ++slot) {
        // Slots at 4 become 5 and others keep their stage. Both count as finished in QuestDone.
        if (g[v_g_quest_intro][slot].Get() == Value(4)) g[v_g_quest_intro][slot] = 5;
      }
      e.ForEach(kObjTown, [&] { ksl.Call(f_event_user, 3); });
      ksl.Call(ksl_Script_save_quest_progression);
      break;
    case 30:
      ksl.Call(ksl_Script_screen_fade);
      e.ForEach(kObjControl, [&] { ksl.self[v_fade_text] = e.Text(3007); });
      break;
    case 35: case 38: case 41: FleetScene(e); break;
    case 67:
      g[v_g_paused] = false;
      ksl.Call(ksl_Script_heal, kHero);
      ksl.Call(ksl_Script_sound_play, 82);
      e.DestroyBox();
      break;
    case 63: case 64: case 65:
      e.ForEach(kObjBattle, [&] {
        auto& b = ksl.self;
        b[v_character_hint] = true;
        // The hint number follows the class: class 0 gives 28 and class 2 gives 30, so the hints
        // must stay in class order.
        b[v_ability_hint] = Value(28) + g[v_g_character_class].Get();
        b[v_new_draft_time] = 1;
        e.Alarm(7, 10);
      });
      e.DestroyBox();
      break;
    case 4: case 19: case 23: case 66: case 77: case 83: case 89: case 90: case 94: e.DestroyBox(); break;
    case 58:
      ksl.Call(ksl_Script_change_quest_progression);
      ksl.Call(ksl_Script_screen_fade);
      break;
    case 48: case 49: case 50:
      NextFloor(e);
      ksl.Call(ksl_Script_change_quest_progression);
      break;
    case 51: NextFloor(e); break;
    // Does nothing but still answers true, which differs from the default: the conversation counts
    // as having an end action, and the box stays.
    case 55: break;
    case 45: NecromancerScene(e); break;
    case 60: GreedScene(e); break;
    case 61:
      e.ForEach(kObjBattle, [&] { e.Alarm(9, 1); });
      e.DestroyBox();
      break;
    case 81:
      if (buttons::GamepadMode(ksl)) e.ForEach(kObjControl, [&] { ksl.self[v_gp_battle_previous_dice_drafted] = -1; });
      // Before finale stage 2 a new draft is set up and "END" is queued for it; from stage 2 on
      // the box just closes.
      if (g[v_finale_progression].Get() < Value(2)) {
        e.ForEach(kObjBattle, [&] { ksl.self[v_new_draft_time] = 1; });
        ksl.Call(f_ds_queue_enqueue, g[v_g_new_draft_queue].Get(), "END");
      }
      e.DestroyBox();
      break;
    case 82: FinaleScene(e); break;
    case 88: FinaleEnd(e); break;
    case 62: GameEnd(e); break;
    default: return false;
  }
  return true;
}

}  // namespace dialogue
