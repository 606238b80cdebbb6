// Button actions of the battle room and of the spoils after a won fight: the attack button, the
// challenge reroll, taking all the loot, and leaving the spoils or the battle for the map.
#include <initializer_list>

#include "game/items/ItemRecord.h"
#include "game/setup/AssetIndices.h"
#include "game/ui/ActionHelpers.h"
#include "game/ui/ButtonActions.h"
#include "game/ui/Buttons.h"
#include "game/ui/LeaveToTitle.h"

KV_GLOBAL(fastest_player);
KV_GLOBAL(g_tutorial_progression);
KV_GLOBAL(g_inv_size);
KV_GLOBAL(g_e_inv);
KV_GLOBAL(g_fight_simulator);
KV_GLOBAL(g_challenge_mode);
KV_GLOBAL(boss_slain);
KV_GLOBAL(elevator_used);
KV_GLOBAL(g_dungeon_floor);
KV_GLOBAL(post_battle_save);
KV_GLOBAL(g_stamina);
KV_GLOBAL(challenge_rerolls);
KV_GLOBAL(dice_drafted);
KV_VARIABLE(state);
KV_VARIABLE(wait);
KV_VARIABLE(reroll_time);
KV_VARIABLE(nest);
KV_VARIABLE(rerolled);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(type);
KV_VARIABLE(visible);
KV_VARIABLE(init);
KV_VARIABLE(alignment);
KV_VARIABLE(id);
KV_VARIABLE(text);
KV_VARIABLE(parent_btn);
KV_VARIABLE(gp_current_btn);
KV_FUNCTION(instance_destroy);
KV_FUNCTION(instance_place);
KV_FUNCTION(event_user);
KV_FUNCTION(room_goto);

KV_DECLARE_SCRIPT(calculate_attack_result);
KV_DECLARE_SCRIPT(tooltip_clear);
KV_DECLARE_SCRIPT(show_tooltip);
KV_DECLARE_SCRIPT(gtxt);
KV_DECLARE_SCRIPT(roll_dice);
KV_DECLARE_SCRIPT(inv_take);
KV_DECLARE_SCRIPT(inv_init);
KV_DECLARE_SCRIPT(sound_play);
KV_DECLARE_SCRIPT(tutorial_proceed);
KV_DECLARE_SCRIPT(dialog_create);
KV_DECLARE_SCRIPT(is_boss_floor);
KV_DECLARE_SCRIPT(return_to_town);
KV_DECLARE_SCRIPT(instance_create);
KV_DECLARE_SCRIPT(show_gem_equip_tip);
KV_DECLARE_SCRIPT(buff_stat_with_stamina);

using ksl::Value;
using items::At;
using namespace buttons;

namespace button_actions {
namespace {

constexpr int32_t kLoot = 1;
constexpr int32_t kTypeLeaveSpoils = 116;
constexpr int32_t kStats = 4;
constexpr int32_t kNoNest = -1;
constexpr int32_t kTextRerollTooEarly = 948;
constexpr int32_t kTextTutorialBattle = 947;
constexpr int32_t kTextItemLeftBehind = 959;
constexpr int32_t kTextBagFullLeftBehind = 941;
using namespace assets;
constexpr int32_t kConversationAfterLoot = 76;

int32_t Tutorial(ksl::Context& ksl) { return ksl.global[v_g_tutorial_progression].Get().Int(); }
Value LootCount(ksl::Context& ksl) { return At(ksl.global[v_g_inv_size].Get(), kLoot); }

// Every button of the type runs the body, with the button as self.
template <typename Body>
void WithButtonsOfType(ksl::Context& ksl, int32_t type, Body&& body) {
  ksl.With(kObjBtn, [&] {
    if (ksl.self[v_type].Get() == Value(type)) body();
  });
}

// The items the player must not leave behind: the key items, and during the tutorial (but for
// its gem lesson) any item.
bool MustTake(int32_t tutorial, const Value& item) {
  for (int32_t key : {110, 123, 124, 125}) {
    if (item == Value(key)) return true;
  }
  return tutorial >= 1 && tutorial <= 14 && tutorial != 11;
}

// A bubble beside the loot slot `i` that says the text (the one bubble: an older one goes).
void SayBesideLootSlot(ksl::Context& ksl, int32_t i, const Value& text) {
  bool said = false;
  ksl.With(kObjInvBtn, [&] {
    auto& s = ksl.self;
    if (said || s[v_alignment].Get() != Value(kLoot) || s[v_type].Get() != Value(i)) return;
    said = true;
    ksl.Call(ksl_Script_sound_play, kSoundBubble);
    ksl.With(kObjSpeechBubble, [&] { ksl.Call(f_instance_destroy); });
    const Value slot = s[v_id].Get();
    const Value bubble = ksl.Call(ksl_Script_instance_create, s[v_x].Get() + Value(10), s[v_y].Get() - Value(34),
                                  kObjSpeechBubble);
    ksl.With(bubble, [&] {
      ksl.self[v_text] = text;
      ksl.self[v_parent_btn] = slot;
    });
  });
}

// The warning bubble beside the first loot slot that still holds an item the player must take;
// false when there is none.
bool WarnOfItemLeftBehind(ksl::Context& ksl) {
  const int32_t tutorial = Tutorial(ksl);
  for (int32_t i = 0; Value(i) < LootCount(ksl); ++i) {
    if (!MustTake(tutorial, At(At(ksl.global[v_g_e_inv].Get(), i), 0))) continue;
    SayBesideLootSlot(ksl, i, ksl.Call(ksl_Script_gtxt, kTextItemLeftBehind));
    return true;
  }
  return false;
}

// The fight simulator's end: back to the title room with only the lasting objects.
void LeaveFightSimulator(ksl::Context& ksl) {
  ClearRoomForTitle(ksl);
  ksl.global[v_g_fight_simulator] = false;
  ksl.Call(f_room_goto, kRoomMenu);
}

// A challenge run's boss floor won: back to town, the elevator set to the floor after it.
void ReturnFromChallengeBoss(ksl::Context& ksl) {
  auto& g = ksl.global;
  g[v_boss_slain] = true;
  g[v_elevator_used] = true;
  KeepPlaceForTheElevator(ksl);
  g[v_g_dungeon_floor] += 1;
  ksl.Call(ksl_Script_return_to_town);
}

}  // namespace

// 100: Battle: announce the chosen attack, or hurry the announcement; remove the button.
Flow Type100(ksl::Context& ksl) {
  ksl.With(kObjBattle, [&] {
    auto& s = ksl.self;
    if (s[v_state].Get() == Value(0)) {
      ksl.Call(ksl_Script_calculate_attack_result, !ksl.global[v_fastest_player].Get().Truth());
      s[v_state] += 1;
    } else {
      s[v_state] = 2;
      s[v_wait] = 30;
    }
  });
  ksl.Call(ksl_Script_tooltip_clear);
  ksl.Call(f_instance_destroy);
  return Flow::kGoOn;
}

// 178: Take everything from the loot container (what the bag has no room for stays, and a bubble
// says so); the last item taken leaves the spoils unless the tutorial holds the player there.
Flow Type178(ksl::Context& ksl) {
  auto& g = ksl.global;
  // A taken item's later neighbours move up one slot, so the same slot is tried again.
  for (int32_t i = 0; Value(i) < LootCount(ksl); ++i) {
    if (ksl.Call(ksl_Script_inv_take, i, 1, 0, 0).Truth()) --i;
  }
  ksl.Call(ksl_Script_sound_play, kSoundTakeAll);
  ksl.With(kObjSpeechBubble, [&] { ksl.Call(f_event_user, 0); });
  ksl.Call(ksl_Script_tutorial_proceed, 0);
  const int32_t tutorial = Tutorial(ksl);
  if (tutorial == 8 || tutorial == 14) {
    g[v_g_tutorial_progression] += 1;
    WithButtonsOfType(ksl, kTypeLeaveSpoils, [&] { ksl.self[v_visible] = true; });
  } else if (tutorial == 10) {
    ksl.Call(ksl_Script_dialog_create, kConversationAfterLoot);
  } else if (LootCount(ksl) == Value(0)) {
    WithButtonsOfType(ksl, kTypeLeaveSpoils, [&] { ksl.Call(f_event_user, 2); });
  } else {
    // The bag had no room for the rest: said beside the first item left.
    const double left = LootCount(ksl).Real();
    SayBesideLootSlot(ksl, 0, ksl.Call(ksl_Script_gtxt, kTextBagFullLeftBehind, left, left == 1 ? "" : "s"));
  }
  if (GamepadMode(ksl)) {
    WithButtonsOfType(ksl, kTypeLeaveSpoils, [&] {
      const Value me = ksl.self[v_id].Get();
      ksl.With(kObjControl, [&] { ksl.self[v_gp_current_btn] = me; });
    });
  }
  return Flow::kGoOn;
}

// 116: Leave the spoils (with warnings, the challenge boss return and the fight-simulator exit), then as 128.
Flow Type116(ksl::Context& ksl) {
  auto& g = ksl.global;
  if (g[v_g_fight_simulator].Get().Truth()) {
    LeaveFightSimulator(ksl);
    return Flow::kStop;
  }
  if (g[v_g_challenge_mode].Get().Truth() && ksl.Call(ksl_Script_is_boss_floor).Truth()) {
    ReturnFromChallengeBoss(ksl);
    return Flow::kStop;
  }
  if (WarnOfItemLeftBehind(ksl)) return Flow::kStop;
  if (Tutorial(ksl) == 11 && ksl.Call(ksl_Script_show_gem_equip_tip).Truth()) return Flow::kStop;
  g[v_g_tutorial_progression] = 0;
  return Type128(ksl);
}

// 128: Leave the battle or spoils room for the map; a fight's spent stamina comes back.
Flow Type128(ksl::Context& ksl) {
  auto& g = ksl.global;
  const int32_t tutorial = Tutorial(ksl);
  if (tutorial == 13 || tutorial == 14) {
    ksl.Call(ksl_Script_show_tooltip, ksl.Call(ksl_Script_gtxt, kTextTutorialBattle));
    return Flow::kGoOn;
  }
  // The map's alarm 6 saves the game after a won fight's spoils.
  if (!ksl.Call(ksl_Script_is_boss_floor).Truth() && !g[v_g_challenge_mode].Get().Truth() &&
      ksl.self[v_type].Get() == Value(kTypeLeaveSpoils)) {
    g[v_post_battle_save] = true;
  }
  if (Room() == kRoomBattle) {
    for (int32_t i = 0; i < kStats; ++i) {
      const Value spent = At(At(g[v_g_stamina].Get(), i), 0);
      if (spent > Value(0)) ksl.Call(ksl_Script_buff_stat_with_stamina, i, 0, Value(0) - spent);
    }
  }
  ksl.Call(f_room_goto, kRoomMap);
  ksl.Call(ksl_Script_inv_init, kLoot);
  return Flow::kGoOn;
}

// 114: Challenge mode: reroll the dice that are not in a nest.
Flow Type114(ksl::Context& ksl) {
  auto& g = ksl.global;
  const int32_t tutorial = Tutorial(ksl);
  if ((tutorial == 13 && g[v_dice_drafted].Get() < Value(4)) || tutorial == 14) {
    ksl.Call(ksl_Script_show_tooltip, ksl.Call(ksl_Script_gtxt, kTextRerollTooEarly));
    return Flow::kStop;
  }
  g[v_challenge_rerolls] -= 1;
  ksl.With(kObjDie, [&] {
    if (ksl.self[v_nest].Get() == Value(kNoNest)) ksl.self[v_rerolled] = true;
  });
  if (tutorial >= 13 && tutorial <= 15) g[v_g_tutorial_progression] += 1;
  ksl.Call(ksl_Script_roll_dice);
  // Loose dice that touch no other die go, then the rerolled ones.
  ksl.With(kObjDie, [&] {
    auto& s = ksl.self;
    if (s[v_nest].Get() != Value(kNoNest)) return;
    if (!IsInstance(ksl.Call(f_instance_place, s[v_x].Get(), s[v_y].Get(), kObjDie))) ksl.Call(f_instance_destroy);
  });
  ksl.With(kObjDie, [&] {
    if (ksl.self[v_rerolled].Get().Truth() && ksl.self[v_nest].Get() == Value(kNoNest)) ksl.Call(f_instance_destroy);
  });
  ksl.With(kObjBtn, [&] { ksl.self[v_init] = false; });
  ksl.With(kObjBattle, [&] { ksl.self[v_reroll_time][g[v_challenge_rerolls].Get().Int()] = true; });
  return Flow::kGoOn;
}

}  // namespace button_actions
