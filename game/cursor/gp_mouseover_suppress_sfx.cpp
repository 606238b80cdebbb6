// gp_mouseover_suppress_sfx (): makes the current target look and act hovered at once, without
// the hover sound a mouse-over plays, for a target the program (not the player) put the cursor
// on: the hover event and the side effects of hovering slots, the quest choice and the
// character choice.
#include "game/cursor/Cursor.h"

// Replays the hover reaction on the control object's current target. The script checks the room
// and the target's validity, then enters the target with With, marks it hovered, fires its hover
// event and calls the helper that fits its object and type. The helpers read their slot, quest or
// character from ksl.self, so they must be called from inside that With. Selecting a quest or
// character also writes globals and may start a change in the town object.
KV_VARIABLE(gp_current_btn);
KV_VARIABLE(mouseover);
KV_VARIABLE(mouseover_time);
KV_VARIABLE(object_index);
KV_VARIABLE(type);
KV_VARIABLE(player);
KV_VARIABLE(alignment);
KV_VARIABLE(elemental_time);
KV_VARIABLE(character);
KV_VARIABLE(pos);
KV_VARIABLE(zone);
KV_VARIABLE(quest);
KV_VARIABLE(subimage);
KV_VARIABLE(key_time);
KV_VARIABLE(key_speed);
KV_VARIABLE(key_time_inc);
KV_VARIABLE(char_switch_time);
KV_VARIABLE(char_switch_speed);
KV_VARIABLE(char_switch_inc);
KV_VARIABLE(char_x_offset);
KV_VARIABLE(shopkeep_x_offset_def);
KV_GLOBAL(g_town_window);
KV_GLOBAL(g_character_class);
KV_GLOBAL(g_current_quest);
KV_GLOBAL(g_quest_progression);
KV_GLOBAL(g_current_zone);
KV_GLOBAL(g_current_quest_slot);
KV_GLOBAL(g_quest_intro);
KV_GLOBAL(g_quest_desc);
KV_FUNCTION(event_user);
KV_FUNCTION(string_replace_all);
KV_DECLARE_SCRIPT(gp_is_valid_btn);
KV_DECLARE_SCRIPT(get_gem);
KV_DECLARE_SCRIPT(get_inv);
KV_DECLARE_SCRIPT(scroll_shop);
KV_DECLARE_SCRIPT(tooltip_clear);
KV_DECLARE_SCRIPT(select_character);
KV_DECLARE_SCRIPT(show_tooltip);
KV_DECLARE_SCRIPT(gtxt);

namespace {

using namespace cursor;

constexpr int32_t kHoverEvent = 1;
constexpr int32_t kQuestChoice = 144;
constexpr int32_t kCharacterChoice = 154;
constexpr int32_t kShopWindow = 4;
constexpr int32_t kKeyItem = 12;
constexpr int32_t kGemSlots = 8;

void HoverSlot(ksl::Context& ksl) {
  auto& s = ksl.self;
  // Applies to slot 0 of the player, and only below the gem limit: 7 gems reset the time, 8 leave
  // it alone.
  if (s[v_type].Get() == Value(0) && s[v_player].Get().Truth() && ksl.Call(ksl_Script_get_gem) < Value(kGemSlots)) {
    s[v_elemental_time] = 0;
  }
  const Value entry = At(ksl.Call(ksl_Script_get_inv, s[v_alignment].Get()), s[v_type].Get().Int());
  if (At(entry, 7) == Value(kKeyItem)) {
    ksl.With(kObjHearts, [&] {
      // A key animation already under way is left to finish; without this test each new hover
      // would restart it.
      if (ksl.self[v_key_time].Get() != Value(0)) return;
      ksl.self[v_key_time] = ksl.self[v_key_speed].Get();
      ksl.self[v_key_time_inc] = 1;
    });
  }
  if (ksl.global[v_g_town_window].Get() == Value(kShopWindow) && s[v_alignment].Get() == Value(1)) {
    ksl.Call(ksl_Script_scroll_shop, s[v_type].Get());
  }
}

// Turns the listed colour tags black and leaves other tags as they are: "[c_yellow]Win" becomes
// "[c_black]Win".
Value Recoloured(ksl::Context& ksl, Value text, std::initializer_list<const char*> colours) {
  for (const char* colour : colours) text = ksl.Call(f_string_replace_all, text, colour, "[c_black]");
  return text;
}

void ChooseQuest(ksl::Context& ksl) {
  auto& s = ksl.self;
  auto& g = ksl.global;
  ksl.Call(ksl_Script_tooltip_clear);
  // Taken before the selection, which may change the class; the switch animation below starts only
  // on a real change.
  const Value before = g[v_g_character_class].Get();
  ksl.Call(ksl_Script_select_character, s[v_character].Get(), Value());
  if (g[v_g_character_class].Get() != before) {
    ksl.With(kObjTown, [&] {
      // Starts one step below 1, at 0.9 for a speed of 0.1, with the increment set to -1.
      ksl.self[v_char_switch_time] = Value(1) - ksl.self[v_char_switch_speed].Get();
      ksl.self[v_char_switch_inc] = -1;
    });
  }
  // In these two cases the current quest stays as it is and no new tooltip is shown, though the
  // character has already been selected and the old tooltip cleared.
  if (g[v_g_current_quest].Get() == Value(2) || g[v_g_quest_progression].Get() == Value(20000)) return;
  const Value quest = s[v_quest].Get(), slot = s[v_subimage].Get();
  g[v_g_current_zone] = s[v_zone].Get();
  g[v_g_current_quest] = quest;
  g[v_g_current_quest_slot] = slot;
  const Value intro = At(g[v_g_quest_intro].Get(), slot.Int());
  // The intro value of the slot picks the text: at 5 or more, quest 3 uses text 7078; below that,
  // its entry in g_quest_desc. Values above 1 also replace the width of 145 with -1.
  const Value text =
      intro >= Value(5) ? ksl.Call(ksl_Script_gtxt, Value(7075) + quest) : At(g[v_g_quest_desc].Get(), quest.Int());
  const Value width = intro > Value(1) ? Value(-1) : Value(145);
  ksl.Call(ksl_Script_show_tooltip, Recoloured(ksl, text, {"[c_yellow]", "[c_blue]"}), false, width, false, 0, -1, 10);
}

void ChooseCharacter(ksl::Context& ksl) {
  auto& g = ksl.global;
  const Value before = g[v_g_character_class].Get();
  ksl.Call(ksl_Script_select_character, ksl.self[v_pos].Get(), Value());
  const Value text = Recoloured(ksl, At(g[v_g_quest_desc].Get(), 12), {"[c_yellow]"});
  ksl.Call(ksl_Script_show_tooltip, text, false, 145, false, 0, -1, 10);
  // Choosing the class already in use shows the tooltip again but leaves the town's character
  // offset untouched.
  if (g[v_g_character_class].Get() != before) {
    ksl.With(kObjTown, [&] { ksl.self[v_char_x_offset] = ksl.self[v_shopkeep_x_offset_def].Get(); });
  }
}

}  // namespace

KV_SCRIPT(gp_mouseover_suppress_sfx) {
  // In a battle nothing is hovered this way unless the pause menu is open.
  if (Room() == kRoomBattle && !Exists(ksl, kObjIngameMenu)) return Value();
  const Value target = Control()[v_gp_current_btn].Get();
  // The target may have become invalid since the cursor was put on it; a refusal here leaves its
  // hover fields untouched.
  if (!ksl.Call(ksl_Script_gp_is_valid_btn, target).Truth()) return Value();
  ksl.With(target, [&] {
    auto& s = ksl.self;
    // Set before the event, so that its code finds the instance already hovered with its time at
    // 0.
    s[v_mouseover] = true;
    s[v_mouseover_time] = 0;
    ksl.Call(f_event_user, kHoverEvent);
    const int32_t object = s[v_object_index].Get().Int();
    if (object == kObjInvBtn) HoverSlot(ksl);
    // The type numbers below have their meaning for obj_btn only; a slot's type is its position in
    // the inventory.
    if (object != kObjBtn) return;
    const Value type = s[v_type].Get();
    if (type == Value(kQuestChoice)) ChooseQuest(ksl);
    if (type == Value(kCharacterChoice) && Room() != kRoomMenu) ChooseCharacter(ksl);
  });
  return Value();
}
