// obj_btn, user event 1 (hover, every step the pointer rests on the button): the parent's entry
// body, the town's gamepad previews of a quest entry or a character tab, and the colour-scheme
// option's sample dice.
#include <initializer_list>

#include "game/ui/Buttons.h"

// Runs the parent's entry body, then gives some button types an extra reaction to the pointer.
// obj_selectable's Step raises this event on each hovered step and sets `mouseover` only
// afterwards, so a false `mouseover` in here marks the first hovered step. The two town previews
// depend on that: they select a character through the shared globals, show its quest text as a
// tooltip and start the town's change of figure. The sample dice carry a true `colorblind`, the
// mark by which user event 4 finds and destroys them.
KV_VARIABLE(type);
KV_VARIABLE(hover_sound);
KV_VARIABLE(mouseover);
KV_VARIABLE(character);
KV_VARIABLE(zone);
KV_VARIABLE(quest);
KV_VARIABLE(subimage);
KV_VARIABLE(pos);
KV_VARIABLE(camera);
KV_VARIABLE(color);
KV_VARIABLE(value);
KV_VARIABLE(colorblind);
KV_VARIABLE(char_switch_time);
KV_VARIABLE(char_switch_speed);
KV_VARIABLE(char_switch_inc);
KV_VARIABLE(char_x_offset);
KV_VARIABLE(shopkeep_x_offset_def);
KV_GLOBAL(g_character_class);
KV_GLOBAL(g_current_zone);
KV_GLOBAL(g_current_quest);
KV_GLOBAL(g_current_quest_slot);
KV_GLOBAL(g_quest_intro);
KV_GLOBAL(g_quest_desc);
KV_GLOBAL(g_die_xstep);
KV_FUNCTION(event_inherited);
KV_FUNCTION(string_replace_all);
KV_FUNCTION(camera_get_view_x);
KV_FUNCTION(camera_get_view_y);
KV_FUNCTION(round);

KV_DECLARE_SCRIPT(tooltip_clear);
KV_DECLARE_SCRIPT(show_tooltip);
KV_DECLARE_SCRIPT(select_character);
KV_DECLARE_SCRIPT(gtxt);
KV_DECLARE_SCRIPT(instance_create);

namespace {

using namespace buttons;

// Replaces the listed tags one after another and leaves other tags alone: with "[c_blue]" listed,
// "[c_blue]Go" becomes "[c_black]Go".
ksl::Value Blackened(ksl::Context& ksl, ksl::Value text, std::initializer_list<const char*> tags) {
  for (const char* tag : tags) text = ksl.Call(f_string_replace_all, text, tag, "[c_black]");
  return text;
}

void QuestEntry(ksl::Context& ksl) {
  auto& s = ksl.self;
  auto& g = ksl.global;
  // An entry of the character already selected changes nothing, so the tooltip and current quest
  // stay as they are.
  if (s[v_character].Get() == g[v_g_character_class].Get()) return;
  ksl.Call(ksl_Script_tooltip_clear);
  // Read before select_character, so the comparison below tells whether the class really changed.
  const ksl::Value old = g[v_g_character_class].Get();
  ksl.Call(ksl_Script_select_character, s[v_character].Get(), ksl::Value());
  g[v_g_current_zone] = s[v_zone].Get();
  g[v_g_current_quest] = s[v_quest].Get();
  g[v_g_current_quest_slot] = s[v_subimage].Get();
  if (old != g[v_g_character_class].Get()) {
    ksl.With(kObjTown, [&] {
      // Starts one speed increment below 1 and heads down: a speed of 0.25 gives 0.75.
      ksl.self[v_char_switch_time] = ksl::Value(1) - ksl.self[v_char_switch_speed].Get();
      ksl.self[v_char_switch_inc] = -1;
    });
  }
  // Progress is looked up by `subimage` but the text by `quest`. From progress 5 on, quest 3 takes
  // text 7078 instead of its description.
  const ksl::Value progress = g[v_g_quest_intro][s[v_subimage].Get().Int()].Get();
  const ksl::Value quest = s[v_quest].Get();
  const ksl::Value text = progress >= ksl::Value(5) ? ksl.Call(ksl_Script_gtxt, ksl::Value(7075) + quest)
                                                    : g[v_g_quest_desc][quest.Int()].Get();
  const ksl::Value button = progress > ksl::Value(1) ? ksl::Value(-1) : ksl::Value(145);
  ksl.Call(ksl_Script_show_tooltip, Blackened(ksl, text, {"[c_yellow]", "[c_blue]"}), false, button, false, 0, -1, 10);
}

void CharacterTab(ksl::Context& ksl) {
  auto& s = ksl.self;
  auto& g = ksl.global;
  // Here `pos` holds the character to compare and select; zone, quest and slot stay untouched.
  if (s[v_pos].Get() == g[v_g_character_class].Get()) return;
  const ksl::Value old = g[v_g_character_class].Get();
  ksl.Call(ksl_Script_select_character, s[v_pos].Get(), ksl::Value());
  const ksl::Value text = Blackened(ksl, g[v_g_quest_desc][12].Get(), {"[c_yellow]"});
  ksl.Call(ksl_Script_show_tooltip, text, false, 145, false, 0, -1, 10);
  if (old != g[v_g_character_class].Get()) {
    ksl.With(kObjTown, [&] { ksl.self[v_char_x_offset] = ksl.self[v_shopkeep_x_offset_def].Get(); });
  }
}

// Six colour-blind dice that show the current palette; made once, removed by user event 4.
void SampleDice(ksl::Context& ksl) {
  // Hovering repeats this call every step, so without this check each step would add six more
  // dice.
  bool out = false;
  ksl.With(kObjDie, [&] { out = out || ksl.self[v_colorblind].Get().Truth(); });
  if (out) return;
  static constexpr int kValues[6] = {2, 1, 5, 4, 3, 6};
  ksl::Value cx = 0;
  ksl::Value cy = 0;
  if (Exists(ksl, kObjMap)) {
    // Adding the view's corner keeps the dice at the same place on screen while the map scrolls;
    // without a map the offset stays 0.
    const ksl::Value camera = Field(kObjMap, v_camera).Get();
    cx = ksl.Call(f_round, ksl.Call(f_camera_get_view_x, camera));
    cy = ksl.Call(f_round, ksl.Call(f_camera_get_view_y, camera));
  }
  if (Room() != 0 && Room() != kRoomMenu) cy -= 8;
  for (int i = 0; i < 6; ++i) {
    const ksl::Value x = ksl::Value(220) + cx + ksl::Value(i) * ksl.global[v_g_die_xstep].Get();
    const ksl::Value die = ksl.Call(ksl_Script_instance_create, x, ksl::Value(193) + cy, kObjDie);
    ksl.With(die, [&] {
      ksl.self[v_color] = i;
      ksl.self[v_value] = kValues[i];
      ksl.self[v_colorblind] = true;
    });
  }
}

}  // namespace

KV_OBJECT_EVENT(obj_btn, Other, 11) {
  auto& s = ksl.self;
  const ksl::Value type = s[v_type].Get();
  const ksl::Value kept = s[v_hover_sound].Get();
  const bool gamepad = GamepadMode(ksl);
  // The parent skips the sound at -1. The button's own value is put back right after, so only this
  // call is silent.
  if (gamepad && type == ksl::Value(133)) s[v_hover_sound] = -1;
  ksl.Call(f_event_inherited);
  s[v_hover_sound] = kept;
  if (gamepad && Room() == kRoomTown && !s[v_mouseover].Get().Truth()) {
    if (type == ksl::Value(144)) QuestEntry(ksl);
    if (type == ksl::Value(154)) CharacterTab(ksl);
  }
  if (type == ksl::Value(170)) SampleDice(ksl);
}
