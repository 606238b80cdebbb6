// obj_control, Alarm 5: the campaign's story trigger. From the room, the chapter and the quest
// progression it picks the conversation or unlock popup the player sees next; several steps move
// the story on, so the alarm armed again shows the following step.
#include "game/controller/Transitions.h"
#include "game/setup/ObjectIndices.h"

// Runs in two stages. In the map room MapChecks goes first and can end the event with a tip, a
// class conversation or nothing; otherwise StoryTable walks one if chain in which the first match
// wins, so it opens at most one conversation. Both stages work from globals: the quest
// progression, the chapter, and an intro value per quest slot, where 1 means the intro is still to
// be shown. A branch that moves the story on writes these globals, and the next alarm starts from
// the new values.
KV_VARIABLE(new_draft_time);
KV_VARIABLE(shard_name);
KV_VARIABLE(shard_desc);
KV_VARIABLE(shard_x);
KV_VARIABLE(shard_y);
KV_GLOBAL(g_quest_progression);
KV_GLOBAL(g_generation_time);
KV_GLOBAL(g_fleet_resist_tip);
KV_GLOBAL(g_quest_intro);
KV_GLOBAL(g_current_quest_slot);
KV_GLOBAL(g_character_class);
KV_GLOBAL(g_character_name);
KV_GLOBAL(g_quests_completed);
KV_GLOBAL(finale_progression);

KV_DECLARE_SCRIPT(trace);
KV_DECLARE_SCRIPT(get_chapter);
KV_DECLARE_SCRIPT(gtxt);
KV_DECLARE_SCRIPT(show_unlocked_popup);
KV_DECLARE_SCRIPT(save_quest_progression);
KV_DECLARE_SCRIPT(dialog_create);
KV_DECLARE_SCRIPT(change_quest_progression);
KV_DECLARE_SCRIPT(parce_quest_progression);
KV_DECLARE_SCRIPT(town_was_upgraded);

namespace {

using controller::kRoomBattle;
using controller::kRoomMap;

using namespace assets;
constexpr int32_t kResistAttack = 35;

// One row per hero class. The offsets are written to the popup only where they apply: class 1 gets
// y -15, class 2 keeps both of the popup's own values, class 3 gets x -10 and y 3.
struct Shard {
  int32_t heroClass;
  int32_t shard;
  int32_t nameText;
  int32_t descText;
  bool moveX;
  double x;
  double y;
};
constexpr Shard kShards[] = {
    {1, 2, 3029, 3030, false, 0, -15},
    {2, 0, 3027, 3028, false, 0, 0},
    {3, 1, 3025, 3026, true, -10, 3},
};

void Show(ksl::Context& ksl, int32_t dialog) { ksl.Call(ksl_Script_dialog_create, dialog); }
ksl::Value Text(ksl::Context& ksl, int32_t id) { return ksl.Call(ksl_Script_gtxt, id); }
bool InChapter(ksl::Context& ksl, int32_t chapter) {
  return ksl.Call(ksl_Script_get_chapter) == ksl::Value(chapter);
}
// Gives the array element itself, not its value, so callers can both read it and assign to it. The
// slot is looked up afresh on each call.
ksl::Member QuestIntro(ksl::Context& ksl) {
  return ksl.global[v_g_quest_intro][ksl.global[v_g_current_quest_slot].Get().Int()];
}

// Shows the popup for the hero's class and then overwrites its name and description. A class
// without a row, such as 0, matches nothing and gets no popup.
void ShardPopup(ksl::Context& ksl) {
  const ksl::Value hero = ksl.global[v_g_character_class].Get();
  for (const Shard& entry : kShards) {
    if (hero != ksl::Value(entry.heroClass)) continue;
    const ksl::Value popup = ksl.Call(ksl_Script_show_unlocked_popup, Text(ksl, 5123), Text(ksl, 5124), ksl::Value(),
                                      ksl::Value(), ksl::Value(), entry.shard);
    // With no popup there is no instance to write the fields to.
    if (popup.IsUndefined()) return;
    ksl.With(popup, [&] {
      ksl.self[v_shard_name] = Text(ksl, entry.nameText);
      ksl.self[v_shard_desc] = Text(ksl, entry.descText);
      if (entry.moveX) ksl.self[v_shard_x] = entry.x;
      // A y of 0 means "leave it", so a row cannot ask for an offset of exactly 0 here; x has the
      // moveX flag for that.
      if (entry.y != 0) ksl.self[v_shard_y] = entry.y;
    });
  }
}

// The map room's checks; true when the event ends there.
bool MapChecks(ksl::Context& ksl) {
  // While the generation time is not 0 the event ends here, before the story table too.
  if (ksl.global[v_g_generation_time].Get() != ksl::Value(0)) return true;
  if (InChapter(ksl, 4) && !ksl.global[v_g_fleet_resist_tip].Get().Truth()) {
    ksl.Call(ksl_Script_show_unlocked_popup, Text(ksl, 5104), Text(ksl, 5121), kResistAttack, ksl::Value(),
             ksl::Value(), ksl::Value());
    // The flag makes this a one-time tip: the next alarm in chapter 4 gets past it. Returning true
    // keeps a conversation from opening together with the popup.
    ksl.global[v_g_fleet_resist_tip] = true;
    return true;
  }
  if (InChapter(ksl, 3) && QuestIntro(ksl).Get() == ksl::Value(1)) {
    // Moved from 1 to 2 and saved before the popup, so a later alarm does not show the shard
    // again. There is no return in this branch: unless the chapter 2 check ends the event, the
    // story table still runs.
    QuestIntro(ksl) = 2;
    ksl.Call(ksl_Script_save_quest_progression);
    ShardPopup(ksl);
  }
  if (InChapter(ksl, 2) && QuestIntro(ksl).Get() == ksl::Value(1)) {
    // Class 0 has no conversation of its own here: nothing is shown for it.
    const ksl::Value hero = ksl.global[v_g_character_class].Get();
    if (hero == ksl::Value(1)) Show(ksl, 20);
    if (hero == ksl::Value(2)) Show(ksl, 16);
    if (hero == ksl::Value(3)) Show(ksl, 24);
    // Returned for every class, so the story table is not reached in chapter 2 while the slot's
    // intro value is 1.
    return true;
  }
  return false;
}

// The progression is read once, so a branch that changes it cannot make a later branch match in
// the same event.
void StoryTable(ksl::Context& ksl, int32_t room) {
  const ksl::Value quest = ksl.global[v_g_quest_progression].Get();
  auto is = [&](double value) { return quest == ksl::Value(value); };
  if (is(3)) {
    Show(ksl, 7);
  } else if (is(6)) {
    Show(ksl, 9);
  } else if (quest >= ksl::Value(10) && quest < ksl::Value(100)) {
    Show(ksl, 13);
    // Progression 45, for example, shows conversation 13 and asks for 1000; an alarm that then
    // finds 1000 shows 14.
    ksl.Call(ksl_Script_change_quest_progression, 1000);
    ksl.Call(ksl_Script_parce_quest_progression);
  } else if (is(1000)) {
    Show(ksl, 14);
  } else if (is(1555)) {
    ksl.global[v_g_quests_completed] = 0;
    // MapChecks looks for the value 1, so after this reset no slot's intro matches until it is set
    // again.
    for (int32_t slot = 0; slot < 4; ++slot) ksl.global[v_g_quest_intro][slot] = 0;
    ksl.Call(ksl_Script_change_quest_progression, 20000);
    Show(ksl, 30);
  } else if (is(20555)) {
    ksl.Call(ksl_Script_change_quest_progression, 30000);
    Show(ksl, 44);
  } else if (is(30003)) {
    Show(ksl, ksl.Call(ksl_Script_town_was_upgraded).Truth() ? 47 : 46);
  } else if (is(30009) && room == kRoomMap) {
    // In other rooms progression 30009 falls through to the battle check below, which does not
    // look at the progression.
    Show(ksl, 59);
  } else if (room == kRoomBattle && ksl.global[v_g_character_name][1].Get() == ksl::Value("greed")) {
    // Reached only when no progression above matched. Finale values other than 1 and 3 show
    // nothing.
    const ksl::Value finale = ksl.global[v_finale_progression].Get();
    if (finale == ksl::Value(1)) {
      Show(ksl, 81);
      ksl.With(kObjBattle, [&] { ksl.self[v_new_draft_time] = -1; });
    } else if (finale == ksl::Value(3)) {
      Show(ksl, 61);
    }
  }
}

}  // namespace

KV_OBJECT_EVENT(obj_control, Alarm, 5) {
  const int32_t room = controller::CurrentRoom();
  ksl.Call(ksl_Script_trace, "obj_control alarm[5]", ksl.global[v_g_quest_progression].Get(), room == kRoomMap,
           ksl.global[v_g_generation_time].Get());
  if (room == kRoomMap && MapChecks(ksl)) return;
  StoryTable(ksl, room);
}
