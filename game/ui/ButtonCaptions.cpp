/*
 * Turns a button's type number into caption text and stores it on the button. WriteCaptions
 * chooses between two tables, PauseCaption while an in-game menu exists and PageCaption otherwise,
 * and both build their text from the same small helpers. The helpers read the global settings at
 * the moment of the call, so a caption has to be written again after its setting changes. An
 * undefined result means that the type has no caption, whereas an empty string would be written
 * like other text.
 */
#include "game/ui/ButtonCaptions.h"

#include "game/ui/Buttons.h"

KV_VARIABLE(type);
KV_VARIABLE(visible);
KV_VARIABLE(hover_sound);
KV_GLOBAL(g_fullscreen);
KV_GLOBAL(g_window_scale);
KV_GLOBAL(g_show_stat_info);
KV_GLOBAL(g_pause_setting);
KV_GLOBAL(g_gamepad_auto);
KV_GLOBAL(g_difficulty);
KV_GLOBAL(g_color_scheme);
KV_GLOBAL(g_autosave_enabled);
KV_GLOBAL(g_starting_chapter);
KV_GLOBAL(g_character_class);
KV_GLOBAL(g_enemy_type);
KV_GLOBAL(g__shard);
KV_FUNCTION(string);
KV_FUNCTION(string_replace_all);
KV_FUNCTION(event_user);

KV_DECLARE_SCRIPT(gtxt);
KV_DECLARE_SCRIPT(diff_ok);
KV_DECLARE_SCRIPT(get_enemy_name);
KV_DECLARE_SCRIPT(change_btn_text);

namespace buttons {
namespace {

using ksl::Value;

Value Text(ksl::Context& ksl, const Value& id) { return ksl.Call(ksl_Script_gtxt, id); }
// The on or off text of a 0/1 setting.
Value OnOff(ksl::Context& ksl, const ksl::Name& setting) { return Text(ksl, Value(90) + ksl.global[setting].Get()); }
// A window scale of 2 gives "2x".
Value Scale(ksl::Context& ksl) { return ksl.Call(f_string, ksl.global[v_g_window_scale].Get()) + Value("x"); }
Value GamepadValue(ksl::Context& ksl) {
  if (ksl.global[v_g_gamepad_auto].Get().Truth()) return "TODO";
  return Text(ksl, GamepadMode(ksl) ? 5515 : 5516);
}
Value Labelled(ksl::Context& ksl, int32_t label, const Value& value) { return Text(ksl, label) + Value(": ") + value; }

// The value alone, for the pause menu; undefined for a type without one there.
Value PauseCaption(ksl::Context& ksl, int32_t type) {
  auto& g = ksl.global;
  switch (type) {
    case 112: return OnOff(ksl, v_g_fullscreen);
    case 113: return Scale(ksl);
    case 118: return OnOff(ksl, v_g_show_stat_info);
    case 119: return OnOff(ksl, v_g_pause_setting);
    case 199: return GamepadValue(ksl);
    // The difficulty names are consecutive texts from 96, so difficulty 2 reads text 98. When
    // diff_ok refuses, dashes stand in for the name.
    case 156: return ksl.Call(ksl_Script_diff_ok).Truth() ? Text(ksl, Value(96) + g[v_g_difficulty].Get()) : Value("---");
    case 197: return Text(ksl, 0);
    case 170: return Text(ksl, Value(6564) + g[v_g_color_scheme].Get());
    case 189: return OnOff(ksl, v_g_autosave_enabled);
    default: return Value();
  }
}

Value CharacterName(ksl::Context& ksl) {
  const Value c = ksl.global[v_g_character_class].Get();
  // Text ids of the class names, not in class order.
  static constexpr int32_t kNames[4] = {700, 703, 701, 702};
  // Comparing with each index, rather than indexing by the global, means that a class outside 0 to
  // 3 gives an empty name and no read past the table. Class 1 gives text 703.
  for (int32_t i = 0; i < 4; ++i) {
    if (c == Value(i)) return Text(ksl, kNames[i]);
  }
  return "";
}

Value ShardName(ksl::Context& ksl) {
  static constexpr const char* kShards[7] = {"none", "nourishment", "courage", "destruction",
                                             "nourishment + courage", "nourishment + destruction",
                                             "courage + destruction"};
  const Value shard = ksl.global[v_g__shard].Get();
  for (int32_t i = 0; i < 7; ++i) {
    if (shard == Value(i)) return kShards[i];
  }
  return "";
}

// The label and value, for the options page and the debug start selector.
Value PageCaption(ksl::Context& ksl, int32_t type) {
  auto& g = ksl.global;
  switch (type) {
    case 112: return Labelled(ksl, 92, OnOff(ksl, v_g_fullscreen));
    case 113: return Labelled(ksl, 93, Scale(ksl));
    case 118: return Labelled(ksl, 94, OnOff(ksl, v_g_show_stat_info));
    case 119: return Labelled(ksl, 95, OnOff(ksl, v_g_pause_setting));
    case 199: return Labelled(ksl, 95, GamepadValue(ksl));
    case 156:
      if (ksl.Call(ksl_Script_diff_ok).Truth()) return Labelled(ksl, 156, Text(ksl, Value(96) + g[v_g_difficulty].Get()));
      return Text(ksl, 156) + Value(": ---");
    case 182: {
      const Value chapter = g[v_g_starting_chapter].Get();
      // Chapter 0 is written as "prologue"; from 1 on the number itself is shown.
      return Value("chapter: ") + (chapter > Value(0.5) ? ksl.Call(f_string, chapter) : Value("prologue"));
    }
    case 190: return Value("character: ") + CharacterName(ksl);
    case 191: {
      const Value name = ksl.Call(ksl_Script_get_enemy_name, g[v_g_enemy_type].Get());
      // Underscores in the enemy's name become spaces, so "a_b" is shown as "a b".
      return Value("enemy: ") + ksl.Call(f_string_replace_all, name, "_", " ");
    }
    case 197: return Text(ksl, 0);
    case 193:
      // Building this caption also shows or hides the button according to the chosen enemy, so
      // visibility changes only when the caption is rewritten. The caption is written even while
      // the button is hidden.
      ksl.self[v_visible] = g[v_g_enemy_type].Get() == Value("\xE2\x91\xA3");
      return Value("fleet shard: ") + ShardName(ksl);
    case 170: return Labelled(ksl, 5541, Text(ksl, Value(6564) + g[v_g_color_scheme].Get()));
    case 189: return Labelled(ksl, 189, OnOff(ksl, v_g_autosave_enabled));
    default: return Value();
  }
}

}  // namespace

void WriteCaptions(ksl::Context& ksl) {
  const int32_t type = TypeOf(ksl.self[v_type].Get());
  if (Exists(ksl, kObjIngameMenu)) {
    const Value caption = PauseCaption(ksl, type);
    if (!caption.IsUndefined()) ksl.Call(ksl_Script_change_btn_text, caption);
    // The menu's user event 0 runs for every button handled here, even one whose type got no
    // caption.
    ksl.With(kObjIngameMenu, [&] { ksl.Call(f_event_user, 0); });
  } else {
    const Value caption = PageCaption(ksl, type);
    if (!caption.IsUndefined()) ksl.Call(ksl_Script_change_btn_text, caption);
  }
  // This runs after either branch, so the type loses its hover sound with or without the menu.
  if (type == 131) ksl.self[v_hover_sound] = -1;
}

}  // namespace buttons
